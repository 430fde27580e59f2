/*
 * Hands sequences out and takes them back through an object pool bound to one type name.
 */
#include "scripting/SequencePool.hpp"

#include <typeindex>

namespace ns_Brindle {

SequencePool::SequencePool(std::string a_strSequenceType, int a_iStartSize)
    : m_Pool(std::move(a_strSequenceType), a_iStartSize) {}

void SequencePool::returnToPool(ISequence* a_Sequence) { m_Pool.returnToPool(a_Sequence); }

ISequence* SequencePool::getSequence() { return m_Pool.getObject(); }

// Compares the exact run-time type, so an object of a class derived from the pool's type does not
// match.
bool SequencePool::isOfPoolType(const ISequence& a_Sequence) const {
  const auto* reflected = dynamic_cast<const engine::Reflected*>(&a_Sequence);
  return reflected && m_Pool.type() && std::type_index(typeid(*reflected)) == m_Pool.type()->typeIndex();
}

}  // namespace ns_Brindle
