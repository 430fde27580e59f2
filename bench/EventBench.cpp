// Event bus dispatch against calling the same listeners through a plain vector of delegates.
// The "allocs/dispatch" counter (the whole-process count of bench/BenchSupport.cpp) must read 0
// once the pool is warm.
#include <benchmark/benchmark.h>

#include "BenchSupport.hpp"

#include <boost/signals2/signal.hpp>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "core/CoreTypes.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/Reflection.hpp"
#include "engine/World.hpp"


namespace {

using namespace ns_Brindle;

// A typical listener: a component that reads one argument of the table.
struct BenchListener : engine::Component {
  long long total = 0;
  void onFired(const EventHash& args) { total += args.GetInt(GameEventTypeConst::ID_TOTAL_BULLETS).value_or(0); }
  // The cheapest possible listener, to show the bus's own cost.
  void onTick(const EventHash&) { ++total; }
  // The same work with the value passed as a typed argument.
  void onValue(int value) { total += value; }
};

struct Setup {
  explicit Setup(int listeners) {
    static bool registered = false;
    if (!registered) {
      registerCoreTypes(engine::TypeRegistry::global());
      registered = true;
    }
    bus = &world.createObject("Bus").addComponent<EventManager>();
    bus->initialize();
    for (int i = 0; i < listeners; ++i) {
      auto* l = &world.createObject("Listener").addComponent<BenchListener>();
      receivers.push_back(l);
      EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_WEAPON_FIRED, EventCallback::Make<&BenchListener::onFired>(l));
      EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_TOUCHPAD_SWIPE, EventCallback::Make<&BenchListener::onTick>(l));
    }
  }
  ~Setup() { bus->destroy(); }
  engine::World world;
  EventManager* bus = nullptr;
  std::vector<BenchListener*> receivers;
};

// Inline in the benchmark loop, as Dispatch is at a sender's call site and as the typed loop is:
// out of line, each dispatch paid a call and six register saves the typed loop never did.
[[gnu::always_inline]] inline void dispatchOnce(int i) {
  EventHash& args = EventManager::GetEventHashtable();
  args.AddInt(GameEventTypeConst::ID_TOTAL_BULLETS, i);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_WEAPON_FIRED, args);
}

void BM_Dispatch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Setup s(n);
  for (int i = 0; i < 16; ++i) dispatchOnce(i);  // warm the pool and the tables
  int i = 0;
  const std::size_t before = bench_support::allocationCount();
  for (auto _ : state) dispatchOnce(++i);
  const std::size_t allocations = bench_support::allocationCount() - before;
  state.counters["allocs/dispatch"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * n);  // items = listener calls
  benchmark::DoNotOptimize(s.receivers.front()->total);
}

// The same listeners and the same argument table, called through std::function delegates.
void BM_DirectDelegates(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Setup s(n);
  std::vector<std::function<void(const EventHash&)>> delegates;
  for (BenchListener* l : s.receivers) delegates.emplace_back([l](const EventHash& a) { l->onFired(a); });
  EventHash args;
  args.AddInt(GameEventTypeConst::ID_TOTAL_BULLETS, 0);  // warm the table's key storage
  int i = 0;
  const std::size_t before = bench_support::allocationCount();
  for (auto _ : state) {
    args.Clear();
    args.AddInt(GameEventTypeConst::ID_TOTAL_BULLETS, ++i);
    for (const auto& d : delegates) d(args);
  }
  const std::size_t allocations = bench_support::allocationCount() - before;
  state.counters["allocs/dispatch"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * n);
  benchmark::DoNotOptimize(s.receivers.front()->total);
}

// The floor: a plain loop of typed delegates passing the integer, no table at all.
void BM_TypedLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Setup s(n);
  std::vector<std::function<void(int)>> delegates;
  for (BenchListener* l : s.receivers) delegates.emplace_back([l](int v) { l->onValue(v); });
  int i = 0;
  for (auto _ : state) {
    ++i;
    for (const auto& d : delegates) d(i);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
  benchmark::DoNotOptimize(s.receivers.front()->total);
}

// A general-purpose signal library with an integer argument.
void BM_Signals2(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Setup s(n);
  boost::signals2::signal<void(int)> signal;
  for (BenchListener* l : s.receivers) signal.connect([l](int v) { l->onValue(v); });
  int i = 0;
  for (auto _ : state) signal(++i);
  state.SetItemsProcessed(state.iterations() * n);
  benchmark::DoNotOptimize(s.receivers.front()->total);
}

void BM_DispatchTrivial(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Setup s(n);
  for (int i = 0; i < 16; ++i) EventManager::Dispatch(GAME_EVENT_TYPE::ON_TOUCHPAD_SWIPE, EventManager::GetEventHashtable());
  const std::size_t before = bench_support::allocationCount();
  for (auto _ : state) EventManager::Dispatch(GAME_EVENT_TYPE::ON_TOUCHPAD_SWIPE, EventManager::GetEventHashtable());
  state.counters["allocs/dispatch"] = benchmark::Counter(static_cast<double>(bench_support::allocationCount() - before) /
                                                         static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * n);
  benchmark::DoNotOptimize(s.receivers.front()->total);
}

void BM_DirectTrivial(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Setup s(n);
  std::vector<std::function<void(const EventHash&)>> delegates;
  for (BenchListener* l : s.receivers) delegates.emplace_back([l](const EventHash& a) { l->onTick(a); });
  EventHash args;
  for (auto _ : state) {
    args.Clear();
    for (const auto& d : delegates) d(args);
  }
  state.SetItemsProcessed(state.iterations() * n);
  benchmark::DoNotOptimize(s.receivers.front()->total);
}

// Nested dispatch: a listener of one event sends another (two tables in use at once).
struct Relay {
  void onOuter(const EventHash&) { dispatchOnce(1); }
};
void BM_NestedDispatch(benchmark::State& state) {
  Setup s(4);
  Relay relay;
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_TOUCHPAD_BTN_CHANGED, EventCallback::Make<&Relay::onOuter>(&relay));
  for (int i = 0; i < 16; ++i) EventManager::Dispatch(GAME_EVENT_TYPE::ON_TOUCHPAD_BTN_CHANGED, EventManager::GetEventHashtable());
  const std::size_t before = bench_support::allocationCount();
  for (auto _ : state)
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_TOUCHPAD_BTN_CHANGED, EventManager::GetEventHashtable());
  state.counters["allocs/dispatch"] = benchmark::Counter(static_cast<double>(bench_support::allocationCount() - before) /
                                                         static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_Dispatch)->Arg(1)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_DirectDelegates)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BM_TypedLoop)->Arg(1)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_Signals2)->Arg(1)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_DispatchTrivial)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BM_DirectTrivial)->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BM_NestedDispatch);
