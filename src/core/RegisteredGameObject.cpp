/*
 * Registers a scene object when its component is created and unregisters it on destruction, unless
 * its owner makes those calls.
 */
#include "core/RegisteredGameObject.hpp"

#include "core/GameObjectManager.hpp"

namespace ns_Brindle {

void RegisteredGameObject::onCreated() {
  if (!m_bIsManagedExternally) registerGameObject();
}

void RegisteredGameObject::onDestroyed() {
  if (!m_bIsManagedExternally) unregisterGameObject();
}

void RegisteredGameObject::registerGameObject() {
  GameObjectManager::registerGameObj(m_strRegisteredID, *this);
  // Comes after registering, so an object that starts inactive is registered too.
  object().setActive(m_bIsActiveOnStart);
}

void RegisteredGameObject::unregisterGameObject() { GameObjectManager::unregisterGameObj(m_strRegisteredID); }

}  // namespace ns_Brindle
