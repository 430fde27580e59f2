// Physics and navigation through the component layer: 1,000 colliders on scene objects over
// 100 x 100 m (50 trigger volumes, 100 kinematic movers), rays with the lazy transform sync,
// the trigger step with its callbacks, and agents walking a level-sized mesh.
#include <benchmark/benchmark.h>

#include "BenchScenes.hpp"
#include "BenchSupport.hpp"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/EngineTypes.hpp"
#include "engine/Navigation.hpp"
#include "engine/Physics.hpp"
#include "engine/Reflection.hpp"
#include "engine/World.hpp"

namespace {

using namespace engine;

constexpr int kColliders = 1000;
constexpr int kTriggers = 50;
constexpr int kMovers = 100;
constexpr float kFrame = 1.0f / 64.0f;

using bench_support::Rng;

struct Counter : Component {
  std::uint64_t events = 0;
  void onTriggerEnter(Collider&) override { ++events; }
  void onTriggerExit(Collider&) override { ++events; }
};

struct Level {
  World world;
  PhysicsWorld& physics;
  std::vector<SceneObject*> movers;
  std::vector<Vec3> home;
  Counter* counter = nullptr;

  Level() : physics(world.service<PhysicsWorld>()) {
    registerEngineTypes(TypeRegistry::global());
    Rng rng(7);
    SceneObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({100, 1, 100});
    SceneObject& volumes = world.createObject("Volumes");
    counter = &volumes.addComponent<Counter>();
    for (int i = 1; i < kColliders; ++i) {
      const bool trigger = i <= kTriggers;
      const bool mover = !trigger && i <= kTriggers + kMovers;
      SceneObject& o = world.createObject("Body");
      o.setLayer(i % 8);
      o.transform().setPosition({rng.range(-48, 48), rng.range(0, 2), rng.range(-48, 48)});
      o.transform().setRotation(angleAxis(rng.range(0, 360), Vec3::up()));
      if (trigger) {
        auto& c = o.addComponent<BoxCollider>();
        c.setSize({rng.range(2, 8), 4, rng.range(2, 8)});
        c.setTrigger(true);
        o.addComponent<Counter>();
        continue;
      }
      bench_scenes::addSolidShape(o, i % 3, 4, rng);
      if (mover) bench_scenes::addKinematicMover(o, movers, home);
    }
    physics.syncTransforms();
  }

  void moveMovers(int frame) {
    for (std::size_t m = 0; m < movers.size(); ++m) {
      const float t = static_cast<float>(frame + static_cast<int>(m)) * 0.05f;
      movers[m]->transform().setPosition(home[m] + Vec3{2 * std::sin(t), 0, 2 * std::cos(t)});
    }
  }
};

Level& level() {
  static Level l;
  return l;
}


// Arg 0: transforms unchanged between rays (the sync is a no-op). Arg 1: one transform touched
// before every ray, so each ray first re-syncs all 1,000 colliders (the worst case of the lazy sync).
void BM_ComponentRaycast1000(benchmark::State& state) {
  Level& l = level();
  const auto list = bench_support::levelRays(1024, 11);
  const bool touch = state.range(0) != 0;
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    if (touch) l.world.touchTransforms();
    const auto hit = l.physics.raycast(list[i++ & 1023], 100, kAllLayers);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_ratio"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ComponentRaycast1000)->Arg(0)->Arg(1);

// One physics phase: 100 movers moved by their transforms, the sync, the overlap pairs, the
// frame-to-frame diff and the callbacks.
void BM_ComponentTriggerStep1000(benchmark::State& state) {
  Level& l = level();
  int frame = 0;
  const std::uint64_t before = l.counter->events;
  for (auto _ : state) {
    l.moveMovers(++frame);
    l.physics.step(Phase::Physics);
  }
  state.counters["pairs"] = static_cast<double>(l.physics.triggerPairCount());
  benchmark::DoNotOptimize(before);
}
BENCHMARK(BM_ComponentTriggerStep1000)->Unit(benchmark::kMicrosecond);

// 50 agents on a 100 x 100 m floor with 200 obstacles; each gets a new destination every
// Arg frames (1: a path per agent every frame; 64: once a second).
struct NavLevel {
  World world;
  std::vector<NavAgent*> agents;
  int frame = 0;

  NavLevel() {
    registerEngineTypes(TypeRegistry::global());
    Rng rng(3);
    bench_scenes::addObstacleFloor(world, rng);
    for (int i = 0; i < 50; ++i) {
      SceneObject& o = world.createObject("Agent");
      auto& a = o.addComponent<NavAgent>();
      a.setSpeed(1);
      if (!a.warp({rng.range(-40, 40), 0, rng.range(-40, 40)})) a.warp({-48, 0, -48});
      agents.push_back(&a);
    }
  }
};

void BM_NavAgents50Step(benchmark::State& state) {
  static NavLevel l;
  Rng rng(5);
  const int period = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (l.frame++ % period == 0)
      for (NavAgent* a : l.agents) a->setDestination({rng.range(-45, 45), 0, rng.range(-45, 45)});
    l.world.step(kFrame);
  }
}
BENCHMARK(BM_NavAgents50Step)->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
