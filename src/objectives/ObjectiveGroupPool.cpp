/*
 * Forwards handing out and taking back to an ObjectPool, and tells whether a group's class is the
 * pool's.
 */
#include "objectives/ObjectiveGroupPool.hpp"

#include <typeindex>

namespace ns_Brindle {

ObjectiveGroupPool::ObjectiveGroupPool(std::string a_strGroupType, int a_iStartSize)
    : m_Pool(std::move(a_strGroupType), a_iStartSize) {}

void ObjectiveGroupPool::returnToPool(ObjectiveGroupBase* a_Group) { m_Pool.returnToPool(a_Group); }

ObjectiveGroupBase* ObjectiveGroupPool::getObjectiveGroup() { return m_Pool.getObject(); }

bool ObjectiveGroupPool::isOfPoolType(const ObjectiveGroupBase& a_Group) const {
  const engine::Reflected& reflected = a_Group;
  // A pool without a type matches no group, and the class must be the same, not merely related.
  return m_Pool.type() && std::type_index(typeid(reflected)) == m_Pool.type()->typeIndex();
}

}  // namespace ns_Brindle
