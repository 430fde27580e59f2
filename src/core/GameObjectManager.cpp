/*
 * Maps text identifiers to registered scene components through one shared registry instance. The
 * static calls work on whichever instance claimed the slot in initialize, so registering before
 * that only logs an error. Entries are references that read as null once their component is gone,
 * so a lookup tells a live entry from a stale one.
 */
#include "core/GameObjectManager.hpp"

#include <string>

#include "core/GameLog.hpp"

namespace ns_Brindle {

void GameObjectManager::initialize() {
  // The first instance keeps the slot; a later one returns here with its map untouched.
  if (s_Instace) return;
  s_Instace = this;
  m_dictGameObjectIDs.clear();
}

void GameObjectManager::destroy() {
  if (s_Instace.get() == this) s_Instace.reset();
}

engine::SceneObject* GameObjectManager::GetGameObjectById(std::string_view a_strGameObjectID) {
  GameObjectManager* registry = s_Instace.get();
  if (!registry) return nullptr;
  auto it = registry->m_dictGameObjectIDs.find(a_strGameObjectID);
  if (it == registry->m_dictGameObjectIDs.end()) return nullptr;
  RegisteredGameObject* component = it->second.get();
  return component ? &component->object() : nullptr;
}

void GameObjectManager::registerGameObj(std::string_view a_strID, RegisteredGameObject& a_Object) {
  GameObjectManager* registry = s_Instace.get();
  if (!registry) {
    logError("GameObjectManager::registerGameObj:: no registry exists; cannot register '" + std::string(a_strID) + "'");
    return;
  }
  if (GetGameObjectById(a_strID)) {
    logInfo("<color=ORANGE> GameObjectManager::registerGameObj:: </color> Cannot register because gameobject with ID '" +
            std::string(a_strID) + "' already exists.");
    return;
  }
  // The lookup above also gives null for an entry whose component is gone, so a second search
  // separates a stale entry from an unknown identifier.
  auto it = registry->m_dictGameObjectIDs.find(a_strID);
  if (it != registry->m_dictGameObjectIDs.end()) {
    // The earlier object was destroyed without unregistering.
    logInfo("GameObjectManager::registerGameObj:: replacing the entry of '" + std::string(a_strID) +
            "' whose object no longer exists");
    it->second = &a_Object;
    return;
  }
  registry->m_dictGameObjectIDs.emplace(std::string(a_strID), engine::Ref<RegisteredGameObject>(&a_Object));
}

void GameObjectManager::unregisterGameObj(std::string_view a_strID) {
  if (!GetGameObjectById(a_strID)) {
    logInfo("<color=ORANGE> GameObjectManager::registerGameObj:: </color> Cannot unregister because gameobject is not "
            "registered '" +
            std::string(a_strID) + "'");
    return;
  }
  // A live lookup result proves that the registry exists, so the slot needs no second check.
  auto& map = s_Instace->m_dictGameObjectIDs;
  auto it = map.find(a_strID);
  if (it != map.end()) map.erase(it);
}

}  // namespace ns_Brindle
