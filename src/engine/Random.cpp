#include "engine/Random.hpp"

#include <cmath>

namespace engine {

namespace {

float lerpInclusive(float a, float b, float t) {
  if (t >= 1.0f) return b;
  // In double the result is exact enough that rounding to float stays within [a, b].
  return static_cast<float>(double(a) + (double(b) - double(a)) * double(t));
}

}  // namespace

int SeededRandom::rangeInt(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - std::int64_t(minInclusive));
  // Rejection keeps every value equally likely: drop the top partial block of 2^64.
  const std::uint64_t limit = std::uint64_t(0) - (std::uint64_t(0) - span) % span;  // multiple of span, mod 2^64
  std::uint64_t r = engine_();
  while (limit != 0 && r >= limit) r = engine_();
  return int(std::int64_t(minInclusive) + std::int64_t(r % span));
}

float SeededRandom::value01() {
  // 24 bits: every result is an exact float, 0 and 1 included.
  return float(engine_() >> 40) / float((1u << 24) - 1);
}

float SeededRandom::rangeFloat(float minInclusive, float maxInclusive) {
  return lerpInclusive(minInclusive, maxInclusive, value01());
}

int ScriptedRandom::rangeInt(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  if (ints_.empty()) return seeded_.rangeInt(minInclusive, maxExclusive);
  int v = ints_.front();
  ints_.pop_front();
  return v < minInclusive ? minInclusive : (v >= maxExclusive ? maxExclusive - 1 : v);
}

float ScriptedRandom::rangeFloat(float minInclusive, float maxInclusive) {
  if (floats_.empty()) return seeded_.rangeFloat(minInclusive, maxInclusive);
  float v = floats_.front();
  floats_.pop_front();
  float lo = std::fmin(minInclusive, maxInclusive), hi = std::fmax(minInclusive, maxInclusive);
  return v < lo ? lo : (v > hi ? hi : v);
}

float ScriptedRandom::value01() {
  if (floats_.empty()) return seeded_.value01();
  float v = floats_.front();
  floats_.pop_front();
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace engine
