/*
 * Switches a pause page's scene object on after the base class has handled entry, and off on exit.
 */
#include "ui/PauseManagedStateBase.hpp"

namespace ns_Brindle {

void PauseManagedStateBase::onStateEnter(const std::string& a_strOldState) {
  ManagedState::onStateEnter(a_strOldState);
  object().setActive(true);
}

void PauseManagedStateBase::onStateExit(const std::string&) { object().setActive(false); }

}  // namespace ns_Brindle
