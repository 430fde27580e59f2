#include "objectives/ObjectiveTrigger.hpp"

#include "core/EventHash.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/Text.hpp"

namespace ns_Brindle {

void ObjectiveTrigger::onInitialize(const AttributeTable& a_hashAttributes) {
  ObjectiveBase::onInitialize(a_hashAttributes);
  m_strTriggerID.assign(getString(ATTRIBUTE_TRIGGER_ID));
  m_iSubObjectiveCount = getInt(ATTRIBUTE_SUB_OBJECTIVE_COUNT);
  if (m_iSubObjectiveCount == 0) m_iSubObjectiveCount = 1;
  m_iCurrentSubObjectiveCompleted = 0;
}

void ObjectiveTrigger::checkObjectiveCompletion(const EventHash& a_Args) {
  // A met objective counts no more (a nested trigger would otherwise run its sequence again).
  if (m_bIsComplete) return;
  // A table without a trigger id matches no objective.
  if (!a_Args.ContainsKey(GameEventTypeConst::ID_OBJECTIVE_TRIGGER_ID)) return;
  if (!engine::equalsIgnoreCase(a_Args.GetText(GameEventTypeConst::ID_OBJECTIVE_TRIGGER_ID), m_strTriggerID)) return;
  ++m_iCurrentSubObjectiveCompleted;
  if (m_iCurrentSubObjectiveCompleted >= m_iSubObjectiveCount) onComplete();
}

}  // namespace ns_Brindle
