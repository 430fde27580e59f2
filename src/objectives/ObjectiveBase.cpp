#include "objectives/ObjectiveBase.hpp"

#include "scripting/TaskManager.hpp"

namespace ns_Brindle {

void ObjectiveBase::onInitialize(const AttributeTable& a_hashAttributes) {
  m_hashAttributes = &a_hashAttributes;
  m_bIsComplete = false;
  m_strType.assign(getString(KEY_TASK_TYPE));
  m_strID.assign(getString(KEY_TASK_ID));
  m_strSequenceOnComplete.assign(getString(KEY_SEQUENCE_ON_COMPLETE_ID));
  m_strObjDescription.assign(getString(KEY_OBJECTIVE_DESCRIPTION_ID));
  m_bIsCompulsory = getBool(KEY_OBJECTIVE_IS_COMPULSORY_ID, true);
  m_bIsIncludedInListing = getBool(KEY_OBJECTIVE_IS_INCLUDED_IN_LISTING, true);
}

void ObjectiveBase::onComplete() {
  m_bIsComplete = true;
  // Most objectives run nothing on completion: no lookup for an empty id.
  if (!m_strSequenceOnComplete.empty()) TaskManager::ExecuteSequence(m_strSequenceOnComplete);
}

void ObjectiveBase::checkObjectiveCompletion(const EventHash&) {}

std::string_view ObjectiveBase::getString(std::string_view a_strKey) const noexcept {
  return m_hashAttributes ? m_hashAttributes->getString(a_strKey) : std::string_view();
}

int ObjectiveBase::getInt(std::string_view a_strKey) const {
  return m_hashAttributes ? m_hashAttributes->getInt(a_strKey) : 0;
}

float ObjectiveBase::getFloat(std::string_view a_strKey) const {
  return m_hashAttributes ? m_hashAttributes->getFloat(a_strKey) : 0.0f;
}

bool ObjectiveBase::getBool(std::string_view a_strKey, bool a_bDefault) const {
  return m_hashAttributes ? m_hashAttributes->getBool(a_strKey, a_bDefault) : a_bDefault;
}

}  // namespace ns_Brindle
