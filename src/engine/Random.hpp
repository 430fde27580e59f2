#pragma once
// Random numbers. The mapping from raw generator output to ranges is our own, so a seed gives
// the same sequence with every standard library.
// Holds: Random, SeededRandom, ScriptedRandom.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>

namespace engine {

class Random {
public:
  virtual ~Random() = default;
  // Uniform in [min, maxExclusive); min when maxExclusive <= min (nothing is drawn then).
  virtual int rangeInt(int minInclusive, int maxExclusive) = 0;
  // Uniform in [min, max], both ends reachable; the bounds may come in either order.
  virtual float rangeFloat(float minInclusive, float maxInclusive) = 0;
  // Uniform in [0, 1].
  virtual float value01() = 0;
};

class SeededRandom : public Random {
public:
  explicit SeededRandom(std::uint64_t seed = 1) : engine_(seed) {}
  void seed(std::uint64_t value) { engine_.seed(value); }
  std::uint64_t next64() { return engine_(); }
  int rangeInt(int minInclusive, int maxExclusive) override;
  float rangeFloat(float minInclusive, float maxInclusive) override;
  float value01() override;

private:
  std::mt19937_64 engine_;
};

// Queued values first, then the seeded generator. A queued value outside the asked range is
// clamped into it, so a wrong script cannot make the game index out of bounds.
class ScriptedRandom final : public Random {
public:
  explicit ScriptedRandom(std::uint64_t seed = 1) : seeded_(seed) {}
  void seed(std::uint64_t value) { seeded_.seed(value); }
  void queueInt(int value) { ints_.push_back(value); }
  void queueFloat(float value) { floats_.push_back(value); }  // rangeFloat and value01 take these
  std::size_t queuedInts() const noexcept { return ints_.size(); }
  std::size_t queuedFloats() const noexcept { return floats_.size(); }
  void clearQueues() noexcept {
    ints_.clear();
    floats_.clear();
  }
  int rangeInt(int minInclusive, int maxExclusive) override;
  float rangeFloat(float minInclusive, float maxInclusive) override;
  float value01() override;

private:
  SeededRandom seeded_;
  std::deque<int> ints_;
  std::deque<float> floats_;
};

}  // namespace engine
