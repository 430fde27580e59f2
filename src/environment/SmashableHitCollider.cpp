/*
 * Forwards hits on a collider to the smashable it belongs to, and ignores them when none is set.
 */
#include "environment/SmashableHitCollider.hpp"

#include "environment/SmashableBase.hpp"

namespace ns_Brindle {

void SmashableHitCollider::inflictDamage(int a_iDamage) {
  if (m_Smashable) m_Smashable->inflictDamage(a_iDamage);
}

void SmashableHitCollider::startSmashOnHit() {
  if (m_Smashable) m_Smashable->smash();
}

}  // namespace ns_Brindle
