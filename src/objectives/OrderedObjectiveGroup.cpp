/*
 * Offers each trigger to a single objective, the one at the current index, and steps forward
 * through the list as objectives are met.
 */
#include "objectives/OrderedObjectiveGroup.hpp"

#include "core/GameLog.hpp"

namespace ns_Brindle {

void OrderedObjectiveGroup::onInitialize(std::string_view a_strGroupID, std::string_view a_strGroupType) {
  ObjectiveGroupBase::onInitialize(a_strGroupID, a_strGroupType);
  m_iCurrentObjectiveIndex = 0;
}

void OrderedObjectiveGroup::checkForObjectiveCompletion(const EventHash& a_Args) {
  if (m_iCurrentObjectiveIndex >= m_iTotalObjectiveCount ||
      m_iCurrentObjectiveIndex >= static_cast<int>(m_lstObjectives.size())) {
    logError("OrdererdObjectiveGroup::checkForObjectiveCompletion:: current objective index is greater than total "
             "objectives in the group.");
    return;
  }
  const ObjectiveGroupWatch build(*this);
  m_lstObjectives[static_cast<std::size_t>(m_iCurrentObjectiveIndex)]->checkObjectiveCompletion(a_Args);
  // A nested trigger may have completed and released this group, or moved the index.
  if (!build.holds()) return;
  if (m_iCurrentObjectiveIndex >= static_cast<int>(m_lstObjectives.size())) return;
  ObjectiveBase* current = m_lstObjectives[static_cast<std::size_t>(m_iCurrentObjectiveIndex)];
  // Only an incomplete compulsory objective holds the group back. With an optional one at index 0,
  // the first trigger moves the index to 1 whether it matched or not.
  if (!current->isComplete() && current->isCompulsory()) return;
  ++m_iCurrentObjectiveIndex;
  // Kept as the last step, since completion can release this group and its members must not be
  // touched afterwards.
  if (isObjectiveGroupComplete()) onComplete();
}

}  // namespace ns_Brindle
