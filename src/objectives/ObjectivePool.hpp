/*
 * Adapts the generic object pool to the objective pool interface, so callers take and return
 * objectives without knowing their class.
 */
#pragma once
#include <string>

#include "core/ObjectPool.hpp"
#include "objectives/IObjectivePool.hpp"
#include "objectives/ObjectiveBase.hpp"

namespace ns_Brindle {

// Objectives of one kind, created by the full type name "ns_Brindle.<Type>".
class ObjectivePool : public IObjectivePool {
public:
  ObjectivePool(std::string a_strObjectiveType, int a_iStartSize);

  void returnToPool(ObjectiveBase* a_Objective) override;
  ObjectiveBase* getObjective() override;
  std::size_t getActiveObjectCount() const override { return m_Pool.activeCount(); }
  std::size_t getPooledObjectCount() const override { return m_Pool.freeCount(); }

  // Ask this before returnToPool, which passes the objective on without comparing its class here.
  bool isOfPoolType(const ObjectiveBase& a_Objective) const;

private:
  ObjectPool<ObjectiveBase> m_Pool;
};

}  // namespace ns_Brindle
