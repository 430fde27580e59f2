#include "inventory/ItemDropManager.hpp"

#include "core/GameLog.hpp"

namespace ns_Brindle {

void ItemDropManager::initialize() {
  if (s_Instance) return;
  s_Instance = this;
}

void ItemDropManager::destroy() {
  if (s_Instance.get() != this) return;
  s_Instance.reset();
}

void ItemDropManager::ReturnAllToPool() {
  ItemDropManager* manager = s_Instance.get();
  if (!manager) {
    logError("ItemDropManager::ReturnAllToPool:: no ItemDropManager is registered");
    return;
  }
  manager->returnAllToPool();
}

void ItemDropManager::returnAllToPool() {
  // TODO(item drops): walk every drop pool once the drop pools exist.
}

}  // namespace ns_Brindle
