/*
 * Carries a task from initialization through execution to completion, and gives the task kinds
 * null-tolerant access to their attributes. The sequence passes a callback at each start, and
 * onComplete hands control back through it.
 */
#include "scripting/TaskBase.hpp"

namespace ns_Brindle {

// Only the address of the table is kept, so the table must outlive the task's use of it. The
// callback of an earlier run is dropped before the kind's own onInitialize runs.
void TaskBase::onStartInitialization(const AttributeTable& a_hashAttributes) {
  m_hashAttributes = &a_hashAttributes;
  m_strTaskType.assign(a_hashAttributes.getString(KEY_TASK_TYPE));
  m_SequenceCallbackTaskComplete = {};
  onInitialize();
}

void TaskBase::onStartExecution(TaskCallback a_SequenceCallbackTaskComplete) {
  m_SequenceCallbackTaskComplete = a_SequenceCallbackTaskComplete;
  onExecute();
}

void TaskBase::onComplete() {
  // Taken before the call: the sequence advances once per run even if a kind completes twice.
  TaskCallback callback = m_SequenceCallbackTaskComplete;
  // Clearing after the call instead would wipe a new callback if the call led to this same task
  // being started again.
  m_SequenceCallbackTaskComplete = {};
  callback();
}

// With no table the result is an empty view; the other readers likewise fall back to zero, the
// given default or no value.
std::string_view TaskBase::getString(std::string_view a_strKey) const noexcept {
  return m_hashAttributes ? m_hashAttributes->getString(a_strKey) : std::string_view();
}

int TaskBase::getInt(std::string_view a_strKey) const { return m_hashAttributes ? m_hashAttributes->getInt(a_strKey) : 0; }

float TaskBase::getFloat(std::string_view a_strKey) const {
  return m_hashAttributes ? m_hashAttributes->getFloat(a_strKey) : 0.0f;
}

bool TaskBase::getBool(std::string_view a_strKey, bool a_bDefault) const {
  return m_hashAttributes ? m_hashAttributes->getBool(a_strKey, a_bDefault) : a_bDefault;
}

engine::Vec3 TaskBase::getVec3(std::string_view a_strKey, engine::Vec3 a_v3Default, std::string_view a_strReader) const {
  return m_hashAttributes ? m_hashAttributes->getVec3(a_strKey, a_v3Default, a_strReader) : a_v3Default;
}

std::optional<std::vector<std::string>> TaskBase::getStrArr(std::string_view a_strKey, char a_chSeparator) const {
  return m_hashAttributes ? m_hashAttributes->getStrArr(a_strKey, a_chSeparator) : std::nullopt;
}

void TaskBase::reportDataError(std::string_view a_strWhere, std::string_view a_strProblem) const {
  if (m_hashAttributes) {
    m_hashAttributes->reportError(a_strWhere, a_strProblem);
    return;
  }
  // A temporary table without attributes does the reporting, so a task that was never initialized
  // can still report a problem.
  AttributeTable none;
  none.reportError(a_strWhere, a_strProblem);
}

std::string_view TaskBase::owner() const noexcept {
  return m_hashAttributes ? std::string_view(m_hashAttributes->m_strOwner) : std::string_view();
}

}  // namespace ns_Brindle
