/*
 * Plays random game sessions one after another, each in a new world over the same prefs store, and
 * watches whether memory or object pools keep growing. Each pass generates a script, runs it with
 * ScriptRunner under a time limit, and samples the pools from the per-frame hook into PoolGrowth,
 * which expects beginRun, then samples, then endRun. Resident memory is noted after each pass and
 * compared once the loop is over. The exit code is 0 when nothing grew, 1 when memory or a pool
 * did, and 2 when a script does not parse or the first scene does not load.
 */
#include "app/Soak.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/GameHooks.hpp"
#include "app/InputScript.hpp"
#include "app/ScriptRunner.hpp"
#include "core/GameTypes.hpp"
#include "core/PoolRegistry.hpp"
#include "engine/Log.hpp"
#include "engine/Platform.hpp"
#include "engine/Prefs.hpp"
#include "engine/Reflection.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"

namespace app {

namespace {

// Resident and peak resident memory of this process, in kB.
struct Memory {
  // Both stay 0 when the status file cannot be opened or has no such line.
  long rss = 0, peak = 0;
};

Memory readMemory() {
  Memory m;
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    // Each label is six characters long, so the number is read from offset 6; atol skips the
    // blanks before it and stops at the unit behind it.
    if (line.rfind("VmRSS:", 0) == 0) m.rss = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) m.peak = std::atol(line.c_str() + 6);
  }
  return m;
}

// Counts error lines and drops everything else: a soak must not hold its own log.
class CountingLog final : public engine::Logger {
public:
  // Runs on every log line, so it keeps a count and no text; stored lines would add to the very
  // memory being measured.
  void write(engine::LogLevel level, std::string_view) override {
    if (level == engine::LogLevel::Error) ++errors;
  }
  std::size_t errors = 0;
};

// Random input for one run: what a restless player does with the remote and the headset,
// with the menu choices, pauses, damage and objective triggers that move through the game.
std::string randomScript(std::mt19937_64& rng, double seconds) {
  auto pick = [&](std::initializer_list<const char*> options) {
    // The options must not be empty: size() - 1 would wrap round to a huge index.
    return *(options.begin() + std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng));
  };
  auto real = [&](double lo, double hi) { return engine::formatFloat(float(std::uniform_real_distribution<double>(lo, hi)(rng)), 3); };
  // The headset goes on and the home state must be reached before a menu choice is sent; the
  // random part starts from one of three ways into the game.
  std::string s = "mount\nuntil state Home_000 within 20\nwait 0.5\n";
  s += pick({"call GameManager.OnNewGameSelected\n", "call GameManager.OnContinueFromLastSavedSelected\n",
             "call GameManager.OnTrainingLevelSelected\n"});
  double planned = 0;
  while (planned < seconds) {
    // Kinds 14 and 15 fall to the default and add no command, so about one step in eight is just a
    // pause.
    const int kind = std::uniform_int_distribution<int>(0, 15)(rng);
    switch (kind) {
      case 0: s += std::string("swipe ") + pick({"left", "right", "up", "down"}) + "\n"; break;
      case 1: s += "press " + real(-1, 1) + " " + real(-1, 1) + "\n"; break;
      case 2: s += "touch " + real(-1, 1) + " " + real(-1, 1) + "\n"; break;
      case 3: s += "trigger down\nwait 0.1\ntrigger up\n"; break;
      case 4: s += "aim " + real(-180, 180) + " " + real(-60, 60) + "\n"; break;
      case 5: s += "look " + real(-180, 180) + " " + real(-60, 60) + "\n"; break;
      case 6: s += std::string("walk ") + pick({"forward", "back", "left", "right"}) + " " + real(0.1, 3) + "\n"; break;
      case 7: s += "fire\n"; break;
      // Lifting and unmounting are undone within the same step, so a later step does not start
      // with the headset still off. The pause in case 10 is paired in the same way.
      case 8: s += std::string(pick({"back\n", "lift\nwait 1\nrelease\n", "unmount\nwait 1\nmount\n"})); break;
      // "left" is listed twice, which gives it half of the draws.
      case 9: s += std::string("connect ") + pick({"left", "right", "headset", "left"}) + "\n"; break;
      case 10: s += "call GameManager.PauseGame true false\nwait " + real(0.2, 3) + "\ncall GameManager.PauseGame false false\n"; break;
      case 11: s += "call PlayerManager.InflictDamage " + std::to_string(std::uniform_int_distribution<int>(5, 120)(rng)) + " DEFAULT\n"; break;
      case 12: s += "call GameManager.RestartLevel\n"; break;
      case 13:
        s += std::string("call ObjectiveManager.TriggerObjective ") +
             pick({"L1_100_EXIT", "L1_101_EXIT", "L1_102_OFFICE", "L1_102_EXIT", "L1_103_EXIT", "L1_104_ESCAPE"}) + "\n";
        break;
      default: break;
    }
    const double pause = std::uniform_real_distribution<double>(0.05, 4)(rng);
    s += "wait " + engine::formatFloat(float(pause), 3) + "\n";
    // Only this closing pause counts towards the length, not the waits inside a command, such as
    // the second after "lift".
    planned += pause;
  }
  return s;
}

}  // namespace

