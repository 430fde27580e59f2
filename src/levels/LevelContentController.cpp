/*
 * Switches scene content when a game state starts: the event's state name finds an entry, and each
 * object in m_lstLevelSpecificParents is then shown if that entry lists it and hidden if not. The
 * subscription lasts from onCreated to onDestroyed.
 */
#include "levels/LevelContentController.hpp"

#include <algorithm>

#include "core/EventHash.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameStateMachine.hpp"
#include "engine/Text.hpp"

namespace ns_Brindle {

void LevelSpecificController::onCreated() {
  m_Subscriptions.subscribe<&LevelSpecificController::onGameStateStarted>(GAME_EVENT_TYPE::ON_GAME_STATE_STARTED, this);
}

void LevelSpecificController::onDestroyed() { m_Subscriptions.unsubscribeAll(); }

void LevelSpecificController::remapRefs(const engine::RefRemap& a_Remap) {
  for (LevelSpecificGameObjects& entry : m_lstLevelSpefic)
    for (auto& object : entry.m_lstActiveGameObjects) a_Remap.apply(object);
}

const LevelSpecificGameObjects* LevelSpecificController::getLevelSpecificGameObject(std::string_view a_strLevelId) const {
  for (const LevelSpecificGameObjects& entry : m_lstLevelSpefic)
    if (engine::equalsIgnoreCase(entry.m_strLevelID, a_strLevelId)) return &entry;
  return nullptr;
}

void LevelSpecificController::onGameStateStarted(const EventHash& a_Args) {
  const std::string_view state = a_Args.GetText(GameEventTypeConst::ID_NEW_GAME_STATE);
  // A start that a nested transition has already left would show the wrong content.
  if (!engine::equalsIgnoreCase(state, GameStateMachine::GetCurrentState())) return;
  const LevelSpecificGameObjects* entry = getLevelSpecificGameObject(state);
  // A state without an entry leaves the content as it was.
  if (!entry) return;
  for (const auto& parent : m_lstLevelSpecificParents) {
    engine::SceneObject* p = parent.get();
    if (!p) continue;
    const auto& shown = entry->m_lstActiveGameObjects;
    // With parents A, B and C and an entry listing B and D, B is shown, A and C are hidden, and D
    // is not touched because it is no parent.
    p->setActive(std::any_of(shown.begin(), shown.end(), [p](const auto& o) { return o.get() == p; }));
  }
}

}  // namespace ns_Brindle
