// veldrun: plays the game headless from the start-up scene, driven by an input script.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/DataCheck.hpp"
#include "app/GameHooks.hpp"
#include "app/InputScript.hpp"
#include "app/ScriptRunner.hpp"
#include "app/TraceRecorder.hpp"
#include "tools/TraceFile.hpp"
#include "tools/TracePicture.hpp"
#include "tools/TraceReplay.hpp"
#include "core/GameTypes.hpp"
#include "engine/Log.hpp"
#include "engine/Platform.hpp"
#include "engine/Prefs.hpp"
#include "engine/Reflection.hpp"
#include "engine/Text.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"

#ifndef VELDRUN_VERSION
#define VELDRUN_VERSION "0.0.0"
#endif
#ifndef VELDRUN_DEFAULT_DATA
#define VELDRUN_DEFAULT_DATA "data"
#endif

namespace {

struct PlayOptions {
  std::string data = VELDRUN_DEFAULT_DATA;
  std::string user = "player";
  std::string prefs;
  std::string script;
  std::string platformFail;
  std::string logFile;
  std::string traceFile;
  double traceEvery = 1.0 / 30;
  double fps = 72;
  double seconds = 0;
  bool realtime = false;
  bool quiet = false;
};

// Paces frames to the wall clock when asked.
class Pacer {
public:
  explicit Pacer(bool on, double frame) : on_(on), frame_(frame), start_(std::chrono::steady_clock::now()) {}
  void wait(double loopTime) const {
    if (!on_) return;
    auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(loopTime));
    std::this_thread::sleep_until(due);
  }
  double frame() const noexcept { return frame_; }

private:
  bool on_;
  double frame_;
  std::chrono::steady_clock::time_point start_;
};

