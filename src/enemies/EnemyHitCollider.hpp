#pragma once
#include "engine/Math.hpp"
#include "engine/Object.hpp"

namespace ns_Brindle {

// One collision volume of an enemy's body, on the layer "ENEMY_HIT_COLLIDER". Weapons hit it;
// it applies its body-region multiplier and resistance and damages its enemy.
class EnemyHitCollider : public engine::Component {
public:
  EnemyHitCollider() = default;
  EnemyHitCollider(const EnemyHitCollider&) = default;

  // A shot or blow with the weapon's damage per hit, at a world point.
  virtual void inflictDamage(int a_iWeaponDamage, const engine::Vec3& a_v3HitPoint);
  // Restores the resistance.
  virtual void reset();
};

}  // namespace ns_Brindle
