// Physics queries through the component layer as the level grows: nearest-hit rays of 15 m over a
// 100 x 100 m level with 10 to 10,000 colliders, a ray right after one collider moved, and the
// trigger step at constant density (the level grows with the count) with a tenth of the
// colliders moving, and sight rays through a crowd piled around one point. Figures: ray.ns.N,
// ray_cached.ns.N, ray_after_move.ns.N, trigger.us.N, crowd_ray.ns.
#include <benchmark/benchmark.h>

#include "BenchScenes.hpp"
#include "BenchSupport.hpp"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/EngineTypes.hpp"
#include "engine/Physics.hpp"
#include "engine/Reflection.hpp"
#include "engine/World.hpp"

namespace {

using namespace engine;
using bench_support::Rng;

struct Field {
  World world;
  PhysicsWorld& physics;
  std::vector<SceneObject*> movers;
  std::vector<Vec3> home;
  float half;

  // `count` colliders over a square of `half` metres either side; every tenth a trigger volume,
  // every tenth (another) a kinematic mover.
  Field(int count, float halfSize) : physics(world.service<PhysicsWorld>()), half(halfSize) {
    registerEngineTypes(TypeRegistry::global());
    Rng rng(7);
    SceneObject& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({2 * half, 1, 2 * half});
    for (int i = 1; i < count; ++i) {
      SceneObject& o = world.createObject("Body");
      o.setLayer(i % 8);
      o.transform().setPosition({rng.range(-half + 2, half - 2), rng.range(0, 2), rng.range(-half + 2, half - 2)});
      o.transform().setRotation(angleAxis(rng.range(0, 360), Vec3::up()));
      if (i % 10 == 5) {
        auto& c = o.addComponent<BoxCollider>();
        c.setSize({rng.range(2, 6), 4, rng.range(2, 6)});
        c.setTrigger(true);
        continue;
      }
      bench_scenes::addSolidShape(o, i % 3, 3, rng);
      if (i % 10 == 0) bench_scenes::addKinematicMover(o, movers, home);
    }
    physics.syncTransforms();
  }

  void moveMovers(int frame) {
    for (std::size_t m = 0; m < movers.size(); ++m) {
      const float t = static_cast<float>(frame + static_cast<int>(m)) * 0.05f;
      movers[m]->transform().setPosition(home[m] + Vec3{std::sin(t), 0, std::cos(t)});
    }
  }
};

// One field per size for the whole run (building 10,000 colliders takes a while).
Field& levelField(int count) {
  static std::map<int, std::unique_ptr<Field>> fields;
  auto& f = fields[count];
  if (!f) f = std::make_unique<Field>(count, 50);
  return *f;
}

void BM_Ray15m(benchmark::State& state) {
  Field& f = levelField(static_cast<int>(state.range(0)));
  const auto rays = bench_support::levelRays(1024, 11);
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const auto hit = f.physics.raycast(rays[i++ & 1023], 15, kAllLayers);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Ray15m)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

// The same rays, 16 of them over and over: what they read stays in the core's caches, so this is
// the search's own work, and the gap to BM_Ray15m what fetching 10,000 bodies' data costs.
void BM_Ray15mCached(benchmark::State& state) {
  Field& f = levelField(static_cast<int>(state.range(0)));
  const auto rays = bench_support::levelRays(16, 11);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto hit = f.physics.raycast(rays[i++ & 15], 15, kAllLayers);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_Ray15mCached)->Arg(100)->Arg(10000);

// One mover steps before every ray, so the ray first brings the collision world up to date.
void BM_RayAfterMove(benchmark::State& state) {
  Field& f = levelField(static_cast<int>(state.range(0)));
  const auto rays = bench_support::levelRays(1024, 11);
  SceneObject* mover = f.movers.front();
  const Vec3 home = f.home.front();
  std::size_t i = 0;
  for (auto _ : state) {
    mover->transform().setPosition(home + Vec3{0.01f * static_cast<float>(i & 63), 0, 0});
    const auto hit = f.physics.raycast(rays[i++ & 1023], 15, kAllLayers);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_RayAfterMove)->Arg(1000)->Arg(10000);

// Constant density: 100 colliders per 20 x 20 m, so the side grows with the square root of N.
void BM_TriggerStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  static std::map<int, std::unique_ptr<Field>> fields;
  auto& f = fields[n];
  if (!f) f = std::make_unique<Field>(n, 10.0f * std::sqrt(static_cast<float>(n) / 100.0f));
  int frame = 0;
  for (auto _ : state) {
    f->moveMovers(++frame);
    f->physics.step(Phase::Physics);
  }
  state.counters["pairs"] = static_cast<double>(f->physics.triggerPairCount());
}
BENCHMARK(BM_TriggerStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A crowd piled around the player, as chasers end up without crowd avoidance: 100 standing
// capsules within 2.5 m of the player on a level-sized floor with 200 obstacles, each casting a
// sight ray from its eye to the player's chest. Figure: crowd_ray.ns (per ray).
void BM_CrowdSightRays(benchmark::State& state) {
  static std::unique_ptr<World> world;
  static std::vector<SceneObject*> crowd;
  static SceneObject* player = nullptr;
  if (!world) {
    registerEngineTypes(TypeRegistry::global());
    world = std::make_unique<World>();
    Rng rng(5);
    bench_scenes::addObstacleFloor(*world, rng);
    player = &world->createObject("Player");
    player->transform().setPosition({3, 0, 4});
    auto& body = player->addComponent<CapsuleCollider>();
    body.setShape(0.3f, 1.8f);
    body.setCenter({0, 0.9f, 0});
    for (int i = 0; i < 100; ++i) {
      SceneObject& o = world->createObject("Chaser");
      const float a = rng.range(0, 2 * kPi), r = 0.6f + 1.9f * std::sqrt(rng.range(0, 1));
      o.transform().setPosition({3 + r * std::cos(a), 0, 4 + r * std::sin(a)});
      auto& c = o.addComponent<CapsuleCollider>();
      c.setShape(0.35f, 1.8f);
      c.setCenter({0, 0.9f, 0});
      o.addComponent<RigidBody>().setKinematic(true);
      crowd.push_back(&o);
    }
  }
  PhysicsWorld& physics = world->service<PhysicsWorld>();
  const Vec3 chest = player->transform().position() + Vec3{0, 1.2f, 0};
  std::size_t i = 0, seen = 0;
  for (auto _ : state) {
    const Vec3 eye = crowd[i++ % crowd.size()]->transform().position() + Vec3{0, 1.6f, 0};
    const Vec3 to = chest - eye;
    const float reach = length(to);
    const auto hit = physics.raycast({eye, to / reach}, reach, kAllLayers);
    seen += hit && &hit->collider->object() == player;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["seen_ratio"] = static_cast<double>(seen) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrowdSightRays);

}  // namespace
