#pragma once
#include "enemies/EnemyEnums.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

class EnemyBase;

// One collision volume of an enemy's body, on the layer "ENEMY_HIT_COLLIDER". Weapons hit it;
// it applies its body-region multiplier and resistance and damages its enemy. A region reports
// itself only once its resistance is worn down, and keeps doing so until reset.
class EnemyHitCollider : public engine::Component {
public:
  EnemyHitCollider() = default;
  EnemyHitCollider(const EnemyHitCollider&) = default;

  // A shot or blow with the weapon's damage per hit, at a world point.
  virtual void inflictDamage(int a_iWeaponDamage, const engine::Vec3& a_v3HitPoint);
  // Restores the resistance.
  virtual void reset();

  EnemyBase* GetEnemyBase() const noexcept { return m_EnemyBase.get(); }

  // ---- scene configuration ----
  ENEMY_HIT_COLLISION m_HitCollision = ENEMY_HIT_COLLISION::HIT_COLLISION_DEFAULT;
  int m_iMaxResistanceDamage = 20;
  int m_iCurrentDamageResistance = 20;
  engine::Ref<EnemyBase> m_EnemyBase;
  float m_fDamageMultiplier = 1.0f;
};

}  // namespace ns_Brindle
