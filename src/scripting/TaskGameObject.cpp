/*
 * Switches an object on or off, finding it only in onExecute, so objects registered after
 * initialization are reached; an unknown id is ignored.
 */
#include "scripting/TaskGameObject.hpp"

#include "core/GameObjectManager.hpp"

namespace ns_Brindle {

void TaskGameObject::onInitialize() { m_bIsActive = getBool(KEY_IS_ACTIVE, false); }

void TaskGameObject::onExecute() {
  if (engine::SceneObject* object = GameObjectManager::GetGameObjectById(getString(KEY_GAME_OBJECT_ID)))
    object->setActive(m_bIsActive);
  onComplete();
}

}  // namespace ns_Brindle
