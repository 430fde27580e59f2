#pragma once
#include "enemies/NonStaticEnemy.hpp"

namespace ns_Brindle {

// Chases the player and fires when in range, in sight and with the gun aligned with the body.
class RangedAttackEnemy : public NonStaticEnemy {
public:
  // dot(muzzle forward, body forward) above this to fire (about 18 degrees).
  static constexpr float AIM_MIN_DOT = 0.95f;
  static constexpr float TURN_DEGREES_PER_SECOND = 360.0f;

  ENEMY_ATTACK_TYPE getEnemyAttackType() const override { return ENEMY_ATTACK_TYPE::RANGED; }
  void onAlertStateUpdate() override;

  // ---- scene configuration ----
  // The gun's muzzle; its forward axis is the line of fire.
  engine::Ref<engine::SceneObject> m_GunTransformRayPoint;

protected:
  RangedAttackEnemy() = default;
  RangedAttackEnemy(const RangedAttackEnemy&) = default;
  // The muzzle's transform, or the body's when none is set.
  engine::Transform& muzzle() const;
};

}  // namespace ns_Brindle
