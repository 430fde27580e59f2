#include "enemies/EnemyHitCollider.hpp"

namespace ns_Brindle {

void EnemyHitCollider::inflictDamage(int, const engine::Vec3&) {}

void EnemyHitCollider::reset() {}

}  // namespace ns_Brindle
