#pragma once
#include "enemies/MeleeAttackEnemy.hpp"

namespace ns_Brindle {

// A melee enemy that sometimes stands in agony (2 times in 10) instead of the plain idle.
class EnemyZombie : public MeleeAttackEnemy {
public:
  EnemyZombie() = default;
  EnemyZombie(const EnemyZombie&) = default;

protected:
  std::string_view idleTrigger() override;
};

}  // namespace ns_Brindle
