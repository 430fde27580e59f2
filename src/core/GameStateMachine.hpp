#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/StateMachine.hpp"

namespace ns_Brindle {

// The game's top-level flow. Every state change loads the state's scene through the
// gameplay manager (nothing is reloaded when the scene is already active) and is announced:
// ON_GAME_STATE_ENDED, then ON_LEVEL_CHANGED (when the level changes), then
// ON_GAME_STATE_STARTED (or the state object's enter for states that have one).
class GameStateMachine : public StateMachine {
public:
  static inline engine::Ref<GameStateMachine> s_Instance;

  // Go to a game state whose content lives in the named scene; a_strLevelName is the level
  // announced after the load, empty when the level does not change.
  static void Transition(std::string_view a_strNewState, std::string_view a_strSceneName,
                         std::string_view a_strLevelName);
  // "" when no machine is registered.
  static const std::string& GetCurrentState() noexcept;
  static const std::string& GetLastState() noexcept;

  void initialize() override;
  void destroy() override;

  bool transitionToGameState(const std::string& a_strNewState, const std::string& a_strSceneName,
                             const std::string& a_strLevelName);
  void onLevelSceneLoadComplete(const std::string& a_strCurrentLevelName);

private:
  void announceLevelChanged(const std::string& a_strLevelName);
  // Counts transitions, so a load that completes after a newer transition does not start
  // a state that has already been left.
  std::uint64_t m_uTransitionSerial = 0;
};

}  // namespace ns_Brindle
