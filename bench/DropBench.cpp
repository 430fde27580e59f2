// Item drops on the shipped data in Level1: a drop taken from its pool, placed and picked up by the
// pointer (pick-up event, return to the pool, objective trigger, pick-up sound), 1,000 times per
// iteration. The "allocs/cycle" counter must read 0 once warm. Allocations are counted through
// the bench binary's operator new (bench/EventBench.cpp).
#include <benchmark/benchmark.h>

#include <memory>

#include "audio/SoundManager.hpp"
#include "core/GameManager.hpp"
#include "core/GameStateMachine.hpp"
#include "core/GameTypes.hpp"
#include "engine/Log.hpp"
#include "engine/Reflection.hpp"
#include "engine/Text.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"
#include "inventory/ItemDropBase.hpp"
#include "inventory/ItemDropManager.hpp"

#ifndef VELDRUN_DATA_DIR
#define VELDRUN_DATA_DIR "data"
#endif

namespace bench_support {
std::size_t allocationCount() noexcept __attribute__((weak));
}

namespace {

using namespace ns_Brindle;
constexpr float kFrame = 1.0f / 72.0f;
constexpr int kCycles = 1000;

double allocations() {
  return bench_support::allocationCount ? static_cast<double>(bench_support::allocationCount()) : -1.0;
}

// The audio system keeps a bounded history of the last plays; until it is full (and each entry's
// text has grown once) recording a play allocates. Fill it before measuring.
void warmAudioHistory() {
  for (int i = 0; i < 4200; ++i) {
    SoundManager::PlayAudio("BenchWarmVoiceWithAVeryLongName_", "AudClip_PistolShot", false, 1.0f,
                            AUDIO_SRC_TYPES::AUD_SRC_SFX);
    SoundManager::StopAudioSrcWithID("BenchWarmVoiceWithAVeryLongName_");
  }
}

void BM_DropPickupCycles(benchmark::State& state) {
  registerGameTypes(engine::TypeRegistry::global());
  engine::WorldConfig config;
  config.dataRoot = VELDRUN_DATA_DIR;
  config.log = std::make_shared<engine::LogFanout>();  // quiet
  auto world = std::make_unique<engine::World>(config);
  world->start("Init");
  dynamic_cast<engine::vr::FakeVrInput&>(world->vrInput()).mount();
  auto inState = [](const char* name) { return engine::equalsIgnoreCase(GameStateMachine::GetCurrentState(), name); };
  world->runUntil([&] { return inState("Home_000"); }, 72 * 10, kFrame);
  world->runFor(1.0, kFrame);
  GameManager::OnNewGameSelected();
  world->runUntil([&] { return inState("Level1_100"); }, 72 * 60, kFrame);
  world->runFor(1.0, kFrame);

  auto cycles = [] {
    for (int i = 0; i < kCycles; ++i) {
      ItemDropBase* drop = ItemDropManager::GetItemDrop(ITEM_TYPE::ITEM_C4, "bench");
      if (!drop) return false;
      drop->SetObjectiveTriggerOnPickup("BenchPickup");
      drop->onPointerInteract();
    }
    return true;
  };
  // Warm: the pool, the voices, the event tables and the audio play history.
  for (int i = 0; i < 2; ++i)
    if (!cycles()) {
      state.SkipWithError("no C4 drop template");
      return;
    }
  warmAudioHistory();
  world->step(kFrame);
  const double before = allocations();
  std::int64_t runs = 0;
  for (auto _ : state) {
    cycles();
    ++runs;
  }
  state.counters["allocs/cycle"] = runs ? (allocations() - before) / static_cast<double>(runs * kCycles) : 0;
  state.SetItemsProcessed(runs * kCycles);
}
BENCHMARK(BM_DropPickupCycles);

}  // namespace
