/*
 * Drives the top-level game flow by pairing each state change with a scene load. Transition
 * forwards to the registered machine, which changes state, announces the end of the old one and
 * hands GameManager a callback. When the load completes, that callback announces the level and
 * enters the new state, through its state object if one is registered, otherwise by event. A
 * serial number shared by transitions and callbacks keeps an overtaken load from starting a state.
 */
#include "core/GameStateMachine.hpp"

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "core/GameManager.hpp"
#include "core/HandlerSupport.hpp"
#include "core/ManagedState.hpp"
#include "core/SystemConsts.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

namespace {
// The getters return references, so the empty result needs storage that outlives the call.
const std::string kEmpty;
}

void GameStateMachine::initialize() {
  // The slot must be claimed first, because the static Transition below reaches this machine only
  // through s_Instance.
  if (!claimInstance(s_Instance, this)) return;
  StateMachine::initialize();
  // The start state doubles as the level announced after the (already active) scene.
  const std::string start = m_strStartState;
  Transition(start, SystemConsts::SCENE_NAME_INIT_SCENE, start);
}

void GameStateMachine::destroy() {
  // Ownership is checked before the base tear-down and the slot is released after it, so the
  // machine is still registered while StateMachine::destroy runs.
  if (!holdsInstance(s_Instance, this)) return;
  StateMachine::destroy();
  releaseInstance(s_Instance, this);
}

void GameStateMachine::Transition(std::string_view a_strNewState, std::string_view a_strSceneName,
                                  std::string_view a_strLevelName) {
  if (a_strNewState.empty()) {
    logError("GameStateMachine::Transition:: ID of game state to transition to is empty.");
    return;
  }
  GameStateMachine* machine = s_Instance.get();
  if (!machine) {
    logError("GameStateMachine::Transition:: no game state machine is registered; cannot go to '" +
             std::string(a_strNewState) + "'");
    return;
  }
  // The views are copied into strings before anything changes: a caller may pass the result of
  // GetCurrentState, which refers to a member that the transition rewrites.
  machine->transitionToGameState(std::string(a_strNewState), std::string(a_strSceneName), std::string(a_strLevelName));
}

const std::string& GameStateMachine::GetCurrentState() noexcept {
  GameStateMachine* machine = s_Instance.get();
  return machine ? machine->m_strCurrentState : kEmpty;
}

const std::string& GameStateMachine::GetLastState() noexcept {
  GameStateMachine* machine = s_Instance.get();
  return machine ? machine->m_strLastState : kEmpty;
}

bool GameStateMachine::transitionToGameState(const std::string& a_strNewState, const std::string& a_strSceneName,
                                             const std::string& a_strLevelName) {
  // When the base machine refuses the change, no event is sent and no scene is loaded.
  if (!transition(a_strNewState, false)) return false;

  // Copies: listeners may move the machine on before we use the names again.
  const std::string current = m_strCurrentState;
  const std::string last = m_strLastState;

  EventHash& args = EventManager::GetEventHashtable();
  args.AddText(GameEventTypeConst::ID_OLD_GAME_STATE, last);
  args.AddText(GameEventTypeConst::ID_NEW_GAME_STATE, current);
  world().logInfo("<color=BLUE> ManagedState::onStateExit :: </color> Next State: " + current +
                  "   , Ending State : " + last);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_GAME_STATE_ENDED, args);

  // Example: a transition takes serial 1 and another takes 2 while the first scene is loading. The
  // first callback compares 1 with 2 and at most announces its level; the second finds 2 equal to
  // 2 and starts the state.
  const std::uint64_t serial = ++m_uTransitionSerial;
  // The callback may run after this machine is gone, so it holds a Ref and checks it instead of
  // capturing a bare this.
  engine::Ref<GameStateMachine> self = this;
  GameManager::LoadScene(a_strSceneName, [self, serial, a_strLevelName] {
    GameStateMachine* machine = self.get();
    if (!machine) return;
    if (serial == machine->m_uTransitionSerial) {
      machine->onLevelSceneLoadComplete(a_strLevelName);
    } else if (!a_strLevelName.empty()) {
      // A newer transition is queued behind this load: the level did change, but the state
      // this load was for has been left already; the newer load starts the current one.
      machine->announceLevelChanged(a_strLevelName);
    }
  });
  return true;
}

void GameStateMachine::announceLevelChanged(const std::string& a_strLevelName) {
  EventHash& args = EventManager::GetEventHashtable();
  args.AddText(GameEventTypeConst::ID_NEW_LEVEL, a_strLevelName);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_LEVEL_CHANGED, args);
}

void GameStateMachine::onLevelSceneLoadComplete(const std::string& a_strCurrentLevelName) {
  if (!a_strCurrentLevelName.empty()) announceLevelChanged(a_strCurrentLevelName);

  const std::string current = m_strCurrentState;
  const std::string last = m_strLastState;
  // A registered state object takes over the entry, so the ON_GAME_STATE_STARTED dispatch below is
  // skipped for it.
  if (ManagedState* state = getRegisteredManagedState(current)) {
    state->onStateEnter(last);
    return;
  }

  EventHash& args = EventManager::GetEventHashtable();
  args.AddText(GameEventTypeConst::ID_NEW_GAME_STATE, current);
  args.AddText(GameEventTypeConst::ID_OLD_GAME_STATE, last);
  world().logInfo("<color=BLUE> ManagedState::onStateEnter :: </color> Entering State: " + current +
                  "   , Old State : " + last);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_GAME_STATE_STARTED, args);
}

}  // namespace ns_Brindle
