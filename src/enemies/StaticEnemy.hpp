#pragma once
#include "enemies/EnemyBase.hpp"

namespace ns_Brindle {

// Enemies that do not walk (the automated turret, the proximity bomb).
class StaticEnemy : public EnemyBase {
public:
  ENEMY_ATTACK_TYPE getEnemyAttackType() const override { return ENEMY_ATTACK_TYPE::STATIC; }
  // After the mobile enemies.
  int updatePriority() const noexcept override { return -50; }

protected:
  StaticEnemy() = default;
  StaticEnemy(const StaticEnemy&) = default;
};

}  // namespace ns_Brindle
