// Whole-game costs on the shipped data: an empty world's frame, the player standing and walking in
// Level1 with every manager, panel, trigger and the pointer running, the frame that changes
// sub-level (on its own, not averaged into the walk), start-up to the first frame, and the load
// of Level1. Allocations are the whole-process count of bench/BenchSupport.cpp.
#include <benchmark/benchmark.h>

#include "BenchSupport.hpp"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DataCheck.hpp"
#include "engine/Json.hpp"

#include "core/GameManager.hpp"
#include "core/GameStateMachine.hpp"
#include "core/GameTypes.hpp"
#include "enemies/EnemyManager.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/Reflection.hpp"
#include "engine/Text.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"

#ifndef VELDRUN_DATA_DIR
#define VELDRUN_DATA_DIR "data"
#endif

namespace {

constexpr float kFrame = 1.0f / 72.0f;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool inState(const char* name) { return engine::equalsIgnoreCase(ns_Brindle::GameStateMachine::GetCurrentState(), name); }

engine::WorldConfig gameConfig() {
  ns_Brindle::registerGameTypes(engine::TypeRegistry::global());
  engine::WorldConfig config;
  config.dataRoot = VELDRUN_DATA_DIR;
  config.log = std::make_shared<engine::LogFanout>();  // quiet
  return config;
}

std::unique_ptr<engine::World> gameInLevel1() {
  engine::WorldConfig config = gameConfig();
  auto input = std::make_shared<engine::vr::FakeVrInput>();
  config.vrInput = input;
  auto world = std::make_unique<engine::World>(config);
  world->start("Init");
  input->mount();
  world->runUntil([&] { return inState("Home_000"); }, 72 * 10, kFrame);
  world->runFor(1.0, kFrame);
  ns_Brindle::GameManager::OnNewGameSelected();
  world->runUntil([&] { return inState("Level1_100"); }, 72 * 60, kFrame);
  world->runFor(2.0, kFrame);
  // The level's own frame: the infirmary's infected goes back to its pool, or it would kill the
  // player and every figure would include restarts (the enemy frame is measured on its own).
  ns_Brindle::EnemyManager::ReturnAllToPool();
  world->runFor(0.5, kFrame);
  bench_support::warmAudioHistory();
  return world;
}

void BM_EmptyWorldFrame(benchmark::State& state) {
  engine::World world;
  world.step(kFrame);
  for (auto _ : state) world.step(kFrame);
}
BENCHMARK(BM_EmptyWorldFrame);

void BM_GameFrameStanding(benchmark::State& state) {
  auto world = gameInLevel1();
  world->runFor(1.0, kFrame);  // warm
  bench_support::AllocationMeter allocations;
  std::int64_t frames = 0;
  for (auto _ : state) {
    world->step(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] = allocations.per(frames);
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_GameFrameStanding);

// Half a second forward, half a second back: the player stays inside the infirmary, so every
// measured frame is a steady walking frame (the "sublevel_changes" counter says so).
void BM_GameFrameWalking(benchmark::State& state) {
  auto world = gameInLevel1();
  auto& input = static_cast<engine::vr::FakeVrInput&>(world->vrInput());  // gameInLevel1 injects it
  using engine::vr::Controller;
  const std::string startState = ns_Brindle::GameStateMachine::GetCurrentState();
  auto stroke = [&](std::int64_t frame) {
    if (frame % 36 != 0) return;
    input.setTouchpad(Controller::HeadsetTouchpad, {0, (frame / 36) % 2 == 0 ? 0.9f : -0.9f});
    input.setTouchpadClick(Controller::HeadsetTouchpad, true);
  };
  std::int64_t frame = 0;
  for (; frame < 288; ++frame) {  // warm: four strokes
    stroke(frame);
    world->step(kFrame);
  }
  bench_support::AllocationMeter allocations;
  std::int64_t frames = 0;
  for (auto _ : state) {
    stroke(frame++);
    world->step(kFrame);
    ++frames;
  }
  state.counters["allocs/frame"] = allocations.per(frames);
  state.counters["sublevel_changes"] = ns_Brindle::GameStateMachine::GetCurrentState() == startState ? 0 : 1;
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_GameFrameWalking)->MinTime(2.0);

// The one frame in which walking out of the infirmary changes the sub-level.
void BM_GameFrameSubLevelChange(benchmark::State& state) {
  for (auto _ : state) {
    auto world = gameInLevel1();
    auto& input = dynamic_cast<engine::vr::FakeVrInput&>(world->vrInput());
    input.setTouchpad(engine::vr::Controller::HeadsetTouchpad, {0, 0.9f});
    input.setTouchpadClick(engine::vr::Controller::HeadsetTouchpad, true);
    double seconds = 0;
    for (int i = 0; i < 72 * 5 && !inState("Level1_101"); ++i) {
      const auto start = Clock::now();
      world->step(kFrame);
      seconds = secondsSince(start);
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_GameFrameSubLevelChange)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// From nothing to the first frame, as the program does it: the game's types, the world on the
// shipped data, the start-up scene and one frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    engine::TypeRegistry types;
    ns_Brindle::registerGameTypes(types);
    engine::WorldConfig config;
    config.dataRoot = VELDRUN_DATA_DIR;
    config.log = std::make_shared<engine::LogFanout>();
    config.types = &types;
    {
      engine::World world(config);
      world.start("Init");
      world.step(kFrame);
      state.SetIterationTime(secondsSince(start));
      world.shutdown();
    }
  }
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Start-up's data work apart: every shipped data file parsed (what the game would pay if it read
// them all; the documents are dropped, not kept), and the check before `play` that every file reads.
void BM_ParseAllData(benchmark::State& state) {
  std::vector<std::string> texts;
  for (const auto& e : std::filesystem::recursive_directory_iterator(VELDRUN_DATA_DIR)) {
    std::string text;
    if (e.path().extension() == ".json" && engine::readTextFile(e.path(), text)) texts.push_back(std::move(text));
  }
  std::size_t bytes = 0;
  for (const std::string& t : texts) bytes += t.size();
  for (auto _ : state)
    for (const std::string& t : texts) benchmark::DoNotOptimize(engine::parseJson(t));
  state.counters["KB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_ParseAllData)->Unit(benchmark::kMillisecond);

void BM_StartupDataCheck(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(app::unreadableDataFiles(VELDRUN_DATA_DIR));
}
BENCHMARK(BM_StartupDataCheck)->Unit(benchmark::kMillisecond);

// Level1 from the new-game choice to its first sub-level being live: the cinematic skipped, the
// scene read and built, and the frames until the level's first state.
void BM_LoadLevel1(benchmark::State& state) {
  for (auto _ : state) {
    auto world = std::make_unique<engine::World>(gameConfig());
    world->start("Init");
    dynamic_cast<engine::vr::FakeVrInput&>(world->vrInput()).mount();
    world->runUntil([&] { return inState("Home_000"); }, 72 * 10, kFrame);
    const auto start = Clock::now();
    auto op = world->loadSceneAsync("Level1");
    double seconds = 0;
    for (int i = 0; i < 72 && !world->isSceneLoaded("Level1"); ++i) world->step(kFrame);
    seconds = secondsSince(start);
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_LoadLevel1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
