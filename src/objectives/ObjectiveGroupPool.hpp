/*
 * Wraps an ObjectPool of groups behind the pool interface, so that callers need not know the
 * concrete group class.
 */
#pragma once
#include <string>

#include "core/ObjectPool.hpp"
#include "objectives/IObjectiveGroupPool.hpp"
#include "objectives/ObjectiveGroupBase.hpp"

namespace ns_Brindle {

// Objective groups of one kind, created by the full type name "ns_Brindle.<Type>".
class ObjectiveGroupPool : public IObjectiveGroupPool {
public:
  ObjectiveGroupPool(std::string a_strGroupType, int a_iStartSize);

  void returnToPool(ObjectiveGroupBase* a_Group) override;
  ObjectiveGroupBase* getObjectiveGroup() override;
  std::size_t getActiveObjectCount() const override { return m_Pool.activeCount(); }
  std::size_t getPooledObjectCount() const override { return m_Pool.freeCount(); }

  // Compares classes only: true does not tell that this very pool handed the group out.
  bool isOfPoolType(const ObjectiveGroupBase& a_Group) const;

private:
  ObjectPool<ObjectiveGroupBase> m_Pool;
};

}  // namespace ns_Brindle
