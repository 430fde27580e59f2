/*
 * Prepares the objectives a group uses, giving each an owner text that tells where it was
 * authored.
 */
#include "objectives/ScriptableObjectiveGroup.hpp"

#include <algorithm>

namespace ns_Brindle {

void ScriptableObjectiveGroup::initialize(std::string_view a_strListName) {
  // Limits the count to the list: 5 with 3 entries gives 3, and -1 gives 0.
  int used = std::clamp<int>(m_iObjectiveCount, 0, static_cast<int>(m_lstScriptibeObjective.size()));
  for (int i = 0; i < used; ++i) {
    ScriptableObjective& objective = m_lstScriptibeObjective[static_cast<std::size_t>(i)];
    std::string owner = "objective list '";
    owner.append(a_strListName).append("', group '").append(m_strID).append("', objective '");
    if (objective.m_strID.empty())
      owner.append("#").append(std::to_string(i));
    else
      owner.append(objective.m_strID);
    owner.append("'");
    objective.initialize(std::move(owner));
  }
}

}  // namespace ns_Brindle
