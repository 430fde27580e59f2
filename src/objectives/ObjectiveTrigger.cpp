/*
 * Counts triggers that match one id from the objective's attributes, setting the tally back to
 * zero at each initialization because pooled objectives are used again.
 */
#include "objectives/ObjectiveTrigger.hpp"

namespace ns_Brindle {

void ObjectiveTrigger::onInitialize(const AttributeTable& a_hashAttributes) {
  ObjectiveBase::onInitialize(a_hashAttributes);
  m_strTriggerID.assign(getString(ATTRIBUTE_TRIGGER_ID));
  m_iSubObjectiveCount = subObjectiveCount();
  m_iCurrentSubObjectiveCompleted = 0;
}

void ObjectiveTrigger::checkObjectiveCompletion(const EventHash& a_Args) {
  countMatchingTrigger(a_Args, m_strTriggerID, m_iCurrentSubObjectiveCompleted, m_iSubObjectiveCount);
}

}  // namespace ns_Brindle
