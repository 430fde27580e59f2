#include "enemies/EnemiesTypes.hpp"

#include "enemies/EnemyHitCollider.hpp"
#include "enemies/EnemyManager.hpp"
#include "engine/Registration.hpp"

namespace ns_Brindle {

void registerEnemiesTypes(engine::TypeRegistry& registry) {
  engine::registerType<EnemyManager>(registry, "ns_Brindle.EnemyManager")
      .base<AbsComponentHandler>()
      .staticMethod("ReturnAllToPool", &EnemyManager::ReturnAllToPool);
  engine::registerType<EnemyHitCollider>(registry, "ns_Brindle.EnemyHitCollider");
}

}  // namespace ns_Brindle
