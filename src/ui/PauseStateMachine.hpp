#pragma once
#include <string>

#include "core/StateMachine.hpp"

namespace ns_Brindle {

// The pages of the pause menu, one current at a time.
class PauseStateMachine : public StateMachine {
public:
  PauseStateMachine() = default;
  PauseStateMachine(const PauseStateMachine&) = default;

  // Exits the current page and enters the new one; false for a refused move to the current page.
  bool transitionToPauseState(const std::string& a_strNewState) { return transition(a_strNewState, true); }
};

}  // namespace ns_Brindle
