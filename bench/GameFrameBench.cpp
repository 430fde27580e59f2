// Whole-game frame cost on the shipped data: the player standing and walking in Level1, with every
// manager, panel, trigger and the pointer running. Allocations are counted through the bench
// binary's operator new (bench/EventBench.cpp).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/GameManager.hpp"
#include "core/GameStateMachine.hpp"
#include "core/GameTypes.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/Reflection.hpp"
#include "engine/Text.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"

#ifndef VELDRUN_DATA_DIR
#define VELDRUN_DATA_DIR "data"
#endif

namespace bench_support {
std::size_t allocationCount() noexcept __attribute__((weak));
}

namespace {

constexpr float kFrame = 1.0f / 72.0f;

double allocations() {
  return bench_support::allocationCount ? static_cast<double>(bench_support::allocationCount()) : -1.0;
}

std::unique_ptr<engine::World> gameInLevel1() {
  ns_Brindle::registerGameTypes(engine::TypeRegistry::global());
  engine::WorldConfig config;
  config.dataRoot = VELDRUN_DATA_DIR;
  config.log = std::make_shared<engine::LogFanout>();  // quiet
  auto input = std::make_shared<engine::vr::FakeVrInput>();
  config.vrInput = input;
  auto world = std::make_unique<engine::World>(config);
  world->start("Init");
  input->mount();
  auto inState = [](const char* name) {
    return engine::equalsIgnoreCase(ns_Brindle::GameStateMachine::GetCurrentState(), name);
  };
  world->runUntil([&] { return inState("Home_000"); }, 72 * 10, kFrame);
  world->runFor(1.0, kFrame);
  ns_Brindle::GameManager::OnNewGameSelected();
  world->runUntil([&] { return inState("Level1_100"); }, 72 * 60, kFrame);
  world->runFor(2.0, kFrame);
  return world;
}

void BM_GameFrameStanding(benchmark::State& state) {
  auto world = gameInLevel1();
  world->runFor(1.0, kFrame);  // warm
  double before = allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    world->step(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] = frames ? (allocations() - before) / static_cast<double>(frames) : 0;
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_GameFrameStanding);

void BM_GameFrameWalking(benchmark::State& state) {
  auto world = gameInLevel1();
  auto& input = static_cast<engine::vr::FakeVrInput&>(world->vrInput());  // gameInLevel1 injects it
  using engine::vr::Controller;
  double before = 0;
  std::int64_t frames = 0;
  bool forward = true;
  for (auto _ : state) {
    state.PauseTiming();
    if (frames % 144 == 0) {
      // Back and forth along the corridor so the player stays inside the level.
      input.setTouchpad(Controller::HeadsetTouchpad, {0, forward ? 0.9f : -0.9f});
      input.setTouchpadClick(Controller::HeadsetTouchpad, true);
      forward = !forward;
    }
    if (frames == 288) before = allocations();  // warm after two strokes
    state.ResumeTiming();
    world->step(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] = frames > 288 ? (allocations() - before) / static_cast<double>(frames - 288) : -1;
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_GameFrameWalking)->MinTime(2.0);

}  // namespace
