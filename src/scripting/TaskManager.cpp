/*
 * Keeps the level scripts running: events and static calls ask for a sequence by id, the id is
 * looked up in the current list and then in the common one, and a pooled sequence object is
 * started and updated each frame. Stopping is done in two steps: a stop only pushes a handle onto
 * the ended stack, and the next onUpdate takes it off the running list and returns the object to
 * its pool. State and level changes build hook ids from a name and a postfix and send them down
 * the same path. Only the instance registered in s_Instance subscribes, loads lists and updates.
 */
#include "scripting/TaskManager.hpp"

#include <algorithm>

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"
#include "core/LazyDataLists.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

// Only the base part is copied. Lists, pools, running sequences and subscriptions start at their
// defaults, so the copy needs its own initialize.
TaskManager::TaskManager(const TaskManager& other) : AbsComponentHandler(other) {}

TaskManager::~TaskManager() = default;

void TaskManager::initialize() {
  // An instance that fails to claim the slot stops here with no pool manager, and executeSequence
  // and onUpdate then return early for it.
  if (!claimInstance(s_Instance, this)) return;
  m_Subscriptions.subscribe<&TaskManager::onSequenceComplete>(GAME_EVENT_TYPE::ON_SEQUENCE_COMPLETE, this);
  m_Subscriptions.subscribe<&TaskManager::onLevelChanged>(GAME_EVENT_TYPE::ON_LEVEL_CHANGED, this);
  m_Subscriptions.subscribe<&TaskManager::onStateExited>(GAME_EVENT_TYPE::ON_GAME_STATE_ENDED, this);
  m_Subscriptions.subscribe<&TaskManager::onStateEntered>(GAME_EVENT_TYPE::ON_GAME_STATE_STARTED, this);
  m_Subscriptions.subscribe<&TaskManager::onGameplayEnded>(GAME_EVENT_TYPE::ON_GAMEPLAY_ENDED, this);
  m_TaskPoolManager = std::make_unique<TaskPoolManager>();
  m_lstRunningSequneces.clear();
  m_lstRunningSequneces.reserve(RUNNING_LIST_CAPACITY);
  m_stackEndedLastFrame.clear();
  m_stackEndedLastFrame.reserve(RUNNING_LIST_CAPACITY);
  m_strLogLine.reserve(160);
  loadTaskLists();
}

void TaskManager::destroy() {
  // Only the holder of the slot has subscriptions to remove; other instances never made them.
  if (!releaseInstance(s_Instance, this)) return;
  m_Subscriptions.unsubscribeAll();
}

void TaskManager::loadTaskLists() {
  // Each file's list name is read now, the list itself when first needed: the common list here,
  // a level's when the level is set. A file whose name needs the whole read is read now.
  readListNames(world(), TASK_LIST_ASSETS_PATH, m_lstLoadedTaskLists, m_lstPendingTaskListFiles);
  // The map stores pointers into m_lstLoadedTaskLists, so it can be filled only after that vector
  // has reached its full size.
  m_dictLevelTaskList.clear();
  m_dictLevelTaskList.reserve(m_lstLoadedTaskLists.size());
  m_CommonTaskList = nullptr;
  m_CurrentTaskList = nullptr;
  for (const TaskList& list : m_lstLoadedTaskLists) {
    // emplace leaves an existing entry alone, so a later list with the same name is reported and
    // cannot be reached by name.
    auto [it, added] = m_dictLevelTaskList.emplace(list.m_strName, &list);
    if (!added) {
      world().logError("TaskManager::initialize:: task list name '" + list.m_strName + "' of " + list.m_strAssetFile +
                       " is already used by " + it->second->m_strAssetFile + "; the first one is kept");
      continue;
    }
    if (engine::equalsIgnoreCase(list.m_strName, TASK_LIST_NAME_COMMON)) m_CommonTaskList = &list;
  }
  if (m_CommonTaskList) m_CommonTaskList = readTaskList(*m_CommonTaskList);
}

const TaskList* TaskManager::readTaskList(const TaskList& a_List) {
  return readPendingList(world(), a_List, m_lstLoadedTaskLists, m_lstPendingTaskListFiles);
}

// ---- static operations -------------------------------------------------------

