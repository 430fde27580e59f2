#pragma once
#include <string>

#include "core/ObjectPool.hpp"
#include "scripting/ITask.hpp"
#include "scripting/ITaskPool.hpp"

namespace ns_Brindle {

// Task objects of one kind, created by the full type name "ns_Brindle.<TaskType>".
class TaskPool : public ITaskPool {
public:
  TaskPool(std::string a_strTaskType, int a_iStartSize);

  void returnToPool(ITask* a_Task) override;
  ITask* getTask() override;
  std::size_t getActiveObjectCount() const override { return m_Pool.activeCount(); }
  std::size_t getPooledObjectCount() const override { return m_Pool.freeCount(); }

  // True when the object is of exactly this pool's class (only such objects come back here).
  bool isOfPoolType(const ITask& a_Task) const;

private:
  ObjectPool<ITask> m_Pool;
};

}  // namespace ns_Brindle
