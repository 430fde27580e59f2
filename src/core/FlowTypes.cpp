/*
 * Describes the game-flow classes to the engine's type registry: a string name for each, its base
 * where one is given, and the fields and methods to be reached by name. registerFlowTypes fills
 * the registry it is handed and keeps no state of its own. The names are plain literals that the
 * compiler does not check against the members, so renaming a member in C++ leaves its registered
 * name unchanged until the literal is edited too.
 */
#include "core/FlowTypes.hpp"

#include <string>

#include "core/GameManager.hpp"
#include "core/GameStateMachine.hpp"
#include "core/HomeGameState.hpp"
#include "core/InitGameState.hpp"
#include "core/ManagedState.hpp"
#include "core/StateMachine.hpp"
#include "engine/Registration.hpp"

namespace ns_Brindle {

void registerFlowTypes(engine::TypeRegistry& registry) {
  using engine::registerType;

  registerType<StateMachine>(registry, "ns_Brindle.StateMachine")
      .base<AbsComponentHandler>()
      .field("m_lstRegisteredManagedStates", &StateMachine::m_lstRegisteredManagedStates)
      .field("m_strStartState", &StateMachine::m_strStartState)
      .field("m_bAllowTransitionToSelf", &StateMachine::m_bAllowTransitionToSelf)
      .method("transition", &StateMachine::transition);
  registerType<GameStateMachine>(registry, "ns_Brindle.GameStateMachine")
      .base<StateMachine>()
      .staticMethod("Transition", +[](std::string a_strNewState, std::string a_strSceneName, std::string a_strLevelName) {
        // The unary plus turns the captureless lambda into a plain function pointer. Its
        // parameters own their text, so what is passed on stays valid for the whole call.
        GameStateMachine::Transition(a_strNewState, a_strSceneName, a_strLevelName);
      });

  // Registers the state ID once; the two game states below name this type as their base instead of
  // repeating the field.
  registerType<ManagedState>(registry, "ns_Brindle.ManagedState").field("m_strStateID", &ManagedState::m_strStateID);
  registerType<InitGameState>(registry, "ns_Brindle.InitGameState")
      .base<ManagedState>()
      .field("m_fLoadingTimeOnStart", &InitGameState::m_fLoadingTimeOnStart);
  registerType<HomeGameState>(registry, "ns_Brindle.HomeGameState").base<ManagedState>();

  registerType<GameManager>(registry, "ns_Brindle.GameManager")
      .base<AbsGroupComponentHandler>()
      .field("m_colOutlineHighlighterNormal", &GameManager::m_colOutlineHighlighterNormal)
      .field("m_colOutlineHighlighterSelected", &GameManager::m_colOutlineHighlighterSelected)
      .field("m_colOutlineHighlighterDeactivated", &GameManager::m_colOutlineHighlighterDeactivated)
      .field("m_colOutlineHighlighterRestricted", &GameManager::m_colOutlineHighlighterRestricted)
      .staticMethod("PauseGame", &GameManager::PauseGame)
      .staticMethod("RestartLevel", &GameManager::RestartLevel)
      .staticMethod("GoToHome", &GameManager::GoToHome)
      .staticMethod("OnNewGameSelected", &GameManager::OnNewGameSelected)
      .staticMethod("OnTrainingLevelSelected", &GameManager::OnTrainingLevelSelected)
      .staticMethod("OnContinueFromLastSavedSelected", &GameManager::OnContinueFromLastSavedSelected)
      .staticMethod("ExitGameOnDisplayNotification", +[](std::string a_strTitle, std::string a_strMsg) {
        // The wrapper takes strings by value, while the method itself takes views of them.
        GameManager::ExitGameOnDisplayNotification(a_strTitle, a_strMsg);
      })
      .staticMethod("ReturnAllReusables", &GameManager::ReturnAllReusables)
      .staticMethod("PlayClickSound", &GameManager::PlayClickSound);
}

}  // namespace ns_Brindle
