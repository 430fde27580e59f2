/*
 * Forwards pooling to a generic object pool and tells by exact class whether an objective belongs
 * to it.
 */
#include "objectives/ObjectivePool.hpp"

#include <typeindex>

namespace ns_Brindle {

ObjectivePool::ObjectivePool(std::string a_strObjectiveType, int a_iStartSize)
    : m_Pool(std::move(a_strObjectiveType), a_iStartSize) {}

void ObjectivePool::returnToPool(ObjectiveBase* a_Objective) { m_Pool.returnToPool(a_Objective); }

ObjectiveBase* ObjectivePool::getObjective() { return m_Pool.getObject(); }

bool ObjectivePool::isOfPoolType(const ObjectiveBase& a_Objective) const {
  const engine::Reflected& reflected = a_Objective;
  // A subclass of the pooled type does not match, and an unresolved pool type matches nothing.
  return m_Pool.type() && std::type_index(typeid(reflected)) == m_Pool.type()->typeIndex();
}

}  // namespace ns_Brindle