std::map<std::string, std::size_t> samplePoolSizes() {
  std::map<std::string, std::size_t> sizes;
  // Adds rather than assigns, because several live pools can share a name: two of 10 and 15
  // objects count as 25.
  for (const ns_Brindle::PoolStats* pool : ns_Brindle::PoolRegistry::live()) sizes[pool->poolName()] += pool->poolSize();
  return sizes;
}

// Clears only the windows; peaks and leaks carry on over all runs, since the final report covers
// the whole soak.
void PoolGrowth::beginRun(double seconds) {
  seconds_ = seconds;
  for (auto& window : windows_) window.clear();
}

void PoolGrowth::sample(double elapsed, const std::map<std::string, std::size_t>& sizes) {
  // Peaks are taken before the warm-up check, so they include the start of a run that the windows
  // leave out.
  for (const auto& [name, size] : sizes) peaks_[name] = std::max(peaks_[name], size);
  if (seconds_ <= 0 || elapsed < seconds_ * 0.1) return;
  // In a 600 s run, samples before 60 s are dropped, and the windows begin at about 60, 240 and
  // 420 s. At 600 s the quotient comes to about 3, so the min keeps it in the last window.
  const std::size_t w = std::min<std::size_t>(2, static_cast<std::size_t>((elapsed / seconds_ - 0.1) / 0.3));
  for (const auto& [name, size] : sizes) windows_[w][name] = std::max(windows_[w][name], size);
}

std::vector<PoolGrowth::Leak> PoolGrowth::endRun() {
  std::vector<Leak> found;
  for (const auto& [name, last] : windows_[2]) {
    auto first = windows_[0].find(name), middle = windows_[1].find(name);
    if (first == windows_[0].end() || middle == windows_[1].end()) continue;  // came with a later scene
    const std::size_t a = first->second, b = middle->second;
    // All conditions must hold. Peaks of 40, 50 and 61 are a leak: 122 > 120 and 61 > 56. With 60
    // at the end, 120 > 120 fails. For small pools the slack decides: 4 objects must grow beyond
    // 20, however large the ratio.
    if (a < b && b < last && 2 * last > 3 * a && last > a + kSlack) found.push_back({name, a, last});
  }
  leaks_.insert(leaks_.end(), found.begin(), found.end());
  return found;
}

