// What recording a trace costs a run: the 600 s standing run of scripts/bench and the demo, each
// played in-process as `veldrun play` plays it (panel channel, game-events channel, script
// runner), once without and once with a trace recorder at the default rate. The trace goes to a
// stream that only counts its bytes, so the figure is the recorder's own work, not the disk's.
// A run is a whole one, from the start-up scene to the script's end, in CPU time.
#include <benchmark/benchmark.h>

#include "BenchSupport.hpp"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/GameHooks.hpp"
#include "app/InputScript.hpp"
#include "app/LogWatch.hpp"
#include "app/ScriptRunner.hpp"
#include "app/TraceRecorder.hpp"
#include "core/GameTypes.hpp"
#include "engine/Log.hpp"
#include "engine/Reflection.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"

#ifndef VELDRUN_DATA_DIR
#define VELDRUN_DATA_DIR "data"
#endif

namespace {

constexpr double kTraceEvery = 1.0 / 30;  // the program's default
constexpr float kFrame = 1.0f / 72.0f;

// The standing run of scripts/bench: home, a new game, then 600 s in the infirmary.
constexpr const char* kStanding =
    "mount\nuntil state Home_000 within 10\nwait 1\ncall GameManager.OnNewGameSelected\n"
    "until state Level1_100 within 60\nwait 600\n";

class CountingBuffer final : public std::streambuf {
public:
  std::size_t bytes = 0, lines = 0;

protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    ++bytes;
    if (c == '\n') ++lines;
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    bytes += static_cast<std::size_t>(n);
    lines += static_cast<std::size_t>(std::count(s, s + n, '\n'));
    return n;
  }
};

std::string readScript(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

struct RunFigures {
  bool ok = false;
  double seconds = 0;  // game time played
  std::size_t traceBytes = 0, traceRecords = 0;
  std::size_t allocations = 0;  // during the frames, start-up and shut-down left out
};

RunFigures playOnce(const app::InputScript& script, bool record) {
  engine::WorldConfig config;
  config.dataRoot = VELDRUN_DATA_DIR;
  // Quiet, but the script's log checks hear every line (the demo waits for one).
  auto fanout = std::make_shared<engine::LogFanout>();
  auto logWatch = std::make_shared<app::LogWatch>();
  fanout->add(logWatch);
  config.log = fanout;
  config.vrInput = std::make_shared<engine::vr::FakeVrInput>();
  RunFigures figures;
  engine::World world(config);
  auto hooks = std::make_shared<app::GameHooks>(world, [](const std::string&) {}, [](const std::string&) {});
  app::GameProbe probe = hooks->probe();
  CountingBuffer buffer;
  std::ostream out(&buffer);
  std::unique_ptr<app::TraceRecorder> recorder;
  if (record) recorder = std::make_unique<app::TraceRecorder>(world, out, kTraceEvery, app::makeTraceSources(world, hooks->panelView()));
  app::ScriptRunner* runner = nullptr;
  auto after = probe.afterFrame;
  probe.afterFrame = [&] {
    if (after) after();
    if (runner && recorder) recorder->afterFrame(runner->elapsed());
  };
  if (!world.start("Init")) return figures;
  app::ScriptRunner r(world, std::move(probe), kFrame, logWatch);
  runner = &r;
  bench_support::AllocationMeter allocations;
  const app::RunResult result = r.run(script, 1e9);
  figures.allocations = allocations.count();
  figures.ok = result.status == app::RunResult::Status::Finished;
  figures.seconds = r.elapsed();
  recorder.reset();
  hooks->detach();
  world.shutdown();
  figures.traceBytes = buffer.bytes;
  figures.traceRecords = buffer.lines;
  return figures;
}

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// `which`: the script (0 the standing run, 1 the demo). Each iteration plays it twice, without
// and with the recorder, in alternating order so that a change in the machine's load falls on
// both; the counters are medians over the iterations: CPU ms of each run and traced/plain.
void BM_TraceCost(benchmark::State& state, int which) {
  ns_Brindle::registerGameTypes(engine::TypeRegistry::global());
  const std::string text = which == 0 ? std::string(kStanding) : readScript(VELDRUN_DATA_DIR "/scripts/demo.txt");
  std::string error;
  auto script = app::InputScript::parse(text, error);
  if (!script) {
    state.SkipWithError(("the script does not parse: " + error).c_str());
    return;
  }
  std::vector<double> plain, traced, ratios;
  RunFigures last, lastPlain;
  for (auto _ : state) {
    double cpu[2] = {0, 0};
    const bool tracedFirst = plain.size() % 2 == 1;
    for (int k = 0; k < 2; ++k) {
      const bool record = (k == 0) == tracedFirst;
      const double start = threadCpuSeconds();
      RunFigures f = playOnce(*script, record);
      cpu[record ? 1 : 0] = threadCpuSeconds() - start;
      if (!f.ok) {
        state.SkipWithError("the run did not finish its script (has the shipped data changed?)");
        return;
      }
      (record ? last : lastPlain) = f;
    }
    plain.push_back(cpu[0] * 1e3);
    traced.push_back(cpu[1] * 1e3);
    ratios.push_back(cpu[1] / cpu[0]);
  }
  state.counters["plain_ms"] = median(plain);
  state.counters["traced_ms"] = median(traced);
  state.counters["traced/plain"] = median(ratios);
  state.counters["game_s"] = last.seconds;
  state.counters["trace_MB"] = static_cast<double>(last.traceBytes) / 1e6;
  // What recording allocates, per record written (the same run plays the same frames).
  state.counters["allocs/record"] =
      last.traceRecords ? (static_cast<double>(last.allocations) - static_cast<double>(lastPlain.allocations)) /
                              static_cast<double>(last.traceRecords)
                        : 0.0;
}
BENCHMARK_CAPTURE(BM_TraceCost, standing600, 0)->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TraceCost, demo, 1)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
