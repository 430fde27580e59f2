/*
 * Runs start and stop over a group's members, skipping and logging empty entries, so one missing
 * member does not hold up the rest. Both walks recheck the index on each step, as a member's call
 * may change the list.
 */
#include "core/AbsGroupComponentHandler.hpp"

#include <string>

#include "engine/World.hpp"

namespace ns_Brindle {

namespace {
void reportEmpty(const AbsGroupComponentHandler& group, const char* operation, std::size_t index) {
  group.world().logError(std::string("AbsGroupComponentHandler::") + operation + ":: entry " + std::to_string(index) +
                         " of m_lstComponentsManaged on '" + group.object().name() + "' is empty; skipped");
}
}  // namespace

void AbsGroupComponentHandler::initialize() {
  const std::size_t count = m_lstComponentsManaged.size();
  for (std::size_t i = 0; i < count && i < m_lstComponentsManaged.size(); ++i) {
    // Copy the handle: a member's initialize may change the list.
    engine::Ref<AbsComponentHandler> member = m_lstComponentsManaged[i];
    if (!member) {
      reportEmpty(*this, "initialize", i);
      continue;
    }
    member->initialize();
  }
}

void AbsGroupComponentHandler::destroy() {
  const std::size_t count = m_lstComponentsManaged.size();
  for (std::size_t i = count; i-- > 0;) {
    // With three members i runs 2, 1, 0; if the call for 2 leaves one entry in the list, 1 is
    // skipped and 0 still runs.
    if (i >= m_lstComponentsManaged.size()) continue;
    engine::Ref<AbsComponentHandler> member = m_lstComponentsManaged[i];
    if (!member) {
      reportEmpty(*this, "destroy", i);
      continue;
    }
    member->destroy();
  }
}

}  // namespace ns_Brindle
