/*
 * Writes a log line that names the state entered and the state left.
 */
#include "core/ManagedState.hpp"

#include "engine/World.hpp"

namespace ns_Brindle {

void ManagedState::onStateEnter(const std::string& a_strOldState) {
  world().logInfo("<color=BLUE> ManagedState::onStateEnter :: </color> Entered: " + m_strStateID + "   , Exited : " +
                  a_strOldState);
}

}  // namespace ns_Brindle
