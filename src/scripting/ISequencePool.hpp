#pragma once
#include <cstddef>

namespace ns_Brindle {

class ISequence;

class ISequencePool {
public:
  virtual ~ISequencePool() = default;
  virtual void returnToPool(ISequence* a_Sequence) = 0;
  // Null when the pool cannot create its type.
  virtual ISequence* getSequence() = 0;
  virtual std::size_t getActiveObjectCount() const = 0;
  virtual std::size_t getPooledObjectCount() const = 0;
};

}  // namespace ns_Brindle
