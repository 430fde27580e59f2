#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/AbsComponentHandler.hpp"
#include "core/HandlerSupport.hpp"
#include "core/PoolHandle.hpp"
#include "engine/Ref.hpp"
#include "scripting/ISequence.hpp"
#include "scripting/TaskList.hpp"
#include "scripting/TaskPoolManager.hpp"

namespace ns_Brindle {

class EventHash;

// Runs the level scripts: loads every task list at start, follows the current level's list and
// runs sequences by id (hooks on state and level changes). Ended sequences are retired at the
// start of the next frame, never while the running list is walked. Both lists hold pool handles:
// a run that went back to its pool is never mistaken for a later run of the same object.
class TaskManager : public AbsComponentHandler {
public:
  static inline engine::Ref<TaskManager> s_Instance;

  static constexpr std::string_view TASK_LIST_ASSETS_PATH = "TaskListAssets";
  static constexpr std::string_view TASK_LIST_NAME_COMMON = "COMMON_LIST";
  static constexpr std::string_view TASK_POSTFIX_ON_BEGIN = "_OnBegin";
  static constexpr std::string_view TASK_POSTFIX_ON_END = "_OnEnd";
  static constexpr std::string_view TASK_POSTFIX_ON_LIST_START = "_OnListStart";
  static constexpr std::string_view TASK_POSTFIX_ON_LIST_END = "_OnListEnd";
  static constexpr int RUNNING_LIST_CAPACITY = 10;

  TaskManager() = default;
  // A copy keeps no run-time state.
  TaskManager(const TaskManager& other);
  ~TaskManager() override;

  // Runs a new instance of the sequence: the current list's, else the common list's.
  static void ExecuteSequence(std::string_view a_strSequenceID);
  // Retires the first running sequence with that id (ignoring case).
  static void StopSequence(std::string_view a_strSequenceID);
  // Retires every running sequence.
  static void StopAll();

  void initialize() override;
  void destroy() override;
  int updatePriority() const noexcept override { return -70; }
  void onUpdate() override;

  // Switches the current list, running the old list's "_OnListEnd" and the new one's "_OnListStart".
  void setTaskList(std::string_view a_strLevelName);
  // The list, read from its file first if only its name is known yet.
  const TaskList* readTaskList(const TaskList& a_List);
  void executeSequence(const ScriptableSequence& a_Sequence);
  void stopSequence(ISequence* a_Sequence);

  // Inspection (tests, tools): new lists of the objects.
  std::vector<ISequence*> runningSequences() const { return objectsOf(m_lstRunningSequneces); }
  std::vector<ISequence*> endedStack() const { return objectsOf(m_stackEndedLastFrame); }
  const TaskList* currentTaskList() const noexcept { return m_CurrentTaskList; }
  const TaskList* commonTaskList() const noexcept { return m_CommonTaskList; }
  TaskPoolManager* taskPoolManager() const noexcept { return m_TaskPoolManager.get(); }
  const std::vector<TaskList>& loadedTaskLists() const noexcept { return m_lstLoadedTaskLists; }

  std::vector<TaskList> m_lstLoadedTaskLists;
  // Per list above: its file while the list is not read yet (only its name is), else empty.
  std::vector<std::string> m_lstPendingTaskListFiles;
  const TaskList* m_CurrentTaskList = nullptr;
  const TaskList* m_CommonTaskList = nullptr;
  std::unordered_map<std::string, const TaskList*, TextHash, std::equal_to<>> m_dictLevelTaskList;
  std::unique_ptr<TaskPoolManager> m_TaskPoolManager;
  std::vector<PoolHandle<ISequence>> m_lstRunningSequneces;
  std::vector<PoolHandle<ISequence>> m_stackEndedLastFrame;

private:
  EventSubscriptions m_Subscriptions;
  void onSequenceComplete(const EventHash& a_Args);
  void onLevelChanged(const EventHash& a_Args);
  void onStateExited(const EventHash& a_Args);
  void onStateEntered(const EventHash& a_Args);
  void onGameplayEnded(const EventHash& a_Args);
  void loadTaskLists();
  void executeSequenceByID(std::string_view a_strSequenceID);
  void stopAll();
  static std::vector<ISequence*> objectsOf(const std::vector<PoolHandle<ISequence>>& a_lstHandles);

  // Reused for log lines so that running sequences allocates nothing once warm.
  std::string m_strLogLine;
  // The state whose "_OnBegin" hook ran. Only that state's end runs an "_OnEnd" hook: the first
  // move of the machine (from no state) and states served by a state object of their own
  // (start-up) announce no start, and no list can hold hooks for them.
  std::string m_strStartedState;
};

}  // namespace ns_Brindle
