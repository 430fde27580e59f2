#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "scripting/SequencePool.hpp"
#include "scripting/TaskList.hpp"
#include "scripting/TaskPool.hpp"

namespace engine {
class TypeRegistry;
}

namespace ns_Brindle {

// The task manager's pools, one per sequence type and one per task type, made on first use.
class TaskPoolManager {
public:
  static constexpr int POOL_START_SIZE = 10;

  TaskPoolManager();

  // A sequence built from the record with its tasks, initialized; null when its type cannot
  // be pooled (the error was reported at load).
  ISequence* getSequenceFromPool(const ScriptableSequence& a_Sequence);
  // A task initialized with the record's table; null when its type cannot be pooled.
  ITask* getTaskFromPool(const ScriptableTask& a_Task);
  // Returns each task to the pool of its reported type (only if it is that pool's class),
  // then the sequence.
  void returnSequenceToPool(ISequence* a_Sequence);

  // Null when none has been made yet.
  TaskPool* findTaskPool(std::string_view a_strTaskType) const;
  SequencePool* findSequencePool(std::string_view a_strSequenceType) const;

  // Whether "ns_Brindle.<name>" is a registered class that pools can create as a task / sequence.
  static bool IsTaskType(const engine::TypeRegistry& a_Types, std::string_view a_strTaskType);
  static bool IsSequenceType(const engine::TypeRegistry& a_Types, std::string_view a_strSequenceType);

  std::unordered_map<std::string, std::unique_ptr<TaskPool>, TextHash, std::equal_to<>> m_dictTasksPools;
  std::unordered_map<std::string, std::unique_ptr<SequencePool>, TextHash, std::equal_to<>> m_dictSequencePools;

private:
  TaskPool* taskPool(std::string_view a_strTaskType);
  SequencePool* sequencePool(std::string_view a_strSequenceType);
};

}  // namespace ns_Brindle
