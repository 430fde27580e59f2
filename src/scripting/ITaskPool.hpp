#pragma once
#include <cstddef>

namespace ns_Brindle {

class ITask;

class ITaskPool {
public:
  virtual ~ITaskPool() = default;
  virtual void returnToPool(ITask* a_Task) = 0;
  // Null when the pool cannot create its type.
  virtual ITask* getTask() = 0;
  virtual std::size_t getActiveObjectCount() const = 0;
  virtual std::size_t getPooledObjectCount() const = 0;
};

}  // namespace ns_Brindle
