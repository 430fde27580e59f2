/*
 * Fills the objectives page's rows from the current objective group when the page is entered or
 * enabled.
 */
#include "ui/LevelObjectivePauseState.hpp"

#include "objectives/ObjectiveBase.hpp"
#include "objectives/ObjectiveGroupBase.hpp"
#include "objectives/ObjectiveManager.hpp"

namespace ns_Brindle {

void LevelObjectivePauseState::onStateEnter(const std::string& a_strOldState) {
  PauseManagedStateBase::onStateEnter(a_strOldState);
  refreshObjectives();
}

void LevelObjectivePauseState::refreshObjectives() {
  ObjectiveGroupBase* group = ObjectiveManager::s_Instance ? ObjectiveManager::CurrentObjectiveGroup() : nullptr;
  const std::size_t count = group ? group->m_lstObjectives.size() : 0;
  for (std::size_t i = 0; i < m_lstPanelObjectives.size(); ++i) {
    PanelObjective* row = m_lstPanelObjectives[i].get();
    if (!row) continue;
    // Row i stands for objective i, so an unlisted objective leaves a hidden row instead of moving
    // later ones up. With five rows and three objectives, rows 3 and 4 get null and are hidden;
    // without a group the count is 0 and every row is.
    const ObjectiveBase* objective = i < count ? group->m_lstObjectives[i] : nullptr;
    const bool visible = objective && objective->isIncludedInListing();
    row->object().setActive(visible);
    if (visible) row->updateText(objective->ObjDescription(), objective->isComplete(), objective->isCompulsory());
  }
}

}  // namespace ns_Brindle
