// Smashed debris: a frame with 20 crates' pieces (10 each) falling under the dynamics world, and
// the same scene once everything has settled. "allocs/frame" counts heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Dynamics.hpp"
#include "engine/EngineTypes.hpp"
#include "engine/Physics.hpp"
#include "engine/Reflection.hpp"
#include "engine/World.hpp"

namespace bench_support {
// Defined next to the binary's replacement operator new; absent, the counter reads -1.
std::size_t allocationCount() noexcept __attribute__((weak));
}  // namespace bench_support

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 72.0f;
constexpr int kCrates = 20;
constexpr int kPiecesPerCrate = 10;

double allocationsNow() {
  return bench_support::allocationCount ? static_cast<double>(bench_support::allocationCount()) : -1.0;
}

// A floor, some walls, and 20 crates' worth of 0.4 x 0.16 x 0.8 planks stacked two wide, five high.
std::unique_ptr<World> debrisScene() {
  registerEngineTypes(TypeRegistry::global());
  auto world = std::make_unique<World>();
  SceneObject& floor = world->createObject("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<BoxCollider>().setSize({60, 1, 60});
  for (int w = 0; w < 40; ++w) {
    SceneObject& wall = world->createObject("Wall" + std::to_string(w));
    wall.transform().setPosition({-28.0f + 1.4f * static_cast<float>(w), 1.5f, 12});
    wall.addComponent<BoxCollider>().setSize({1, 3, 0.2f});
  }
  for (int c = 0; c < kCrates; ++c) {
    const Vec3 base{-19.0f + 2.0f * static_cast<float>(c), 0, 0};
    for (int i = 0; i < kPiecesPerCrate; ++i) {
      SceneObject& piece = world->createObject("Piece");
      piece.transform().setPosition(base + Vec3{(i % 2) ? 0.21f : -0.21f, 0.08f + 0.161f * static_cast<float>(i / 2), 0});
      piece.transform().setRotation(angleAxis(3.0f * static_cast<float>(i), Vec3::up()));
      piece.addComponent<BoxCollider>().setSize({0.4f, 0.16f, 0.8f});
      piece.addComponent<RigidBody>().setMass(0.5f);
    }
  }
  return world;
}

void runFrames(benchmark::State& state, World& world) {
  const double before = allocationsNow();
  std::int64_t frames = 0;
  for (auto _ : state) {
    world.step(kFrame);
    ++frames;
  }
  const double after = allocationsNow();
  state.counters["allocs/frame"] = before < 0 ? -1.0 : (after - before) / static_cast<double>(frames);
  state.counters["simulated"] =
      static_cast<double>(world.service<PhysicsWorld>().dynamics().simulatedCount());
}

// The first second after the break, replayed: every iteration is one frame of falling pieces.
void BM_DebrisFalling200Pieces(benchmark::State& state) {
  auto world = debrisScene();
  world->step(kFrame);  // bodies start
  for (int i = 0; i < 4; ++i) world->step(kFrame);
  // Keep them in motion: every 40 frames they are lifted back and dropped again.
  const double before = allocationsNow();
  std::int64_t frames = 0;
  std::vector<RigidBody*> bodies = world->findAll<RigidBody>();
  std::vector<Vec3> start;
  for (RigidBody* b : bodies) start.push_back(b->transform().position() + Vec3{0, 0.5f, 0});
  for (auto _ : state) {
    if (frames % 40 == 0) {
      state.PauseTiming();
      for (std::size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->transform().setPosition(start[i]);
        bodies[i]->setVelocity({0, 0, 0});
      }
      state.ResumeTiming();
    }
    world->step(kFrame);
    ++frames;
  }
  const double after = allocationsNow();
  state.counters["allocs/frame"] = before < 0 ? -1.0 : (after - before) / static_cast<double>(frames);
  state.counters["simulated"] = static_cast<double>(world->service<PhysicsWorld>().dynamics().simulatedCount());
}
BENCHMARK(BM_DebrisFalling200Pieces)->Unit(benchmark::kMicrosecond);

// The same pieces after they have come to rest (still simulated, asleep).
void BM_DebrisSettled200Pieces(benchmark::State& state) {
  auto world = debrisScene();
  for (int i = 0; i < 72 * 8; ++i) world->step(kFrame);
  runFrames(state, *world);
}
BENCHMARK(BM_DebrisSettled200Pieces)->Unit(benchmark::kMicrosecond);

// After the debris window: the pieces are frozen (kinematic) and the dynamics world is idle.
void BM_DebrisFrozen200Pieces(benchmark::State& state) {
  auto world = debrisScene();
  for (int i = 0; i < 72 * 2; ++i) world->step(kFrame);
  for (RigidBody* b : world->findAll<RigidBody>()) b->setKinematic(true);
  world->step(kFrame);
  runFrames(state, *world);
}
BENCHMARK(BM_DebrisFrozen200Pieces)->Unit(benchmark::kMicrosecond);

}  // namespace
