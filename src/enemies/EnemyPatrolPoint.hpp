#pragma once
#include "engine/Object.hpp"

namespace ns_Brindle {

// A patrol target: its position is where a patrolling enemy walks.
class EnemyPatrolPoint : public engine::Component {
public:
  EnemyPatrolPoint() = default;
  EnemyPatrolPoint(const EnemyPatrolPoint&) = default;

  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace ns_Brindle
