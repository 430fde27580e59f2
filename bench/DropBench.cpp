// Item drops on the shipped data in Level1: a drop taken from its pool, placed and picked up by the
// pointer (pick-up event, return to the pool, objective trigger, pick-up sound), 1,000 times per
// iteration. The "allocs/cycle" counter must read 0 once warm. Allocations are the whole-process
// count of bench/BenchSupport.cpp.
#include <benchmark/benchmark.h>

#include "BenchSupport.hpp"

#include <memory>

#include "engine/World.hpp"
#include "inventory/ItemDropBase.hpp"
#include "inventory/ItemDropManager.hpp"

namespace {

using namespace ns_Brindle;
constexpr float kFrame = 1.0f / 72.0f;
constexpr int kCycles = 1000;

void BM_DropPickupCycles(benchmark::State& state) {
  auto world = bench_support::newGameInLevel1(kFrame);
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
  bench_support::warmAudioHistory();
  world->step(kFrame);
  const bench_support::AllocationMeter allocations;
  std::int64_t runs = 0;
  for (auto _ : state) {
    cycles();
    ++runs;
  }
  state.counters["allocs/cycle"] = allocations.per(runs * kCycles);
  state.SetItemsProcessed(runs * kCycles);
}
BENCHMARK(BM_DropPickupCycles);

}  // namespace
