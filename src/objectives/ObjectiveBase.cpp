/*
 * Gives objectives their shared state and behaviour: settings read from an attribute table,
 * completion with an optional sequence, and a counter for repeated triggers. Initialization must
 * come first, because the getters read through the stored table. A derived class keeps its own
 * counter and passes it to countMatchingTrigger, which calls onComplete when the target is
 * reached.
 */
#include "objectives/ObjectiveBase.hpp"

#include "core/EventHash.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/Text.hpp"
#include "objectives/ScriptableObjective.hpp"
#include "scripting/TaskManager.hpp"

namespace ns_Brindle {

void ObjectiveBase::onInitialize(const AttributeTable& a_hashAttributes) {
  // Only the address is kept, so the table must outlive this objective's use of it; the texts
  // below are copied.
  m_hashAttributes = &a_hashAttributes;
  m_bIsComplete = false;
  using Keys = ScriptableObjective;
  m_strType.assign(getString(Keys::KEY_TASK_TYPE));
  m_strID.assign(getString(Keys::KEY_TASK_ID));
  m_strSequenceOnComplete.assign(getString(Keys::KEY_SEQUENCE_ON_COMPLETE_ID));
  m_strObjDescription.assign(getString(Keys::KEY_OBJECTIVE_DESCRIPTION_ID));
  m_bIsCompulsory = getBool(Keys::KEY_OBJECTIVE_IS_COMPULSORY_ID, true);
  m_bIsIncludedInListing = getBool(Keys::KEY_OBJECTIVE_IS_INCLUDED_IN_LISTING, true);
}

void ObjectiveBase::onComplete() {
  // Set before the sequence runs, so a trigger sent from within it finds the objective met and is
  // not counted.
  m_bIsComplete = true;
  // Most objectives run nothing on completion: no lookup for an empty id.
  if (!m_strSequenceOnComplete.empty()) TaskManager::ExecuteSequence(m_strSequenceOnComplete);
}

void ObjectiveBase::checkObjectiveCompletion(const EventHash&) {}

int ObjectiveBase::subObjectiveCount() const {
  // An absent count and an authored 0 both give 1, while 3 stays 3.
  const int count = getInt(ATTRIBUTE_SUB_OBJECTIVE_COUNT);
  return count == 0 ? 1 : count;
}

void ObjectiveBase::countMatchingTrigger(const EventHash& a_Args, std::string_view a_strTriggerID, int& a_iCompleted,
                                         int a_iNeeded) {
  // A met objective counts no more (a nested trigger would otherwise run its sequence again).
  if (m_bIsComplete) return;
  // A table without a trigger id matches no objective.
  if (!a_Args.ContainsKey(GameEventTypeConst::ID_OBJECTIVE_TRIGGER_ID)) return;
  if (!engine::equalsIgnoreCase(a_Args.GetText(GameEventTypeConst::ID_OBJECTIVE_TRIGGER_ID), a_strTriggerID)) return;
  ++a_iCompleted;
  // With 3 needed, the first two matches only raise the caller's counter to 1 and 2; the third
  // completes.
  if (a_iCompleted >= a_iNeeded) onComplete();
}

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
  // Before initialization there is no table, and the caller's default is the answer.
  return m_hashAttributes ? m_hashAttributes->getBool(a_strKey, a_bDefault) : a_bDefault;
}

}  // namespace ns_Brindle
