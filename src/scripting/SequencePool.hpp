#pragma once
#include <string>

#include "core/ObjectPool.hpp"
#include "scripting/ISequence.hpp"
#include "scripting/ISequencePool.hpp"

namespace ns_Brindle {

// Sequence objects of one kind, created by the full type name "ns_Brindle.<SequenceType>".
class SequencePool : public ISequencePool {
public:
  SequencePool(std::string a_strSequenceType, int a_iStartSize);

  void returnToPool(ISequence* a_Sequence) override;
  ISequence* getSequence() override;
  std::size_t getActiveObjectCount() const override { return m_Pool.activeCount(); }
  std::size_t getPooledObjectCount() const override { return m_Pool.freeCount(); }

  bool isOfPoolType(const ISequence& a_Sequence) const;

private:
  ObjectPool<ISequence> m_Pool;
};

}  // namespace ns_Brindle
