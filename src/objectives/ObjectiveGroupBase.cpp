/*
 * Keeps the objectives of a group and answers whether the compulsory ones are met. Objectives have
 * to be added before onInitialize, which takes the total from the list.
 */
#include "objectives/ObjectiveGroupBase.hpp"

#include "objectives/ObjectiveManager.hpp"

namespace ns_Brindle {

ObjectiveGroupBase::ObjectiveGroupBase() { m_lstObjectives.reserve(5); }

void ObjectiveGroupBase::addObjective(ObjectiveBase* a_Objective) {
  if (a_Objective) m_lstObjectives.push_back(a_Objective);
}

// Drops the pointers only; the objectives themselves are neither deleted nor handed back here.
void ObjectiveGroupBase::onReturnedToPool() { m_lstObjectives.clear(); }

void ObjectiveGroupBase::onInitialize(std::string_view a_strGroupID, std::string_view a_strGroupType) {
  m_strID.assign(a_strGroupID);
  m_strObjGroupType.assign(a_strGroupType);
  m_bIsComplete = false;
  m_iTotalObjectiveCount = static_cast<int>(m_lstObjectives.size());
}

void ObjectiveGroupBase::onComplete() { m_bIsComplete = true; }

// Works from the objectives alone and leaves m_bIsComplete untouched, which onComplete sets.
bool ObjectiveGroupBase::isObjectiveGroupComplete() const {
  for (const ObjectiveBase* objective : m_lstObjectives)
    if (!objective->isComplete() && objective->isCompulsory()) return false;
  return true;
}

ObjectiveGroupWatch::ObjectiveGroupWatch(ObjectiveGroupBase& a_Group)
    : m_Group(&a_Group), m_bWasCurrent(ObjectiveManager::CurrentObjectiveGroup() == &a_Group) {}

bool ObjectiveGroupWatch::holds() const {
  const ObjectiveGroupBase* group = m_Group.get();
  if (!group) return false;
  // A group that was not current when the watch was taken only has to be still the same build.
  return !m_bWasCurrent || ObjectiveManager::CurrentObjectiveGroup() == group;
}

}  // namespace ns_Brindle
