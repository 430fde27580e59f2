/*
 * Names the monitor's screens as string constants and turns each request for a screen into a
 * StateMachine transition. The named shortcuts go through transitionMonitorScreen, while onCreated
 * makes the opening move itself, with the same second argument.
 */
#pragma once
#include <string>
#include <string_view>

#include "core/StateMachine.hpp"

namespace ns_Brindle {

// The home monitor: one screen shown at a time. Starts on its start screen when created.
class HomeMonitorScreenFSM : public StateMachine {
public:
  // The names are string_views but a transition takes a std::string, so the shortcuts below build
  // one first. The new-game and continue names have no shortcut and can be passed to
  // transitionMonitorScreen as strings.
  static constexpr std::string_view MONITOR_STATE_PROFILE = "Profile";
  static constexpr std::string_view MONITOR_STATE_CONTROLS = "Controls";
  static constexpr std::string_view NEW_GAME_CONFIRMATION_STATE_CONTROLS = "NewGameConfirmation";
  static constexpr std::string_view CONTINUE_CONFIRMATION_STATE_CONTROLS = "ContinueConfirmation";
  static constexpr std::string_view EXIT_CONFIRMATION_STATE = "ExitGame";

  HomeMonitorScreenFSM() = default;
  HomeMonitorScreenFSM(const HomeMonitorScreenFSM&) = default;

  void onCreated() override { transition(m_strStartState, true); }

  void transitionMonitorScreen(const std::string& a_strNewState) { transition(a_strNewState, true); }
  void transitionToControlsState() { transitionMonitorScreen(std::string(MONITOR_STATE_CONTROLS)); }
  void transitionToProfileState() { transitionMonitorScreen(std::string(MONITOR_STATE_PROFILE)); }
  void transitionToExitGameState() { transitionMonitorScreen(std::string(EXIT_CONFIRMATION_STATE)); }
};

}  // namespace ns_Brindle
