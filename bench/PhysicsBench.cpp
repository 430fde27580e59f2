// Collision world costs at level scale: 1,000 bodies (boxes, spheres, capsules) over 100 x 100 m,
// of which 50 are trigger volumes and 100 move every frame.
#include <benchmark/benchmark.h>

#include "BenchSupport.hpp"

#include <cstdint>
#include <vector>

#include "engine/CollisionWorld.hpp"

namespace {

using namespace engine;

// The floor counts as one of these, so the loop below adds 999.
constexpr int kBodies = 1000;
constexpr int kTriggers = 50;
constexpr int kMovers = 100;

using bench_support::Rng;

// One level shared by the benchmarks below. movers and moverHome are parallel: moverHome[m] is the
// position movers[m] was created at.
struct Level {
  CollisionWorld world;
  std::vector<BodyId> movers;
  std::vector<Vec3> moverHome;

  Level() {
    // The fixed seed gives the same level each run. Draws are consumed in order, so an extra one
    // changes every body after it.
    Rng rng(7);
    BodyDesc floor;
    floor.shape = CollisionShape::box({50, 0.5f, 50});
    floor.pose.position = {0, -0.5f, 0};
    world.add(floor);
    for (int i = 1; i < kBodies; ++i) {
      BodyDesc d;
      const int kind = i % 3;
      if (kind == 0) d.shape = CollisionShape::box({rng.range(0.2f, 2), rng.range(0.5f, 2), rng.range(0.2f, 2)});
      if (kind == 1) d.shape = CollisionShape::sphere(rng.range(0.2f, 1));
      if (kind == 2) d.shape = CollisionShape::capsule(0.3f, 1.8f, {0, 0.9f, 0});
      d.pose.position = {rng.range(-48, 48), rng.range(0, 2), rng.range(-48, 48)};
      d.pose.rotation = angleAxis(rng.range(0, 360), Vec3::up());
      d.layer = i % 8;
      // The index decides the role: 1 to 50 are triggers, 51 to 150 movers, and 151 to 999
      // neither.
      d.trigger = i <= kTriggers;
      // Replaces the shape chosen by kind, so every trigger is a box.
      if (d.trigger) d.shape = CollisionShape::box({rng.range(1, 4), 2, rng.range(1, 4)});
      d.movable = !d.trigger && i <= kTriggers + kMovers;
      const BodyId id = world.add(d);
      if (d.movable) {
        movers.push_back(id);
        moverHome.push_back(d.pose.position);
      }
    }
  }
};

// Built on first use, before the caller's timed loop. Changes persist between benchmarks: movers
// stay where the last run left them.
Level& level() {
  static Level l;
  return l;
}


void BM_Raycast1000Bodies(benchmark::State& state) {
  Level& l = level();
  const auto list = bench_support::levelRays(1024, 11);
  // Argument 0 stands for unlimited reach, not a zero-length ray.
  const float reach = state.range(0) == 0 ? CollisionWorld::kUnlimited : static_cast<float>(state.range(0));
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const auto hit = l.world.raycast(list[i++ & 1023], reach, 0xffffffffu, false);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_ratio"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
// Reach 15 m (gunshot), 100 m (shooter), unlimited (stealth turret).
BENCHMARK(BM_Raycast1000Bodies)->Arg(15)->Arg(100)->Arg(0);

// Puts each mover on a 2 m circle around its home, one index step out of phase with the next. For
// frame 1 and m = 0, t is 0.05 and the offset about (0.1, 0, 2.0). Positions are computed from
// home, not from the last pose, so they never drift. A full circle takes about 126 frames.
void moveMovers(Level& l, int frame) {
  for (std::size_t m = 0; m < l.movers.size(); ++m) {
    const float t = static_cast<float>(frame + static_cast<int>(m)) * 0.05f;
    const Vec3 p = l.moverHome[m] + Vec3{2 * std::sin(t), 0, 2 * std::cos(t)};
    l.world.setPose(l.movers[m], {p, {}, Vec3::one()});
  }
}

// A frame's worth of pose updates alone: 100 bodies.
void BM_SetPose100Movers(benchmark::State& state) {
  Level& l = level();
  int frame = 0;
  for (auto _ : state) moveMovers(l, ++frame);
}
BENCHMARK(BM_SetPose100Movers);

void BM_TriggerOverlaps1000Bodies(benchmark::State& state) {
  Level& l = level();
  std::vector<TriggerPair> pairs;
  pairs.reserve(256);
  // Read once before the loop, so both variants run the same code apart from the moves.
  const bool move = state.range(0) != 0;
  int frame = 0;
  std::size_t total = 0;
  for (auto _ : state) {
    if (move) moveMovers(l, ++frame);
    l.world.computeTriggerOverlaps(pairs);
    total += pairs.size();
    benchmark::DoNotOptimize(pairs.data());
  }
  state.counters["pairs"] = benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
}
// 0: overlaps only; 1: 100 bodies moved first (a frame's worth of setPose calls included).
BENCHMARK(BM_TriggerOverlaps1000Bodies)->Arg(0)->Arg(1);

void BM_MoveCharacter1000Bodies(benchmark::State& state) {
  Level& l = level();
  BodyDesc d;
  d.shape = CollisionShape::capsule(0.3f, 1.8f, {0, 0.9f, 0});
  d.pose.position = {0, 0.05f, 0};
  d.movable = true;
  const BodyId player = l.world.add(d);
  int frame = 0;
  for (auto _ : state) {
    const float a = static_cast<float>(++frame) * 0.01f;
    // The heading turns 0.01 radians a frame, so an unobstructed walk is a circle of about 5 m
    // radius. The downward part, about 0.15 m, exceeds the 0.05 m starting gap, so the capsule is
    // pressed onto the floor from the first step.
    const Vec3 step{std::cos(a) * 0.05f, -9.81f / 64, std::sin(a) * 0.05f};
    benchmark::DoNotOptimize(l.world.moveCharacter(player, step));
  }
  // The level outlives this function, which the library may call several times. Without the
  // removal, each call would leave another capsule in the shared world.
  l.world.remove(player);
}
BENCHMARK(BM_MoveCharacter1000Bodies);

}  // namespace
