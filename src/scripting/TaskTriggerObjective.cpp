/*
 * Reads the trigger ID when initialized, hands it to ObjectiveManager when executed, and completes
 * in the same call.
 */
#include "scripting/TaskTriggerObjective.hpp"

#include "objectives/ObjectiveManager.hpp"

namespace ns_Brindle {

void TaskTriggerObjective::onInitialize() { m_strTriggerID = getString(KEY_TRIGGER_ID); }

void TaskTriggerObjective::onExecute() {
  ObjectiveManager::TriggerObjective(m_strTriggerID);
  onComplete();
}

}  // namespace ns_Brindle
