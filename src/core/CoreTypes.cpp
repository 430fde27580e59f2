/*
 * Enters the core classes and the key-value record in the engine's type registry, tying each full
 * name to its C++ type and, where given, to a base, fields and methods. It is one run of calls on
 * the registry passed in, with no state of its own.
 */
#include "core/CoreTypes.hpp"

#include "core/AbsComponentHandler.hpp"
#include "core/AbsGroupComponentHandler.hpp"
#include "core/EventHash.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventType.hpp"
#include "core/GameObjectManager.hpp"
#include "core/KeyValueAttribute.hpp"
#include "core/RegisteredGameObject.hpp"
#include "core/SystemManager.hpp"
#include "engine/Registration.hpp"

namespace ns_Brindle {

void registerCoreTypes(engine::TypeRegistry& registry) {
  using engine::registerType;
  // Handlers that serve as a base are registered ahead of the types that name them; keep that
  // order when adding one.
  registerType<AbsComponentHandler>(registry, "ns_Brindle.AbsComponentHandler");
  // Renaming the C++ member does not change the registered name in quotes, which has to be edited
  // on its own.
  registerType<AbsGroupComponentHandler>(registry, "ns_Brindle.AbsGroupComponentHandler")
      .base<AbsComponentHandler>()
      .field("m_lstComponentsManaged", &AbsGroupComponentHandler::m_lstComponentsManaged);
  registerType<SystemManager>(registry, "ns_Brindle.SystemManager")
      .base<AbsGroupComponentHandler>()
      .staticMethod("ExitApplication", &SystemManager::ExitApplication);
  registerType<EventManager>(registry, "ns_Brindle.EventManager").base<AbsComponentHandler>();
  registerType<EventHash>(registry, "ns_Brindle.EventHash");
  registerType<GameObjectManager>(registry, "ns_Brindle.GameObjectManager").base<AbsComponentHandler>();
  registerType<RegisteredGameObject>(registry, "ns_Brindle.RegisteredGameObject")
      .field("m_strRegisteredID", &RegisteredGameObject::m_strRegisteredID)
      .field("m_bIsActiveOnStart", &RegisteredGameObject::m_bIsActiveOnStart)
      .field("m_bIsManagedExternally", &RegisteredGameObject::m_bIsManagedExternally)
      .method("registerGameObject", &RegisteredGameObject::registerGameObject)
      .method("unregisterGameObject", &RegisteredGameObject::unregisterGameObject);
  engine::registerRecord<KeyValueAttribute>(registry, "ns_Brindle.KeyValueAttribute")
      .field("m_strKey", &KeyValueAttribute::m_strKey)
      .field("m_strValue", &KeyValueAttribute::m_strValue);
}

}  // namespace ns_Brindle
