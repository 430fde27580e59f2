#pragma once
// Every live pool, for reports: the soak prints the pools' sizes and fails when one keeps growing.
// A pool enters when it is built and leaves when it is destroyed; nothing else is kept.
#include <cstddef>
#include <string>
#include <vector>

namespace ns_Brindle {

class PoolStats {
public:
  // What the pool holds: "ns_Brindle.SimpleSequence", or the template for clone pools.
  virtual std::string poolName() const = 0;
  // Objects the pool holds, handed out or free.
  virtual std::size_t poolSize() const noexcept = 0;

protected:
  PoolStats();
  ~PoolStats();
  PoolStats(const PoolStats&) = delete;
  PoolStats& operator=(const PoolStats&) = delete;
};

class PoolRegistry {
public:
  // The live pools, in the order they were built.
  static const std::vector<const PoolStats*>& live() noexcept;

private:
  friend class PoolStats;
  static std::vector<const PoolStats*>& pools() noexcept;
};

}  // namespace ns_Brindle
