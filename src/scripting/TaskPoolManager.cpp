/*
 * Hands out ready sequences with their tasks and takes them back, using one pool per type name
 * that is made on first demand. Getting a sequence may create pools, while returning one only
 * looks up those that exist. The pools own the route back: an object is accepted only by the pool
 * of its exact class.
 */
#include "scripting/TaskPoolManager.hpp"

#include <algorithm>
#include <string>

#include "core/TypeNames.hpp"
#include "engine/Reflection.hpp"
#include "scripting/SequenceBase.hpp"

namespace ns_Brindle {

TaskPoolManager::TaskPoolManager() {
  m_dictTasksPools.reserve(20);
  m_dictSequencePools.reserve(20);
}

bool TaskPoolManager::IsTaskType(const engine::TypeRegistry& a_Types, std::string_view a_strTaskType) {
  return IsCreatableAs<ITask>(a_Types, a_strTaskType);
}

bool TaskPoolManager::IsSequenceType(const engine::TypeRegistry& a_Types, std::string_view a_strSequenceType) {
  return IsCreatableAs<ISequence>(a_Types, a_strSequenceType);
}

TaskPool* TaskPoolManager::findTaskPool(std::string_view a_strTaskType) const {
  auto it = m_dictTasksPools.find(a_strTaskType);
  return it == m_dictTasksPools.end() ? nullptr : it->second.get();
}

SequencePool* TaskPoolManager::findSequencePool(std::string_view a_strSequenceType) const {
  auto it = m_dictSequencePools.find(a_strSequenceType);
  return it == m_dictSequencePools.end() ? nullptr : it->second.get();
}

// Finds the pool or makes it on first use; null means that the name cannot be created as a task,
// and the check is repeated on the next call.
TaskPool* TaskPoolManager::taskPool(std::string_view a_strTaskType) {
  if (TaskPool* pool = findTaskPool(a_strTaskType)) return pool;
  // A pool that cannot create its type is never registered.
  if (!IsTaskType(pool_detail::types(), a_strTaskType)) return nullptr;
  auto made = std::make_unique<TaskPool>(FullTypeName(a_strTaskType), POOL_START_SIZE);
  // Taken before made is moved into the map. The pool lives on the heap, so this pointer stays
  // good when the map rehashes.
  TaskPool* pool = made.get();
  // The key is the short name used in the data, while the pool itself was given the full type
  // name.
  m_dictTasksPools.emplace(std::string(a_strTaskType), std::move(made));
  return pool;
}

SequencePool* TaskPoolManager::sequencePool(std::string_view a_strSequenceType) {
  if (SequencePool* pool = findSequencePool(a_strSequenceType)) return pool;
  if (!IsSequenceType(pool_detail::types(), a_strSequenceType)) return nullptr;
  auto made = std::make_unique<SequencePool>(FullTypeName(a_strSequenceType), POOL_START_SIZE);
  SequencePool* pool = made.get();
  m_dictSequencePools.emplace(std::string(a_strSequenceType), std::move(made));
  return pool;
}

ITask* TaskPoolManager::getTaskFromPool(const ScriptableTask& a_Task) {
  TaskPool* pool = taskPool(a_Task.m_strTaskType);
  ITask* task = pool ? pool->getTask() : nullptr;
  // Runs on every handout, so a reused task object gets the attributes of this record in place of
  // those from its last run.
  if (task) task->onStartInitialization(a_Task.m_hashAttributes);
  return task;
}

ISequence* TaskPoolManager::getSequenceFromPool(const ScriptableSequence& a_Sequence) {
  SequencePool* pool = sequencePool(a_Sequence.m_strSequenceType);
  ISequence* sequence = pool ? pool->getSequence() : nullptr;
  if (!sequence) return nullptr;
  // Together with the size test in the loop this limits the tasks from both sides: a negative
  // count gives 0, and a count of 5 with 3 tasks gives 3.
  const std::size_t used = static_cast<std::size_t>(std::max(0, a_Sequence.m_iTaskCount));
  // A task that cannot be made is skipped and the sequence goes on with the others.
  for (std::size_t i = 0; i < used && i < a_Sequence.m_lstTasks.size(); ++i)
    if (ITask* task = getTaskFromPool(a_Sequence.m_lstTasks[i])) sequence->addTask(task);
  // Called after the tasks are added, so the sequence already holds its whole task list when it is
  // initialized.
  sequence->onInitialize(a_Sequence.m_strSequenceID, a_Sequence.m_strSequenceType);
  return sequence;
}

void TaskPoolManager::returnSequenceToPool(ISequence* a_Sequence) {
  if (!a_Sequence) return;
  SequencePool* pool = findSequencePool(a_Sequence->getSequenceType());
  // Only the pool of the object's own class takes it back; otherwise it stays out of use.
  if (!pool || !pool->isOfPoolType(*a_Sequence)) return;
  // The tasks go back first, while the sequence still holds them and before it can be handed out
  // again. A sequence not built on SequenceBase is returned without this step.
  if (auto* base = dynamic_cast<SequenceBase*>(a_Sequence)) {
    for (ITask* task : base->tasks()) {
      TaskPool* taskPool = findTaskPool(task->getTaskType());
      // A task whose reported type has no pool, or a pool of another class, is left out of the
      // pools rather than put into the wrong one.
      if (taskPool && taskPool->isOfPoolType(*task)) taskPool->returnToPool(task);
    }
  }
  a_Sequence->onReturnedToPool();
  pool->returnToPool(a_Sequence);
}

}  // namespace ns_Brindle
