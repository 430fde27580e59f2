// A frame with a crowd of enemy stand-ins on a level-sized navigation mesh: each stand-in is a
// capsule on a kinematic body with a navigation agent chasing the player (a new path when the
// player has moved a metre from the last goal) and one sight ray to the player every frame.
// The stand-ins live here only; the real enemies replace them when they exist.
// The stand-ins are on the enemies' layer and cast the enemies' sight mask (the player and the
// default layer, as data/templates/Enemy_*.json's m_AttackLayerMask), so the other stand-ins
// do not block the ray. The AllLayers variant casts through every layer, the pile of capsules
// around the player included, to keep that cost in view.
// Figures: frame.crowdN_us, frame.crowd100_all_layers_us, allocs.per_frame.crowd100.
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
using bench_support::Rng;

constexpr float kFrame = 1.0f / 72.0f;
// As in data/project.json.
constexpr int kEnemyLayer = 9;
constexpr int kPlayerLayer = 12;
const LayerMask kSightMask = PhysicsWorld::maskOf({kPlayerLayer, 0});

struct StandIn : Component {
  SceneObject* player = nullptr;
  NavAgent* agent = nullptr;
  PhysicsWorld* physics = nullptr;  // found once, as the game's components keep their services
  Vec3 goal{1e9f, 0, 1e9f};
  LayerMask sightMask = kSightMask;
  std::uint64_t seen = 0;

  void onUpdate() override {
    const Vec3 target = player->transform().position();
    if (distance(target, goal) > 1.0f) {
      goal = target;
      agent->setDestination(goal);
    }
    const Vec3 eye = transform().position() + Vec3{0, 1.6f, 0};
    const Vec3 toPlayer = target + Vec3{0, 1.2f, 0} - eye;
    const float reach = length(toPlayer);
    if (reach < 1e-3f) return;
    const auto hit = physics->raycast({eye, toPlayer / reach}, reach, sightMask);
    if (hit && &hit->collider->object() == player) ++seen;
  }
};

struct Crowd {
  World world;
  SceneObject* player = nullptr;
  int frame = 0;

  explicit Crowd(int count, LayerMask sightMask = kSightMask) {
    registerEngineTypes(TypeRegistry::global());
    world.defineLayer(kEnemyLayer, "ENEMY");
    world.defineLayer(kPlayerLayer, "PLAYER");
    Rng rng(3);
    bench_scenes::addObstacleFloor(world, rng);
    player = &world.createObject("Player");
    player->setLayer(kPlayerLayer);
    auto& body = player->addComponent<CapsuleCollider>();
    body.setShape(0.3f, 1.8f);
    body.setCenter({0, 0.9f, 0});
    player->addComponent<RigidBody>().setKinematic(true);
    for (int i = 0; i < count; ++i) {
      SceneObject& o = world.createObject("StandIn");
      o.setLayer(kEnemyLayer);
      auto& c = o.addComponent<CapsuleCollider>();
      c.setShape(0.35f, 1.8f);
      c.setCenter({0, 0.9f, 0});
      o.addComponent<RigidBody>().setKinematic(true);
      auto& agent = o.addComponent<NavAgent>();
      agent.setSpeed(2.5f);
      if (!agent.warp({rng.range(-40, 40), 0, rng.range(-40, 40)})) agent.warp({-48, 0, -48});
      auto& s = o.addComponent<StandIn>();
      s.player = player;
      s.agent = &agent;
      s.physics = &world.service<PhysicsWorld>();
      s.sightMask = sightMask;
    }
  }

  // The player walks a slow circle through the middle of the level.
  void step() {
    const float t = static_cast<float>(++frame) * kFrame * 0.2f;
    player->transform().setPosition({12 * std::cos(t), 0, 12 * std::sin(t)});
    world.step(kFrame);
  }
};

void runCrowd(benchmark::State& state, LayerMask sightMask) {
  Crowd crowd(static_cast<int>(state.range(0)), sightMask);
  for (int i = 0; i < 144; ++i) crowd.step();  // paths found, pools and scratch warm
  bench_support::AllocationMeter allocations;
  std::int64_t frames = 0;
  for (auto _ : state) {
    crowd.step();
    ++frames;
  }
  state.counters["allocs/frame"] = allocations.per(frames);
}

void BM_CrowdFrame(benchmark::State& state) { runCrowd(state, kSightMask); }

// The sight rays of one warm crowd frame, cast again and again with the crowd standing still:
// the rays' own cost with their data in cache (the frame's rays also wait for what the rest of
// the frame pushed out). Figure: per ray.
void BM_CrowdSightRaysStill(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  for (int i = 0; i < 144; ++i) crowd.step();
  struct Sight {
    Ray ray;
    float reach;
  };
  std::vector<Sight> rays;
  const Vec3 target = crowd.player->transform().position() + Vec3{0, 1.2f, 0};
  for (SceneObject* o : crowd.world.roots()) {
    if (o->name() != "StandIn") continue;
    const Vec3 eye = o->transform().position() + Vec3{0, 1.6f, 0};
    const float reach = length(target - eye);
    if (reach >= 1e-3f) rays.push_back({{eye, (target - eye) / reach}, reach});
  }
  PhysicsWorld& physics = crowd.world.service<PhysicsWorld>();
  std::size_t i = 0;
  for (auto _ : state) {
    const Sight& s = rays[i++ % rays.size()];
    benchmark::DoNotOptimize(physics.raycast(s.ray, s.reach, kSightMask));
  }
}
BENCHMARK(BM_CrowdSightRaysStill)->Arg(100);
BENCHMARK(BM_CrowdFrame)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_CrowdFrameAllLayers(benchmark::State& state) { runCrowd(state, kAllLayers); }
BENCHMARK(BM_CrowdFrameAllLayers)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
