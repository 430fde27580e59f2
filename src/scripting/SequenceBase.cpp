/*
 * Runs a list of tasks in order and announces the end through the event manager. Tasks are added
 * first, then onInitialize fixes the total, and onExecute starts the first task; each completion
 * callback moves the index on. The sequence holds plain task pointers and does not delete them.
 */
#include "scripting/SequenceBase.hpp"

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"

namespace ns_Brindle {

SequenceBase::SequenceBase() { m_lstTasks.reserve(5); }

void SequenceBase::addTask(ITask* a_Task) {
  if (a_Task) m_lstTasks.push_back(a_Task);
}

// The total is taken from the list as it stands, so a task added after this call is not run.
void SequenceBase::onInitialize(std::string_view a_strSequenceID, std::string_view a_strSequenceType) {
  m_strSequenceID.assign(a_strSequenceID);
  m_strSequenceType.assign(a_strSequenceType);
  m_iRunningTask = 0;
  m_iTotalTasks = static_cast<int>(m_lstTasks.size());
  m_bStartingTask = false;
  m_bCompletedWhileStarting = false;
}

void SequenceBase::onExecute() { executeTask(); }

// With three instant tasks the index goes 0, 1, 2 inside this one loop, and at 3 the sequence
// completes. An empty list completes at once.
void SequenceBase::executeTask() {
  while (true) {
    if (m_iRunningTask >= m_iTotalTasks) {
      onComplete();
      return;
    }
    ITask* task = m_lstTasks[static_cast<std::size_t>(m_iRunningTask)];
    m_bStartingTask = true;
    m_bCompletedWhileStarting = false;
    task->onStartExecution(TaskCallback::Make<&SequenceBase::onTaskComplete>(this));
    m_bStartingTask = false;
    // A waiting task completes later, from its update.
    if (!m_bCompletedWhileStarting) return;
  }
}

// Outside a start, the task finished later, so the loop has already returned and must be entered
// again.
void SequenceBase::onTaskComplete() {
  ++m_iRunningTask;
  if (m_bStartingTask) {
    m_bCompletedWhileStarting = true;  // the loop in executeTask goes on
    return;
  }
  executeTask();
}

void SequenceBase::onUpdate() {
  if (m_iRunningTask < m_iTotalTasks) m_lstTasks[static_cast<std::size_t>(m_iRunningTask)]->onUpdate();
}

void SequenceBase::onComplete() {
  EventHash& args = EventManager::GetEventHashtable();
  args.AddObject(GameEventTypeConst::ID_SEQUENCE_REF, static_cast<ISequence*>(this));
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_SEQUENCE_COMPLETE, args);
}

void SequenceBase::onReturnedToPool() {
  m_lstTasks.clear();
  m_iRunningTask = 0;
  m_iTotalTasks = 0;
}

}  // namespace ns_Brindle
