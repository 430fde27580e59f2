/*
 * Moves, turns and scales a registered object as one step of a sequence. onInitialize looks the
 * objects up and settles the values, with the object's current ones as defaults; onExecute applies
 * them later and completes in the same call, whether or not a target was found.
 */
#include "scripting/TaskSetTransform.hpp"

#include "core/GameObjectManager.hpp"
#include "engine/Physics.hpp"

namespace ns_Brindle {

void TaskSetTransform::onInitialize() {
  m_goTarget = GameObjectManager::GetGameObjectById(getString(KEY_GAME_OBJECT_ID));
  std::string_view parentID = getString(KEY_PARENT_GAME_OBJECT_ID);
  // An empty parent ID means the object keeps its present parent, so no lookup is made.
  m_goParent = parentID.empty() ? nullptr : GameObjectManager::GetGameObjectById(parentID);
  m_bIsLocal = getBool(KEY_IS_LOCAL, false);
  engine::SceneObject* target = m_goTarget.get();
  if (!target) {
    // Overwrites what an earlier use of a pooled task may have left in these fields.
    m_v3Position = {};
    m_v3Rotation = {};
    m_v3Scale = engine::Vec3::one();
    return;
  }
  // Defaults are the world values at sequence start, also for local placement.
  const engine::Transform& t = target->transform();
  m_v3Position = getVec3(KEY_POSITION, t.position(), "TaskSetTransform::onInitialize");
  m_v3Rotation = getVec3(KEY_ROTATION, t.eulerAngles(), "TaskSetTransform::onInitialize");
  m_v3Scale = getVec3(KEY_SCALE, t.localScale(), "TaskSetTransform::onInitialize");
}

void TaskSetTransform::onExecute() {
  if (engine::SceneObject* target = m_goTarget.get()) {
    engine::Transform& t = target->transform();
    // The parent is set before place(), so that local values count from the new parent.
    if (engine::SceneObject* parent = m_goParent.get()) t.setParent(&parent->transform(), true);
    // A character capsule is taken out of the world while it jumps, so no trigger sees the path.
    if (engine::CharacterController* controller = target->getComponent<engine::CharacterController>()) {
      const bool wasEnabled = controller->enabled();
      controller->setEnabled(false);
      place(t);
      // A controller that was already disabled stays disabled.
      controller->setEnabled(wasEnabled);
    } else {
      place(t);
    }
  }
  onComplete();
}

void TaskSetTransform::place(engine::Transform& a_Transform) const {
  if (m_bIsLocal) {
    a_Transform.setLocalPosition(m_v3Position);
    a_Transform.setLocalEulerAngles(m_v3Rotation);
  } else {
    a_Transform.setPositionAndRotation(m_v3Position, engine::fromEulerDegrees(m_v3Rotation));
  }
  // The scale is local even when position and rotation are world values.
  a_Transform.setLocalScale(m_v3Scale);
}

}  // namespace ns_Brindle
