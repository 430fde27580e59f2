#include "objectives/UnorderedObjectiveGroup.hpp"

namespace ns_Brindle {

void UnorderedObjectiveGroup::checkForObjectiveCompletion(const EventHash& a_Args) {
  const ObjectiveGroupWatch build(*this);
  for (std::size_t i = 0; i < m_lstObjectives.size(); ++i) {
    ObjectiveBase* objective = m_lstObjectives[i];
    if (objective->isComplete()) continue;
    objective->checkObjectiveCompletion(a_Args);
    // Released (and maybe rebuilt) by a nested trigger: the rest of the list is not ours any more.
    if (!build.holds()) return;
  }
  if (isObjectiveGroupComplete()) onComplete();
}

}  // namespace ns_Brindle
