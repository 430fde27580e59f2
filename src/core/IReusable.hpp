#pragma once
#include <cstdint>

namespace ns_Brindle {

// Every pooled object. Hooks run as the object enters and leaves its pool. The pool
// generation goes up each time the object goes back to its pool, so a PoolHandle taken
// before can tell that its object was recycled.
class IReusable {
public:
  virtual ~IReusable() = default;
  virtual void onReturnedToPool() = 0;
  virtual void onRetrievedFromPool() = 0;

  std::uint32_t poolGeneration() const noexcept { return m_uPoolGeneration; }
  void advancePoolGeneration() noexcept { ++m_uPoolGeneration; }

private:
  std::uint32_t m_uPoolGeneration = 0;
};

}  // namespace ns_Brindle