void TaskManager::ExecuteSequence(std::string_view a_strSequenceID) {
  TaskManager* manager = s_Instance.get();
  if (!manager) {
    logInfo("<color=BLUE>TaskManager::ExecuteSequence:: Executing sequence with ID : '" + std::string(a_strSequenceID) +
            "'</color>");
    logError("TaskManager::ExecuteSequence:: no task manager is registered; the sequence does not run");
    return;
  }
  manager->executeSequenceByID(a_strSequenceID);
}

void TaskManager::StopSequence(std::string_view a_strSequenceID) {
  TaskManager* manager = s_Instance.get();
  if (!manager) {
    logError("TaskManager::StopSequence:: no task manager is registered");
    return;
  }
  // Stale handles give null and are passed over. The stop pushes onto the other vector, so this
  // walk over the running list stays valid.
  for (const PoolHandle<ISequence>& running : manager->m_lstRunningSequneces)
    if (ISequence* sequence = running.get(); sequence && engine::equalsIgnoreCase(sequence->getSequenceID(), a_strSequenceID)) {
      manager->stopSequence(sequence);
      return;
    }
}

void TaskManager::StopAll() {
  TaskManager* manager = s_Instance.get();
  if (!manager) {
    logError("TaskManager::StopAll:: no task manager is registered");
    return;
  }
  manager->stopAll();
}

// ---- instance ------------------------------------------------------------------

void TaskManager::executeSequenceByID(std::string_view a_strSequenceID) {
  // Goes through the reused member string, so once its buffer is large enough this line needs no
  // allocation of its own.
  m_strLogLine.assign("<color=BLUE>TaskManager::ExecuteSequence:: Executing sequence with ID : '");
  m_strLogLine.append(a_strSequenceID).append("'</color>");
  logInfo(m_strLogLine);
  // An empty id is logged and then ignored, without the "Failed to find" line.
  if (a_strSequenceID.empty()) return;
  // The current list is asked first, so a level can replace a common sequence by defining one with
  // the same id.
  const ScriptableSequence* sequence = m_CurrentTaskList ? m_CurrentTaskList->find(a_strSequenceID) : nullptr;
  // No common list holds nothing.
  if (!sequence && m_CommonTaskList) sequence = m_CommonTaskList->find(a_strSequenceID);
  if (!sequence) {
    m_strLogLine.assign("<color=ORANGE>TaskManager::ExecuteSequence::</color> Failed to find a sequence with ID: '");
    m_strLogLine.append(a_strSequenceID).append("' in task list");
    logInfo(m_strLogLine);
    return;
  }
  executeSequence(*sequence);
}

void TaskManager::executeSequence(const ScriptableSequence& a_Sequence) {
  if (!m_TaskPoolManager) return;
  ISequence* sequence = m_TaskPoolManager->getSequenceFromPool(a_Sequence);
  if (!sequence) {
    world().logError("TaskManager::executeSequence:: sequence '" + a_Sequence.m_strSequenceID + "' of type '" +
                     a_Sequence.m_strSequenceType + "' cannot be made; it does not run");
    return;
  }
  // Listed before it is started, so the sequence can already be found by StopSequence while
  // onExecute runs, and any sequence it starts from there comes after it in the update order.
  m_lstRunningSequneces.push_back(sequence);
  sequence->onExecute();
}

void TaskManager::stopSequence(ISequence* a_Sequence) {
  if (a_Sequence) m_stackEndedLastFrame.push_back(a_Sequence);
}

void TaskManager::stopAll() {
  // Marks only what is running at this moment. A sequence started after this call but before the
  // next update is not on the stack and keeps running; the "_OnEnd" hook in onStateExited relies
  // on that.
  for (const PoolHandle<ISequence>& sequence : m_lstRunningSequneces) m_stackEndedLastFrame.push_back(sequence);
}

std::vector<ISequence*> TaskManager::objectsOf(const std::vector<PoolHandle<ISequence>>& a_lstHandles) {
  std::vector<ISequence*> objects;
  objects.reserve(a_lstHandles.size());
  // Stale handles are kept as null, so the result has the same length as the input and callers
  // have to check each pointer.
  for (const PoolHandle<ISequence>& handle : a_lstHandles) objects.push_back(handle.get());
  return objects;
}

