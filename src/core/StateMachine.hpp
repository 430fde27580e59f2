#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/AbsComponentHandler.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

class ManagedState;

// A state machine keyed by state-name text (compared ignoring case). Names with a registered
// state object get its enter and exit calls; other names are plain.
class StateMachine : public AbsComponentHandler {
public:
  StateMachine() = default;
  StateMachine(const StateMachine&) = default;

  void initialize() override {}
  void destroy() override {}
  // Changes state; false (nothing changes) for a refused transition to the current state.
  // With a_bIsTransitionToNewState the new state's object is entered at once.
  virtual bool transition(const std::string& a_strNewState, bool a_bIsTransitionToNewState);

  // First listed state object whose id equals the name (case ignored), or null.
  ManagedState* getRegisteredManagedState(std::string_view a_strStateName) const;

  const std::string& CurrentState() const noexcept { return m_strCurrentState; }
  const std::string& LastState() const noexcept { return m_strLastState; }

  std::vector<engine::Ref<ManagedState>> m_lstRegisteredManagedStates;
  std::string m_strStartState;
  std::string m_strLastState;
  std::string m_strCurrentState;
  bool m_bAllowTransitionToSelf = false;
};

}  // namespace ns_Brindle
