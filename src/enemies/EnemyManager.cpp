#include "enemies/EnemyManager.hpp"

#include "core/GameLog.hpp"

namespace ns_Brindle {

void EnemyManager::initialize() {
  if (s_Instance) return;
  s_Instance = this;
}

void EnemyManager::destroy() {
  if (s_Instance.get() != this) return;
  s_Instance.reset();
}

void EnemyManager::ReturnAllToPool() {
  EnemyManager* manager = s_Instance.get();
  if (!manager) {
    logError("EnemyManager::ReturnAllToPool:: no EnemyManager is registered");
    return;
  }
  manager->returnAllToPool();
}

void EnemyManager::returnAllToPool() {
  // TODO(enemies): walk every enemy pool once the enemy pools exist.
}

}  // namespace ns_Brindle
