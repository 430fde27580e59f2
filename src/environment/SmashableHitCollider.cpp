#include "environment/SmashableHitCollider.hpp"

namespace ns_Brindle {

void SmashableHitCollider::inflictDamage(int) {}

void SmashableHitCollider::startSmashOnHit() {}

}  // namespace ns_Brindle
