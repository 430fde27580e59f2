#include "core/PoolRegistry.hpp"

#include <algorithm>

namespace ns_Brindle {

std::vector<const PoolStats*>& PoolRegistry::pools() noexcept {
  static std::vector<const PoolStats*> list;
  return list;
}

const std::vector<const PoolStats*>& PoolRegistry::live() noexcept { return pools(); }

PoolStats::PoolStats() { PoolRegistry::pools().push_back(this); }

PoolStats::~PoolStats() {
  auto& list = PoolRegistry::pools();
  // Pools usually go in reverse order of creation: search from the back.
  auto it = std::find(list.rbegin(), list.rend(), this);
  if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace ns_Brindle
