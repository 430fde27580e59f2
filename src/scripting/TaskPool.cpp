/*
 * Forwards task pooling to an ObjectPool and adds an exact class check for returned tasks.
 */
#include "scripting/TaskPool.hpp"

#include <typeindex>

namespace ns_Brindle {

TaskPool::TaskPool(std::string a_strTaskType, int a_iStartSize) : m_Pool(std::move(a_strTaskType), a_iStartSize) {}

void TaskPool::returnToPool(ITask* a_Task) { m_Pool.returnToPool(a_Task); }

ITask* TaskPool::getTask() { return m_Pool.getObject(); }

// typeid compares the dynamic class, so an object of a derived class is refused. It is also false
// when the task is not Reflected or the pool has no type.
bool TaskPool::isOfPoolType(const ITask& a_Task) const {
  const auto* reflected = dynamic_cast<const engine::Reflected*>(&a_Task);
  return reflected && m_Pool.type() && std::type_index(typeid(*reflected)) == m_Pool.type()->typeIndex();
}

}  // namespace ns_Brindle