void TaskManager::setTaskList(std::string_view a_strLevelName) {
  // Asking for the list that is already current does nothing, so its start and end hooks do not
  // run again.
  if (m_CurrentTaskList && engine::equalsIgnoreCase(m_CurrentTaskList->m_strName, a_strLevelName)) return;
  // Has to run while m_CurrentTaskList still points to the old list, because the id is looked up
  // there first. A list named "Harbour" runs "Harbour_OnListEnd".
  if (m_CurrentTaskList) ExecuteSequence(m_CurrentTaskList->m_strName + std::string(TASK_POSTFIX_ON_LIST_END));
  auto it = m_dictLevelTaskList.find(a_strLevelName);
  if (it != m_dictLevelTaskList.end()) {
    m_CurrentTaskList = readTaskList(*it->second);
    logInfo("<color=BLUE>TaskManager::setTaskList:: Setting task list '" + std::string(a_strLevelName) + "'</color>");
  } else {
    m_CurrentTaskList = nullptr;
    logInfo("<color=ORANGE>TaskManager::setTaskList:: Task list for level type '" + std::string(a_strLevelName) +
            "' does not exist</color>");
  }
  if (m_CurrentTaskList) ExecuteSequence(m_CurrentTaskList->m_strName + std::string(TASK_POSTFIX_ON_LIST_START));
}

// Retires first, then updates, so a sequence stopped since the last frame gets no further update.
// The update loop goes by index and rereads the size because onUpdate of a sequence may start
// another one, and the push could invalidate iterators.
void TaskManager::onUpdate() {
  if (!holdsInstance(s_Instance, this) || !m_TaskPoolManager) return;
  while (!m_stackEndedLastFrame.empty()) {
    // Copied rather than referenced, since pop_back destroys the element on the next line. The
    // last sequence pushed is retired first.
    const PoolHandle<ISequence> sequence = m_stackEndedLastFrame.back();
    m_stackEndedLastFrame.pop_back();
    auto it = std::find(m_lstRunningSequneces.begin(), m_lstRunningSequneces.end(), sequence);
    if (!sequence || it == m_lstRunningSequneces.end()) continue;  // pushed twice: already retired
    m_lstRunningSequneces.erase(it);
    m_TaskPoolManager->returnSequenceToPool(sequence.get());
  }
  // Sequences started during this pass are updated in it too.
  for (std::size_t i = 0; i < m_lstRunningSequneces.size(); ++i)
    if (ISequence* sequence = m_lstRunningSequneces[i].get()) sequence->onUpdate();
}

// ---- events ----------------------------------------------------------------------

void TaskManager::onSequenceComplete(const EventHash& a_Args) {
  // stopSequence ignores null, so an event without a usable sequence reference has no effect.
  stopSequence(a_Args.GetObject<ISequence>(GameEventTypeConst::ID_SEQUENCE_REF));
}

void TaskManager::onLevelChanged(const EventHash& a_Args) {
  // Passes an owned copy, so the name does not depend on the event's text while setTaskList runs
  // the hooks.
  setTaskList(std::string(a_Args.GetText(GameEventTypeConst::ID_NEW_LEVEL)));
}

void TaskManager::onStateExited(const EventHash& a_Args) {
  const std::string_view state = a_Args.GetText(GameEventTypeConst::ID_OLD_GAME_STATE);
  // Comes before the hook below; the other way round, the "_OnEnd" sequence would be marked as
  // ended along with the rest.
  stopAll();
  if (m_strStartedState.empty() || !engine::equalsIgnoreCase(state, m_strStartedState)) return;
  // Cleared so that a second end event for the same state runs no hook. The id is built from the
  // event's text, not from this member, so clearing it first does no harm.
  m_strStartedState.clear();
  std::string id(state);
  id.append(TASK_POSTFIX_ON_END);
  ExecuteSequence(id);
}

void TaskManager::onStateEntered(const EventHash& a_Args) {
  // Recorded whether or not a list holds the "_OnBegin" sequence, so the "_OnEnd" hook is still
  // tried for a state that has no start hook. A state "Lobby" gives "Lobby_OnBegin" here and
  // "Lobby_OnEnd" on exit.
  m_strStartedState.assign(a_Args.GetText(GameEventTypeConst::ID_NEW_GAME_STATE));
  std::string id(m_strStartedState);
  id.append(TASK_POSTFIX_ON_BEGIN);
  ExecuteSequence(id);
}

void TaskManager::onGameplayEnded(const EventHash&) { stopAll(); }

}  // namespace ns_Brindle