int play(const PlayOptions& o) {
  if (!(o.fps >= 1 && o.fps <= 1000)) {
    std::fprintf(stderr, "veldrun: --fps must be between 1 and 1000\n");
    return 2;
  }
  if (o.seconds < 0) {
    std::fprintf(stderr, "veldrun: --seconds must not be negative\n");
    return 2;
  }
  std::filesystem::path data(o.data);
  std::error_code ec;
  if (!std::filesystem::is_directory(data / "scenes", ec)) {
    std::fprintf(stderr, "veldrun: %s is not a data folder (no scenes/)\n", o.data.c_str());
    return 2;
  }
  std::filesystem::path scriptPath = o.script.empty() ? data / "scripts" / "demo.txt" : std::filesystem::path(o.script);
  std::ifstream in(scriptPath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "veldrun: cannot read the script %s\n", scriptPath.string().c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto script = app::InputScript::parse(text.str(), error);
  if (!script) {
    std::fprintf(stderr, "veldrun: %s: %s\n", scriptPath.string().c_str(), error.c_str());
    return 2;
  }

  auto fanout = std::make_shared<engine::LogFanout>();
  auto capture = std::make_shared<engine::LogCapture>();
  fanout->add(capture);
  std::shared_ptr<engine::Logger> console;
  if (!o.quiet) {
    console = std::make_shared<engine::ConsoleLog>(stdout);
    fanout->add(console);
  }
  if (!o.logFile.empty()) fanout->add(std::make_shared<engine::FileLog>(o.logFile));

  std::filesystem::path prefsPath = o.prefs.empty() ? engine::defaultPrefsPath() : std::filesystem::path(o.prefs);
  auto prefs = std::make_shared<engine::SqliteKeyValueStore>(prefsPath, fanout.get());

  ns_Brindle::registerGameTypes(engine::TypeRegistry::global());
  engine::WorldConfig config;
  config.dataRoot = data;
  config.prefs = prefs;
  config.log = fanout;
  engine::World world(config);
  world.platform().setUser(o.user);
  if (o.platformFail == "request") world.platform().failRequests(true);
  if (o.platformFail == "answer") world.platform().answerWithError("the platform could not identify the user");

  auto printPanel = [&](const std::string& line) {
    if (!o.quiet) std::printf("[panels] %s\n", line.c_str());
  };
  app::GameProbe probe = app::makeGameProbe(world, printPanel);
  Pacer pacer(o.realtime, 1.0 / o.fps);
  app::ScriptRunner* runnerPtr = nullptr;
  std::ofstream traceOut;
  std::unique_ptr<app::TraceRecorder> recorder;
  if (!o.traceFile.empty()) {
    traceOut.open(o.traceFile, std::ios::binary | std::ios::trunc);
    if (!traceOut) {
      std::fprintf(stderr, "veldrun: cannot write the trace %s\n", o.traceFile.c_str());
      return 2;
    }
    recorder = std::make_unique<app::TraceRecorder>(world, traceOut, o.traceEvery, app::makeTraceSources(world));
  }
  auto after = probe.afterFrame;
  probe.afterFrame = [&] {
    if (after) after();
    if (runnerPtr && recorder) recorder->afterFrame(runnerPtr->elapsed());
    if (runnerPtr) pacer.wait(runnerPtr->elapsed());
  };
  if (!world.start("Init")) {
    std::fprintf(stderr, "veldrun: the start-up scene \"Init\" does not load from %s\n", o.data.c_str());
    return 2;
  }
  auto stateName = probe.stateName;
  app::ScriptRunner runner(world, std::move(probe), static_cast<float>(1.0 / o.fps));
  runnerPtr = &runner;
  app::RunResult result = runner.run(*script, o.seconds);
  std::string state = stateName ? stateName() : std::string();
  int health = app::playerHealth();
  recorder.reset();
  world.shutdown();
  std::string summary = "veldrun: state " + (state.empty() ? std::string("(none)") : state) + ", " +
                        engine::formatFloat(static_cast<float>(runner.elapsed()), 4) + " s, " +
                        std::to_string(world.time().frameCount()) + " frames, health " +
                        (health < 0 ? std::string("-") : std::to_string(health));
  switch (result.status) {
    case app::RunResult::Status::ExpectationFailed:
      std::printf("%s\nveldrun: %s: %s\n", summary.c_str(), scriptPath.string().c_str(), result.message.c_str());
      return 1;
    case app::RunResult::Status::Quit:
      std::printf("%s (quit)\n", summary.c_str());
      return 0;
    case app::RunResult::Status::TimeUp:
      std::printf("%s (time limit)\n", summary.c_str());
      return 0;
    case app::RunResult::Status::Finished:
      std::printf("%s\n", summary.c_str());
      return 0;
  }
  return 0;
}

int pictureCommand(const std::string& trace, double at, bool sheet, const std::string& out) {
  std::string error;
  auto t = tools::readTraceFile(trace, error);
  if (!t) {
    std::fprintf(stderr, "veldrun: %s: %s\n", trace.c_str(), error.c_str());
    return 2;
  }
  const bool ok = sheet ? tools::drawContactSheet(*t, out, error) : tools::drawMoment(*t, at, out, error);
  if (!ok) {
    std::fprintf(stderr, "veldrun: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int replayCommand(const std::string& trace, const std::string& out) {
  std::string error;
  if (!tools::writeReplayPage(trace, out, error)) {
    std::fprintf(stderr, "veldrun: %s: %s\n", trace.c_str(), error.c_str());
    return 2;
  }
  return 0;
}

int checkDataCommand(const std::string& dataDir) {
  ns_Brindle::registerGameTypes(engine::TypeRegistry::global());
  app::installGameDataCheckers();
  app::DataCheckResult r = app::checkData(dataDir);
  for (const auto& p : r.problems) std::printf("%s\n", p.c_str());
  std::printf("veldrun: checked %d files, %zu problem(s)\n", r.filesChecked, r.problems.size());
  return r.problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"veldrun — plays the game headless, driven by an input script"};
  cli.set_version_flag("--version", std::string("veldrun ") + VELDRUN_VERSION);
  cli.require_subcommand(1);
  PlayOptions o;
  auto* playCmd = cli.add_subcommand("play", "run the game from the start-up scene");
  playCmd->add_option("--data", o.data, "data folder")->capture_default_str();
  playCmd->add_option("--user", o.user, "the platform's logged-in user id")->capture_default_str();
  playCmd->add_option("--prefs", o.prefs, "preferences file (default: the user's data folder)");
  playCmd->add_option("--script", o.script, "input script (default: DATA/scripts/demo.txt)");
  playCmd->add_option("--fps", o.fps, "frames per second of game-loop time")->capture_default_str();
  playCmd->add_option("--seconds", o.seconds, "stop after this much loop time (0: when the script ends)");
  playCmd->add_flag("--realtime", o.realtime, "pace frames to the clock");
  playCmd->add_option("--platform-fail", o.platformFail, "make the user request fail")
      ->check(CLI::IsMember({"request", "answer"}));
  playCmd->add_option("--log", o.logFile, "also append the log to this file");
  playCmd->add_flag("--quiet", o.quiet, "print only the summary");
  playCmd->add_option("--trace", o.traceFile, "record the run for picture and replay");
  playCmd->add_option("--trace-every", o.traceEvery, "seconds between trace samples (0: every frame)")
      ->check(CLI::Range(0.0, 60.0))
      ->capture_default_str();
  std::string pictureTrace, pictureOut;
  double pictureAt = 0;
  bool contactSheet = false;
  auto* pictureCmd = cli.add_subcommand("picture", "draw a moment of a recorded run (PNG, or SVG by file name)");
  pictureCmd->add_option("trace", pictureTrace, "trace file")->required();
  pictureCmd->add_option("--at", pictureAt, "seconds into the run")->check(CLI::NonNegativeNumber);
  pictureCmd->add_flag("--contact-sheet", contactSheet, "draw the run's main moments on one page");
  pictureCmd->add_option("-o", pictureOut, "output file")->required();
  std::string replayTrace, replayOut;
  auto* replayCmd = cli.add_subcommand("replay", "write a self-contained page that replays a recorded run");
  replayCmd->add_option("trace", replayTrace, "trace file")->required();
  replayCmd->add_option("-o", replayOut, "output page (.html)")->required();
  std::string checkDir = VELDRUN_DEFAULT_DATA;
  auto* checkCmd = cli.add_subcommand("check-data", "load and check every piece of authored data");
  checkCmd->add_option("--data", checkDir, "data folder")->capture_default_str();
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (playCmd->parsed()) return play(o);
  if (checkCmd->parsed()) return checkDataCommand(checkDir);
  if (pictureCmd->parsed()) return pictureCommand(pictureTrace, pictureAt, contactSheet, pictureOut);
  if (replayCmd->parsed()) return replayCommand(replayTrace, replayOut);
  return 2;
}
