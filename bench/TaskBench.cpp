// The task engine once its pools are warm: runs of a 20-task sequence of instant tasks, and the
// manager's per-frame update with 100 running sequences. The "allocs/..." counters must read 0.
// Heap allocations are counted by the replacement operator new of this benchmark binary, reached
// through bench_support::allocationCount.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/EventManager.hpp"
#include "core/GameObjectManager.hpp"
#include "core/GameTypes.hpp"
#include "core/RegisteredGameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Reflection.hpp"
#include "engine/World.hpp"
#include "scripting/TaskManager.hpp"

namespace bench_support {
// Defined next to the binary's replacement operator new; absent, the counter reads -1.
std::size_t allocationCount() noexcept __attribute__((weak));
}  // namespace bench_support

namespace {

using namespace ns_Brindle;

constexpr int kRunsPerIteration = 10000;
constexpr int kRunning = 100;
constexpr float kFrame = 1.0f / 64.0f;

double allocationsNow() {
  return bench_support::allocationCount ? static_cast<double>(bench_support::allocationCount()) : -1.0;
}

// Keeps the log out of the measurement (a capture would grow with every line).
class NullLog final : public engine::Logger {
public:
  void write(engine::LogLevel, std::string_view) override {}
};

std::string attribute(const char* key, const char* value) {
  return std::string("{\"m_strKey\": \"") + key + "\", \"m_strValue\": \"" + value + "\"}";
}

// "Burst": 20 instant tasks switching one registered object; "Hold": a long wait.
std::string taskListJson() {
  std::string burst;
  for (int i = 0; i < 20; ++i) {
    if (i) burst += ", ";
    burst += "{\"m_strTaskType\": \"TaskGameObject\", \"m_lstTaskAttributes\": [" +
             attribute("TaskType", "TaskGameObject") + ", " + attribute("GameObject_ID", "BenchTarget") + ", " +
             attribute("IsActive", "True") + "]}";
  }
  return "{\"m_strName\": \"COMMON_LIST\", \"m_lstSequences\": ["
         "{\"m_strSequenceType\": \"SimpleSequence\", \"m_strSequenceID\": \"Burst\", \"m_lstTasks\": [" +
         burst +
         "]}, {\"m_strSequenceType\": \"SimpleSequence\", \"m_strSequenceID\": \"Hold\", \"m_lstTasks\": ["
         "{\"m_strTaskType\": \"TaskWait\", \"m_lstTaskAttributes\": [" +
         attribute("TaskType", "TaskWait") + ", " + attribute("WaitTime", "1000000") + "]}]}]}";
}

struct Setup {
  Setup() : world(config()) {
    bus = &world.createObject("Bus").addComponent<EventManager>();
    bus->initialize();
    registry = &world.createObject("Registry").addComponent<GameObjectManager>();
    registry->initialize();
    world.build([](engine::SceneBuilder& b) {
      b.object("BenchTarget").addComponent<RegisteredGameObject>().m_strRegisteredID = "BenchTarget";
    });
    tasks = &world.createObject("Tasks").addComponent<TaskManager>();
    tasks->initialize();
  }
  ~Setup() {
    tasks->destroy();
    registry->destroy();
    bus->destroy();
    std::error_code ec;
    std::filesystem::remove_all(dataRoot(), ec);
  }
  static std::filesystem::path dataRoot() {
    return std::filesystem::temp_directory_path() / ("veldrun_taskbench_" + std::to_string(::getpid()));
  }
  static engine::WorldConfig config() {
    static engine::TypeRegistry types;
    static bool registered = false;
    if (!registered) {
      registerGameTypes(types);
      registered = true;
    }
    const std::filesystem::path folder = dataRoot() / "Resources" / "TaskListAssets";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Common.json") << taskListJson();
    engine::WorldConfig c;
    c.types = &types;
    c.dataRoot = dataRoot();
    c.log = std::make_shared<NullLog>();
    return c;
  }
  engine::World world;
  EventManager* bus = nullptr;
  GameObjectManager* registry = nullptr;
  TaskManager* tasks = nullptr;
};

// One run: build the sequence from the pools, run its 20 tasks, retire it at the next update.
void runBurst(TaskManager& tasks) {
  TaskManager::ExecuteSequence("Burst");
  tasks.onUpdate();
}

void BM_InstantSequence20(benchmark::State& state) {
  Setup s;
  for (int i = 0; i < 100; ++i) runBurst(*s.tasks);
  const double before = allocationsNow();
  for (auto _ : state)
    for (int i = 0; i < kRunsPerIteration; ++i) runBurst(*s.tasks);
  const double after = allocationsNow();
  const double runs = static_cast<double>(state.iterations()) * kRunsPerIteration;
  state.counters["allocs/run"] = before < 0 ? -1.0 : (after - before) / runs;
  state.SetItemsProcessed(state.iterations() * kRunsPerIteration);
}

// The manager's per-frame update (retire, then advance every running sequence) with 100 waits.
void BM_UpdateWith100Running(benchmark::State& state) {
  Setup s;
  for (int i = 0; i < kRunning; ++i) TaskManager::ExecuteSequence("Hold");
  s.world.step(kFrame);
  const double before = allocationsNow();
  std::int64_t frames = 0;
  for (auto _ : state) {
    s.tasks->onUpdate();
    ++frames;
  }
  const double after = allocationsNow();
  if (s.tasks->runningSequences().size() != static_cast<std::size_t>(kRunning)) state.SkipWithError("runs ended");
  state.counters["allocs/frame"] = before < 0 ? -1.0 : (after - before) / static_cast<double>(frames);
  state.SetItemsProcessed(frames);
}

}  // namespace

BENCHMARK(BM_InstantSequence20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateWith100Running)->Unit(benchmark::kMicrosecond);
