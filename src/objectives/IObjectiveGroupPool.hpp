/*
 * Declares a pool that hands out objective groups, takes them back, and reports how many are
 * active and how many pooled.
 */
#pragma once
#include <cstddef>

namespace ns_Brindle {

class ObjectiveGroupBase;

class IObjectiveGroupPool {
public:
  virtual ~IObjectiveGroupPool() = default;
  virtual void returnToPool(ObjectiveGroupBase* a_Group) = 0;
  virtual ObjectiveGroupBase* getObjectiveGroup() = 0;
  virtual std::size_t getActiveObjectCount() const = 0;
  virtual std::size_t getPooledObjectCount() const = 0;
};

}  // namespace ns_Brindle
