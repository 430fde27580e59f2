#pragma once
#include "enemies/MeleeAttackEnemy.hpp"

namespace ns_Brindle {

// A melee enemy that stands with the plain idle animation.
class EnemySentinel : public MeleeAttackEnemy {
public:
  EnemySentinel() = default;
  EnemySentinel(const EnemySentinel&) = default;
};

}  // namespace ns_Brindle
