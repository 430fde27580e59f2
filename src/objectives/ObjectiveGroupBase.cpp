#include "objectives/ObjectiveGroupBase.hpp"

#include "objectives/ObjectiveManager.hpp"

namespace ns_Brindle {

namespace {
std::uint64_t nextBuildSerial() noexcept {
  static std::uint64_t serial = 0;
  return ++serial;
}
}  // namespace

ObjectiveGroupBase::ObjectiveGroupBase() { m_lstObjectives.reserve(5); }

void ObjectiveGroupBase::addObjective(ObjectiveBase* a_Objective) {
  if (a_Objective) m_lstObjectives.push_back(a_Objective);
}

void ObjectiveGroupBase::onReturnedToPool() { m_lstObjectives.clear(); }

void ObjectiveGroupBase::onInitialize(std::string_view a_strGroupID, std::string_view a_strGroupType) {
  m_strID.assign(a_strGroupID);
  m_strObjGroupType.assign(a_strGroupType);
  m_bIsComplete = false;
  m_iTotalObjectiveCount = static_cast<int>(m_lstObjectives.size());
  m_uBuildSerial = nextBuildSerial();
}

void ObjectiveGroupBase::onComplete() { m_bIsComplete = true; }

bool ObjectiveGroupBase::isObjectiveGroupComplete() const {
  for (const ObjectiveBase* objective : m_lstObjectives)
    if (!objective->isComplete() && objective->isCompulsory()) return false;
  return true;
}

ObjectiveGroupBase::BuildMark ObjectiveGroupBase::mark() const {
  return {m_uBuildSerial, ObjectiveManager::CurrentObjectiveGroup() == this};
}

bool ObjectiveGroupBase::isStillValid(const BuildMark& a_Mark) const {
  if (m_uBuildSerial != a_Mark.serial) return false;
  return !a_Mark.wasCurrent || ObjectiveManager::CurrentObjectiveGroup() == this;
}

}  // namespace ns_Brindle
