/*
 * Listens for game-state starts and calls resetValues on the objects listed under the started
 * state's name. The manager subscribes in onCreated and drops its subscriptions in onDestroyed; in
 * between, the name carried by the event picks the record. A group among those objects passes the
 * reset on to its own members.
 */
#include "environment/EnvironmentInteractableManager.hpp"

#include "core/EventHash.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameStateMachine.hpp"
#include "engine/Text.hpp"

namespace ns_Brindle {

void EnvironmentInteractableManager::onCreated() {
  m_Subscriptions.subscribe<&EnvironmentInteractableManager::onGameStateStarted>(
      GAME_EVENT_TYPE::ON_GAME_STATE_STARTED, this);
}

void EnvironmentInteractableManager::onDestroyed() { m_Subscriptions.unsubscribeAll(); }

void EnvironmentInteractableManager::onGameStateStarted(const EventHash& a_Args) {
  const std::string_view newState = a_Args.GetText(GameEventTypeConst::ID_NEW_GAME_STATE);
  // A nested transition has moved on already: resetting now would reset the wrong sub-level.
  if (GameStateMachine::s_Instance && !engine::equalsIgnoreCase(newState, GameStateMachine::GetCurrentState()))
    return;
  resetLevelInteractables(newState);
}

void EnvironmentInteractableManager::resetLevelInteractables(std::string_view a_strLevelName) {
  for (const LevelInteractables& record : m_lstLevelInteractables) {
    if (!engine::equalsIgnoreCase(record.LevelName(), a_strLevelName)) continue;
    // A copy: a reset may change what the scene holds.
    const std::vector<engine::Ref<AbsEnvironmentInteractableObject>> objects = record.m_lstInteractables;
    for (const auto& object : objects)
      if (object) object->resetValues();
    // A later record with the same name is never reached, and a name without a record resets
    // nothing.
    return;
  }
}

void EnvironmentInteractableObjectGroup::resetValues() {
  // If group A lists B and B lists A, the nested call on A returns here, which ends the recursion.
  if (m_bIsResetting) return;
  m_bIsResetting = true;
  const auto members = m_lstInteractableObjects;
  for (const auto& member : members)
    if (member) member->resetValues();
  m_bIsResetting = false;
}

}  // namespace ns_Brindle
