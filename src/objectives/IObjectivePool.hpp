/*
 * Declares a pool that hands out single objectives, takes them back, and reports active and pooled
 * counts.
 */
#pragma once
#include <cstddef>

namespace ns_Brindle {

class ObjectiveBase;

class IObjectivePool {
public:
  virtual ~IObjectivePool() = default;
  virtual void returnToPool(ObjectiveBase* a_Objective) = 0;
  virtual ObjectiveBase* getObjective() = 0;
  virtual std::size_t getActiveObjectCount() const = 0;
  virtual std::size_t getPooledObjectCount() const = 0;
};

}  // namespace ns_Brindle