int runSoak(const SoakOptions& o) {
  namespace fs = std::filesystem;
  ns_Brindle::registerGameTypes(engine::TypeRegistry::global());
  fs::path prefsPath = o.prefs;
  const bool ownStore = prefsPath.empty();
  // The process id keeps soaks running side by side out of each other's store.
  if (ownStore) prefsPath = fs::temp_directory_path() / ("veldrun-soak-" + std::to_string(::getpid()) + ".sqlite");

  std::mt19937_64 rng(o.seed);
  // A run is at least a second long, as the runner takes a limit of 0 as no limit at all.
  const double total = o.hours * 3600.0, perRun = std::max(1.0, o.runMinutes * 60.0);
  const float frame = 1.0f / 72.0f;
  double played = 0;
  std::size_t errors = 0;
  std::vector<long> rssAfterRun;
  PoolGrowth pools;
  int run = 0;
  while (played < total) {
    // The last run gets what is left: an hour in runs of 25 minutes is 1500, 1500 and 600 s. A run
    // that ends early adds only its real time, so more runs follow.
    const double seconds = std::min(perRun, total - played);
    std::string scriptError;
    auto script = InputScript::parse(randomScript(rng, seconds), scriptError);
    if (!script) {
      std::fprintf(stderr, "veldrun: soak: %s\n", scriptError.c_str());
      return 2;
    }
    // Made outside the world's block so that it outlives the world and the store, which gets a
    // bare pointer to it.
    auto log = std::make_shared<CountingLog>();
    {
      engine::WorldConfig config;
      config.dataRoot = o.data;
      config.prefs = std::make_shared<engine::SqliteKeyValueStore>(prefsPath, log.get());
      config.log = log;
      // Drawn from the same generator as the scripts, so each world gets a seed of its own that
      // still follows from the soak's seed.
      config.randomSeed = rng();
      auto platform = std::make_shared<engine::platform::FakePlatform>();
      platform->setUser("soak");
      config.platform = platform;
      engine::World world(config);
      GameProbe probe = makeGameProbe(world, nullptr);
      // Copied now because the probe is moved into the runner below, while the state is asked for
      // after the run.
      auto stateName = probe.stateName;
      // The pools, every ten seconds of game time.
      pools.beginRun(seconds);
      long frames = 0;
      // Ten seconds at 72 frames a second are 720 frames.
      const long framesPerSample = std::lround(10.0 / frame);
      auto after = probe.afterFrame;
      // Wraps the probe's own hook, which is held by value; the frame counter and the pools are
      // held by reference and must outlive the runner.
      probe.afterFrame = [&, after] {
        if (after) after();
        if (++frames % framesPerSample == 0) pools.sample(double(frames) * frame, samplePoolSizes());
      };
      if (!world.start("Init")) {
        std::fprintf(stderr, "veldrun: soak: the start-up scene does not load from %s\n", o.data.c_str());
        return 2;
      }
      ScriptRunner runner(world, std::move(probe), frame);
      RunResult result = runner.run(*script, seconds);
      const std::string state = stateName ? stateName() : std::string();
      // Taken before the shutdown, while the run's pools are still live; this sample also gives
      // the last window the state at the very end.
      const std::map<std::string, std::size_t> sizes = samplePoolSizes();
      pools.sample(runner.elapsed(), sizes);
      std::size_t pooled = 0;
      for (const auto& entry : sizes) pooled += entry.second;
      const std::vector<PoolGrowth::Leak> leaks = pools.endRun();
      played += runner.elapsed();
      world.shutdown();
      // Read after the shutdown, so errors logged while shutting down count too.
      errors += log->errors;
      const Memory m = readMemory();
      rssAfterRun.push_back(m.rss);
      std::printf("veldrun: soak run %d: %s s, state %s, %zu error line(s), %s, rss %ld kB, %zu pooled object(s) in %zu pool(s)\n",
                  ++run, engine::formatFloat(float(runner.elapsed()), 5).c_str(), state.empty() ? "(none)" : state.c_str(),
                  log->errors, result.status == RunResult::Status::ExpectationFailed ? result.message.c_str() : "ok",
                  m.rss, pooled, sizes.size());
      for (const PoolGrowth::Leak& leak : leaks)
        std::printf("veldrun: soak run %d: pool %s keeps growing: %zu, then %zu objects\n", run, leak.pool.c_str(),
                    leak.earlier, leak.later);
      if (runner.elapsed() <= 0) break;  // nothing moves: stop rather than spin
    }
  }
  // Only a store made here is removed, with the two side files SQLite keeps in write-ahead mode.
  // The error code keeps a failed removal from throwing.
  if (ownStore) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(prefsPath.string() + suffix, ec);
  }
  const Memory m = readMemory();
  // After the first run everything is warm: later runs may not keep adding memory.
  bool grows = false;
  if (rssAfterRun.size() >= 3) {
    const long warm = rssAfterRun[1];
    // Compares the last run with the second, allowing a quarter more but at least 32 MB. From
    // 200000 kB the limit is 250000; from 100000 kB it is 132768, as a quarter would be less than
    // 32768.
    grows = rssAfterRun.back() > warm + std::max(32L * 1024, warm / 4);
  }
  // The largest pools, largest first.
  std::vector<std::pair<std::size_t, std::string>> largest;
  for (const auto& [name, size] : pools.peaks()) largest.emplace_back(size, name);
  // Equal sizes are ordered by name, so the report's order is fixed.
  std::sort(largest.begin(), largest.end(), [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  std::string peaks;
  for (std::size_t i = 0; i < largest.size() && i < 8; ++i)
    peaks.append(i ? ", " : "").append(largest[i].second).append(" ").append(std::to_string(largest[i].first));
  std::printf("veldrun: soak: largest pools: %s\n", peaks.empty() ? "(none)" : peaks.c_str());
  const bool leaking = !pools.leaks().empty();
  std::printf("veldrun: soak: %s h of game time in %d run(s), %zu error line(s), peak rss %ld kB, final rss %ld kB%s%s\n",
              engine::formatFloat(float(played / 3600.0), 4).c_str(), run, errors, m.peak, m.rss,
              grows ? ", memory keeps growing" : "", leaking ? ", a pool keeps growing" : "");
  return grows || leaking ? 1 : 0;
}

}  // namespace app
