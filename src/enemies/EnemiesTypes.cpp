#include "enemies/EnemiesTypes.hpp"

#include "enemies/EnemyManager.hpp"
#include "engine/Registration.hpp"

namespace ns_Brindle {

void registerEnemiesTypes(engine::TypeRegistry& registry) {
  engine::registerType<EnemyManager>(registry, "ns_Brindle.EnemyManager")
      .base<AbsComponentHandler>()
      .staticMethod("ReturnAllToPool", &EnemyManager::ReturnAllToPool);
}

}  // namespace ns_Brindle
