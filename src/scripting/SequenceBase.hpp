#pragma once
#include <string>
#include <vector>

#include "engine/Reflection.hpp"
#include "scripting/ISequence.hpp"
#include "scripting/ITask.hpp"

namespace ns_Brindle {

// Runs its tasks one after another. A run of instant tasks completes within one call.
class SequenceBase : public engine::Reflected, public ISequence {
public:
  ~SequenceBase() override = default;

  void addTask(ITask* a_Task) override;
  const std::string& getSequenceID() const override { return m_strSequenceID; }
  const std::string& getSequenceType() const override { return m_strSequenceType; }
  void onInitialize(std::string_view a_strSequenceID, std::string_view a_strSequenceType) override;
  void onExecute() override;
  // Announces ON_SEQUENCE_COMPLETE with this sequence under "ID_SEQUENCE_REF".
  void onComplete() override;
  // Clears the task list.
  void onReturnedToPool() override;
  void onRetrievedFromPool() override {}
  virtual void executeTask();
  virtual void onTaskComplete();
  void onUpdate() override;

  const std::vector<ITask*>& tasks() const noexcept { return m_lstTasks; }
  int runningTask() const noexcept { return m_iRunningTask; }
  int totalTasks() const noexcept { return m_iTotalTasks; }

protected:
  SequenceBase();

  std::vector<ITask*> m_lstTasks;
  std::string m_strSequenceType;
  int m_iRunningTask = 0;
  int m_iTotalTasks = 0;
  std::string m_strSequenceID;

private:
  // Instant tasks complete while they start; the loop in executeTask then starts the next one
  // instead of nesting a call per task.
  bool m_bStartingTask = false;
  bool m_bCompletedWhileStarting = false;
};

}  // namespace ns_Brindle
