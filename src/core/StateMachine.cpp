/*
 * Changes the current state by name and calls the state objects: the old one's exit first, then,
 * if asked, the new one's enter. A name without a live registered object changes the state without
 * a call.
 */
#include "core/StateMachine.hpp"

#include "core/ManagedState.hpp"
#include "engine/Text.hpp"

namespace ns_Brindle {

bool StateMachine::transition(const std::string& a_strNewState, bool a_bIsTransitionToNewState) {
  const std::string oldState = m_strCurrentState;
  // Looked up before the change: an exit call may not see the new state's object first.
  engine::Ref<ManagedState> oldObject = getRegisteredManagedState(oldState);

  // With self transitions off, going from "Idle" to "idle" is refused here, before anything has
  // changed.
  if (!m_bAllowTransitionToSelf && engine::equalsIgnoreCase(a_strNewState, oldState)) return false;

  // Both names are set before the hooks run, so an exit call already reads the new current state.
  m_strLastState = oldState;
  m_strCurrentState = a_strNewState;

  if (ManagedState* exiting = oldObject.get()) exiting->onStateExit(m_strCurrentState);

  if (a_bIsTransitionToNewState) {
    if (ManagedState* entering = getRegisteredManagedState(m_strCurrentState)) entering->onStateEnter(m_strLastState);
  }
  return true;
}

ManagedState* StateMachine::getRegisteredManagedState(std::string_view a_strStateName) const {
  for (const auto& state : m_lstRegisteredManagedStates) {
    ManagedState* s = state.get();
    if (s && engine::equalsIgnoreCase(s->StateID(), a_strStateName)) return s;
  }
  return nullptr;
}

}  // namespace ns_Brindle
