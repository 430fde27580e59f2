/*
 * Changes the state of scene objects already in the level: doors are locked or unlocked,
 * smashables are smashed. The target is looked up once in onInitialize and used in onExecute,
 * which completes even when act reports a problem.
 */
#include "scripting/TaskEnvironmentInteraction.hpp"

#include <string>

#include "core/GameObjectManager.hpp"
#include "environment/EnvironmentInteractableManager.hpp"
#include "environment/ISmashable.hpp"
#include "environment/InteractiveDoor.hpp"

namespace ns_Brindle {

namespace {
constexpr std::string_view kWhere = "TaskEnvironmentInteraction::onExecute";
}

void TaskEnvironmentInteraction::onInitialize() {
  m_strCode = getString(KEY_CODE);
  // An object registered under this id only after initialization is not picked up, since the
  // lookup is not repeated.
  m_goTarget = GameObjectManager::GetGameObjectById(getString(KEY_GAME_OBJECT_ID));
}

void TaskEnvironmentInteraction::onExecute() {
  act();
  onComplete();
}

void TaskEnvironmentInteraction::act() {
  const bool door = m_strCode == CODE_DOOR;
  if (!door && m_strCode != CODE_SMASHABLE) {
    reportDataError(kWhere, "\"Code\" '" + std::string(m_strCode) + "' is not a code of TaskEnvironmentInteraction");
    return;
  }
  // Never un-smashes: false does nothing, not even a lookup.
  if (!door && !getBool(KEY_IS_SMASHED, false)) return;
  engine::SceneObject* target = m_goTarget.get();
  // Reached with "IsSmashed" false only for doors, so a smash task that is switched off never
  // reports a missing target.
  if (!target) {
    reportDataError(kWhere, "\"GameObject_ID\" '" + std::string(getString(KEY_GAME_OBJECT_ID)) +
                                "' names no registered object");
    return;
  }
  // A missing "IsLocked" reads as false and therefore unlocks.
  if (door) {
    lockDoors(*target, getBool(KEY_IS_LOCKED, false));
  } else if (ISmashable* smashable = target->getComponent<ISmashable>()) {
    smashable->smash();
  } else {
    reportDataError(kWhere, "object '" + std::string(getString(KEY_GAME_OBJECT_ID)) + "' carries no smashable");
  }
}

void TaskEnvironmentInteraction::lockDoors(engine::SceneObject& a_Object, bool a_bIsLocked) {
  // A door on the object itself takes precedence, and a group on the same object is then left
  // alone.
  if (InteractiveDoor* door = a_Object.getComponent<InteractiveDoor>()) {
    door->lockDoor(a_bIsLocked);
    return;
  }
  auto* group = a_Object.getComponent<EnvironmentInteractableObjectGroup>();
  if (!group) {
    reportDataError(kWhere, "object '" + std::string(getString(KEY_GAME_OBJECT_ID)) +
                                "' carries neither a door nor a group of interactables");
    return;
  }
  // By index: a door's lock may reach other objects, never this list.
  const auto& members = group->LstInteractableObjects();
  // Null members and members without a door are passed over without a report, so a group with no
  // doors at all is accepted quietly.
  for (std::size_t i = 0; i < members.size(); ++i)
    if (AbsEnvironmentInteractableObject* member = members[i].get())
      if (InteractiveDoor* door = member->object().getComponent<InteractiveDoor>()) door->lockDoor(a_bIsLocked);
}

}  // namespace ns_Brindle
