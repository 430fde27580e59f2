/*
 * Writes one boolean to an animator and completes in the same call.
 */
#include "scripting/TaskAnimation.hpp"

#include "core/GameObjectManager.hpp"

namespace ns_Brindle {

void TaskAnimation::onInitialize() {
  engine::SceneObject* object = GameObjectManager::GetGameObjectById(getString(KEY_GAME_OBJECT_ID));
  // Null if the id finds no object or the object has no animator; onExecute then skips the write
  // but still completes.
  m_Animator = object ? object->getComponent<engine::Animator>() : nullptr;
  m_bTriggerBool = getBool(KEY_TRIGGER_BOOL, false);
  m_strTriggerBoolID = getString(KEY_TRIGGER_BOOL_ID);
}

void TaskAnimation::onExecute() {
  if (engine::Animator* animator = m_Animator.get()) animator->setBool(m_strTriggerBoolID, m_bTriggerBool);
  onComplete();
}

}  // namespace ns_Brindle
