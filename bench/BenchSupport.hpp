#pragma once
// Shared set-up for the benchmarks: seeded numbers, the rays thrown across a level, the shipped
// game played into Level1, and the whole-process allocation count (bench/BenchSupport.cpp replaces
// every form of operator new and interposes malloc/calloc/realloc, so allocations inside the C
// libraries count too).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.hpp"
#include "engine/Random.hpp"

namespace engine {
class World;
}

namespace bench_support {

// Heap allocations made by the whole process so far (operator new in every form, malloc,
// calloc and realloc). Declared weak elsewhere too; both declarations name this definition.
std::size_t allocationCount() noexcept;

// Allocations made since construction, per item of work.
class AllocationMeter {
public:
  AllocationMeter() noexcept : start_(allocationCount()) {}
  void restart() noexcept { start_ = allocationCount(); }
  std::size_t count() const noexcept { return allocationCount() - start_; }
  double per(std::int64_t items) const noexcept {
    return items > 0 ? static_cast<double>(count()) / static_cast<double>(items) : 0.0;
  }

private:
  std::size_t start_;
};

class Rng {
public:
  explicit Rng(std::uint64_t seed) : random_(seed) {}
  float range(float lo, float hi) { return random_.rangeFloat(lo, hi); }

private:
  engine::SeededRandom random_;
};

// Rays at walking height in random horizontal directions over a square area of `half` metres
// either side of the origin (90 x 90 m by default).
inline std::vector<engine::Ray> levelRays(int count, std::uint64_t seed, float half = 45) {
  Rng rng(seed);
  std::vector<engine::Ray> out;
  for (int i = 0; i < count; ++i) {
    const float a = rng.range(0, 2 * engine::kPi);
    out.push_back({{rng.range(-half, half), rng.range(0.2f, 1.8f), rng.range(-half, half)},
                   {std::cos(a), rng.range(-0.1f, 0.1f), std::sin(a)}});
  }
  return out;
}

// The shipped data with a quiet log: started, the headset on, a new game chosen at Home, and
// played until Level1's first sub-level (Level1_100) is the state.
std::unique_ptr<engine::World> newGameInLevel1(float frame);

// The audio system keeps a bounded history of the last plays; until it is full (and each entry's
// text has grown once) recording a play allocates. Fill it before measuring.
void warmAudioHistory();

}  // namespace bench_support
