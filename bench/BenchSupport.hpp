#pragma once
// Shared set-up for the physics benchmarks: seeded numbers and the rays thrown across a level.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Math.hpp"
#include "engine/Random.hpp"

namespace bench_support {

class Rng {
public:
  explicit Rng(std::uint64_t seed) : random_(seed) {}
  float range(float lo, float hi) { return random_.rangeFloat(lo, hi); }

private:
  engine::SeededRandom random_;
};

// Rays at walking height in random horizontal directions over a 90 x 90 m area.
inline std::vector<engine::Ray> levelRays(int count, std::uint64_t seed) {
  Rng rng(seed);
  std::vector<engine::Ray> out;
  for (int i = 0; i < count; ++i) {
    const float a = rng.range(0, 2 * engine::kPi);
    out.push_back({{rng.range(-45, 45), rng.range(0.2f, 1.8f), rng.range(-45, 45)},
                   {std::cos(a), rng.range(-0.1f, 0.1f), std::sin(a)}});
  }
  return out;
}

}  // namespace bench_support
