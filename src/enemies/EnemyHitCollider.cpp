/*
 * Turns a weapon hit on one body volume into damage on the enemy that owns it. The scaled damage
 * both wears down the resistance and is passed on in full, so resistance decides which region is
 * reported, not how much the hit hurts.
 */
#include "enemies/EnemyHitCollider.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "enemies/EnemyBase.hpp"

namespace ns_Brindle {

namespace {
// Truncation toward zero, clamped first: a NaN or out-of-range product would be undefined.
int scaledDamage(int a_iDamage, float a_fMultiplier) {
  const double product = static_cast<double>(a_iDamage) * static_cast<double>(a_fMultiplier);
  if (std::isnan(product)) return 0;
  return static_cast<int>(std::clamp(std::trunc(product), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}
}  // namespace

void EnemyHitCollider::inflictDamage(int a_iWeaponDamage, const engine::Vec3& a_v3HitPoint) {
  const int damage = scaledDamage(a_iWeaponDamage, m_fDamageMultiplier);
  const int maximum = std::max(0, m_iMaxResistanceDamage);
  const long long left = static_cast<long long>(m_iCurrentDamageResistance) - damage;
  // With resistance 20, a hit of 15 leaves 5 and reports the default region; a second 15 clamps at
  // 0 and reports m_HitCollision. Negative damage raises the resistance, up to the maximum.
  m_iCurrentDamageResistance = static_cast<int>(std::clamp<long long>(left, 0, maximum));
  const ENEMY_HIT_COLLISION region =
      m_iCurrentDamageResistance == 0 ? m_HitCollision : ENEMY_HIT_COLLISION::HIT_COLLISION_DEFAULT;
  if (EnemyBase* enemy = m_EnemyBase.get()) enemy->inflictDamage(damage, a_v3HitPoint, region);
}

void EnemyHitCollider::reset() { m_iCurrentDamageResistance = m_iMaxResistanceDamage; }

}  // namespace ns_Brindle
