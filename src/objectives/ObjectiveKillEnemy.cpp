/*
 * Counts kill triggers through the base class's counter, against a target read at initialization.
 */
#include "objectives/ObjectiveKillEnemy.hpp"

namespace ns_Brindle {

void ObjectiveKillEnemy::onInitialize(const AttributeTable& a_hashAttributes) {
  ObjectiveBase::onInitialize(a_hashAttributes);
  // Needs the base call above, which stores the table this count is read from.
  m_iSubObjectiveCount = subObjectiveCount();
  m_iCurrentSubObjectiveCompleted = 0;
}

void ObjectiveKillEnemy::checkObjectiveCompletion(const EventHash& a_Args) {
  countMatchingTrigger(a_Args, ENEMY_OBJECTIVE_ID, m_iCurrentSubObjectiveCompleted, m_iSubObjectiveCount);
}

}  // namespace ns_Brindle
