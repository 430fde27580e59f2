// veldrun: plays the game headless from the start-up scene, driven by an input script.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "app/Autopilot.hpp"
#include "app/DataCheck.hpp"
#include "app/GameCatalogue.hpp"
#include "app/GameEventLog.hpp"
#include "app/GameHooks.hpp"
#include "app/InputScript.hpp"
#include "app/Reports.hpp"
#include "app/ScriptRunner.hpp"
#include "app/Soak.hpp"
#include "app/TraceRecorder.hpp"
#include "app/Window.hpp"
#include "core/GameTypes.hpp"
#include "engine/Log.hpp"
#include "engine/Platform.hpp"
#include "engine/Prefs.hpp"
#include "engine/Reflection.hpp"
#include "engine/Text.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"
#include "tools/TraceFile.hpp"
#include "tools/TracePicture.hpp"
#include "tools/TraceReplay.hpp"
#include "tools/ViewModule.hpp"

#ifndef VELDRUN_VERSION
// Used when the build does not define a version; `--version` prints whichever applies.
#define VELDRUN_VERSION "0.0.0"
#endif
#ifndef VELDRUN_DEFAULT_DATA
// A relative path, so without a build setting the commands look for their data under the directory
// they are started from.
#define VELDRUN_DEFAULT_DATA "data"
#endif

namespace {

// Settings of one run, shared by the play, test and window commands. The command-line parser
// writes straight into these fields, so the initial values here are also the defaults shown in the
// help. An empty string means the option was not given.
struct PlayOptions {
  std::string data = VELDRUN_DEFAULT_DATA;
  std::string user = "player";
  // Empty means engine::defaultPrefsPath(), chosen in playScript. testCommand puts a temporary
  // file here instead, so its scripts do not touch the player's preferences.
  std::string prefs;
  std::string script;
  // Either "request" or "answer", enforced by the option's check. Empty leaves the fake platform's
  // failure switches alone.
  std::string platformFail;
  std::string logFile;
  std::string jsonFile;
  std::string traceFile;
  // Seconds of loop time between trace samples, where 0 means every frame. At 72 frames per second
  // a frame lasts about 0.0139 s, so the default of about 0.0333 s spans between two and three
  // frames.
  double traceEvery = 1.0 / 30;
  // Sets the fixed step handed to ScriptRunner as 1 / fps, so it fixes how much game time a frame
  // covers, not how fast frames really run. Only --realtime ties the two together.
  double fps = 72;
  double seconds = 0;
  bool realtime = false;
  bool quiet = false;
  bool stamp = false;
};

// Paces frames to the wall clock when asked.
class Pacer {
public:
  // The clock starts at construction. playScript builds the pacer before loading the start-up
  // scene, so time spent loading is made up by early frames that do not sleep.
  explicit Pacer(bool on) : on_(on), start_(std::chrono::steady_clock::now()) {}
  // Sleeps until an absolute moment, start_ plus the loop time, rather than for one frame's
  // length. Small oversleeps therefore do not add up: at loop time 2.5 the wake-up is due 2.5 s
  // after start_ however the earlier frames went. A moment already past returns at once, which
  // lets a late run catch up.
  void wait(double loopTime) const {
    if (!on_) return;
    // The cast is needed because a duration in floating-point seconds does not convert implicitly
    // to the clock's whole ticks.
    auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(loopTime));
    std::this_thread::sleep_until(due);
  }

private:
  bool on_;
  std::chrono::steady_clock::time_point start_;
};

// Where a run's lines go: the console (unless quiet) and the --log file. Every line is flushed
// as it is written, so piped output keeps pace with the game.
class Output : public engine::Logger {
public:
  // The ConsoleLog is a temporary, built only to learn which markup suits stdout; this class does
  // its own printing. The file log depends on the path alone, so --quiet does not turn it off.
  Output(bool quiet, bool stamp, const std::string& logFile) : quiet_(quiet), stamp_(stamp) {
    mode_ = engine::ConsoleLog(stdout).mode();
    if (!logFile.empty()) file_ = std::make_unique<engine::FileLog>(logFile);
  }
  // The pointer is borrowed and read for every stamped line. playScript sets it once the world
  // exists and clears it on each way out, because this object outlives the world and, under the
  // test command, serves several in turn.
  void setWorld(const engine::World* world) noexcept { world_ = world; }

  // A game log line.
  void write(engine::LogLevel level, std::string_view text) override {
    // The file is written before the quiet test, so --quiet thins the console but leaves the log
    // complete.
    if (file_) file_->write(level, stamped(text));
    if (quiet_) return;
    // Kept as a member so the space it has grown can serve the next line.
    buffer_.clear();
    engine::renderLogLine(buffer_, level, stamped(text), mode_);
    print(buffer_);
  }
  // A line of the program's own channels ("[panels] ...", "[game] ...").
  void channel(std::string_view text) {
    if (file_) file_->write(engine::LogLevel::Info, stamped(text));
    if (!quiet_) print(stamped(text));
  }
  // A line printed even when quiet (summaries, failures), also kept in the file.
  void always(std::string_view text) {
    // Neither copy is stamped here, so summaries and failures look the same with or without
    // --stamp.
    if (file_) file_->write(engine::LogLevel::Info, text);
    print(std::string(text));
  }
  // Only in the file: where a run starts.
  void mark(std::string_view text) {
    if (file_) file_->write(engine::LogLevel::Info, text);
  }
  bool quiet() const noexcept { return quiet_; }

private:
  // Adds the game time and frame number in front, as in "[TIME #120] text" on frame 120. Without
  // --stamp, or while no world is set, the text comes back unchanged, which covers lines written
  // before the world is built or after it is gone.
  std::string stamped(std::string_view text) const {
    if (!stamp_ || !world_) return std::string(text);
    return "[" + app::formatGameSeconds(world_->time().unscaledTime()) + " #" + std::to_string(world_->time().frameCount()) +
           "] " + std::string(text);
  }
  // fwrite with an explicit length passes the text through untouched; as a printf format, a
  // percent sign in a game line would be interpreted.
  static void print(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }

  bool quiet_, stamp_;
  engine::Markup mode_ = engine::Markup::Plain;
  // Null when no log file was named, so each writer tests it first.
  std::unique_ptr<engine::FileLog> file_;
  const engine::World* world_ = nullptr;
  std::string buffer_;
};

// Returns 0 to go on or the exit code to stop with. It runs before any output or world exists, so
// messages go directly to stderr.
int checkOptions(const PlayOptions& o) {
  // Written as a negated range so that NaN is refused too: each comparison with NaN is false,
  // which makes the whole test true. The accepted range gives steps from 1 s down to 0.001 s.
  if (!(o.fps >= 1 && o.fps <= 1000)) {
    std::fprintf(stderr, "veldrun: --fps must be between 1 and 1000\n");
    return 2;
  }
  if (o.seconds < 0) {
    std::fprintf(stderr, "veldrun: --seconds must not be negative\n");
    return 2;
  }
  // Passing an error code keeps is_directory from throwing, so a path that cannot be examined ends
  // in the same message as a missing folder.
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::path(o.data) / "scenes", ec)) {
    std::fprintf(stderr, "veldrun: %s is not a data folder (no scenes/)\n", o.data.c_str());
    return 2;
  }
  return 0;
}

// Data that does not read at all stops the program before it plays.
int checkDataReads(const std::string& data) {
  // What reads is lent to the game's first read of each file, up to its first frame.
  auto problems = app::unreadableDataFiles(data, true);
  // Each problem is printed before the program stops, so one run shows them together.
  for (const auto& p : problems) std::fprintf(stderr, "veldrun: %s\n", p.c_str());
  return problems.empty() ? 0 : 2;
}

// Reads, parses and checks a script against the game's data; the errors name the file and lines.
// The catalogue is read for what the script's lines consult, unless one is given.
std::optional<app::InputScript> loadScript(const std::filesystem::path& path, const std::string& data, std::string& errors,
                                           const app::GameCatalogue* shared = nullptr) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // The text already carries the "veldrun: " prefix, as do the joined messages below, so callers
    // print it as it stands.
    errors = "veldrun: cannot read the script " + path.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto script = app::InputScript::parse(text.str(), error);
  std::vector<std::string> problems;
  // Checking needs a parsed script, both to work out which parts of the catalogue to read and to
  // have lines to test.
  if (script) {
    std::optional<app::GameCatalogue> own;
    // `own` stays empty when a catalogue is lent. The choice on the next line follows the same
    // test, so the empty one is not dereferenced.
    if (!shared) own = app::readGameCatalogue(data, app::catalogueNeeds(*script));
    problems = app::checkScript(*script, shared ? *shared : *own, engine::TypeRegistry::global());
  }
  // The parser hands back its errors as one text with a line for each. Splitting it lets parse
  // errors and check errors share the formatting below.
  if (!script) {
    std::stringstream lines(error);
    for (std::string l; std::getline(lines, l);) problems.push_back(l);
  }
  if (problems.empty()) return script;
  // Joins with line breaks between entries and none at the end. Two problems in a.txt become
  // "veldrun: a.txt: first", a break, then "veldrun: a.txt: second"; the caller adds the last
  // newline.
  for (const auto& p : problems) errors += (errors.empty() ? "" : "\n") + ("veldrun: " + path.string() + ": " + p);
  return std::nullopt;
}

// The default script sits inside the data folder, so changing --data also changes which demo is
// played.
std::filesystem::path scriptPathOf(const PlayOptions& o) {
  return o.script.empty() ? std::filesystem::path(o.data) / "scripts" / "demo.txt" : std::filesystem::path(o.script);
}

// One script played on a fresh world.
// With `live`, a live session chooses the input instead of the script.
app::RunReport playScript(const PlayOptions& o, const app::InputScript& script, const std::filesystem::path& scriptPath,
                          Output& out, app::LiveSession* live = nullptr) {
  app::RunReport report;
  report.script = scriptPath.string();
  std::filesystem::path prefsPath = o.prefs.empty() ? engine::defaultPrefsPath() : std::filesystem::path(o.prefs);
  out.mark("==== veldrun play: script " + scriptPath.string() + ", prefs " + prefsPath.string() + ", user " + o.user + " ====");
  if (!out.quiet()) out.always("veldrun: preferences " + prefsPath.string() + " (user " + o.user + ")");

  auto fanout = std::make_shared<engine::LogFanout>();
  // The script's log checks hear every line; no line is kept for them.
  auto logWatch = std::make_shared<app::LogWatch>();
  fanout->add(logWatch);
  // The deleter does nothing because the caller owns `out`, which sits on its stack. The fanout
  // needs a shared pointer, and an ordinary one would try to delete that object.
  auto sink = std::shared_ptr<engine::Logger>(&out, [](engine::Logger*) {});
  fanout->add(sink);
  // Opened when the game first reads or writes a preference, not before the first frame.
  auto prefs = std::make_shared<engine::DeferredKeyValueStore>([prefsPath, log = fanout.get()] {
    // The path is captured by copy and the log as a raw pointer, since opening may happen much
    // later. `fanout` is declared before `prefs` and `world`, so the local reference to it is
    // released after theirs.
    return std::make_unique<engine::SqliteKeyValueStore>(prefsPath, log);
  });

  engine::WorldConfig config;
  config.dataRoot = o.data;
  config.prefs = prefs;
  config.log = fanout;
  auto platform = std::make_shared<engine::platform::FakePlatform>();
  platform->setUser(o.user);
  // The two modes exercise different failures: "request" makes the request itself fail, while
  // "answer" lets it through and replies with an error.
  if (o.platformFail == "request") platform->failRequests(true);
  if (o.platformFail == "answer") platform->answerWithError("the platform could not identify the user");
  config.platform = platform;
  config.vrInput = std::make_shared<engine::vr::FakeVrInput>();
  // Declared after the log, preferences and platform it is configured with, so it is destroyed
  // before those local owners let go.
  engine::World world(config);
  out.setWorld(&world);

  // The callbacks hold `out`, `world` and `live` by reference, so they are valid only inside this
  // call; the hooks are detached before it returns normally.
  auto hooks = std::make_shared<app::GameHooks>(
      world, [&](const std::string& line) { out.channel("[panels] " + line); },
      [&](const std::string& line) {
        out.channel("[game] " + line);
        if (live) live->gameLine(world.time().unscaledTime(), line);
      });
  app::GameProbe probe = hooks->probe();
  Pacer pacer(o.realtime);
  // The frame callback has to be in place before the probe is moved into the runner, yet it needs
  // that runner. It captures this pointer by reference and skips the runner-dependent work while
  // it is still null.
  app::ScriptRunner* runnerPtr = nullptr;
  std::ofstream traceOut;
  std::unique_ptr<app::TraceRecorder> recorder;
  if (!o.traceFile.empty()) {
    // Opened before the scene starts, so an unwritable path ends the run with code 2 before
    // anything is played. An existing trace is overwritten.
    traceOut.open(o.traceFile, std::ios::binary | std::ios::trunc);
    if (!traceOut) {
      report.exitCode = 2;
      report.failure = "cannot write the trace " + o.traceFile;
      out.setWorld(nullptr);
      return report;
    }
    // The recorder writes into `traceOut` and reads the world, both declared earlier, so it cannot
    // outlive either, even on an early return.
    recorder = std::make_unique<app::TraceRecorder>(world, traceOut, o.traceEvery, app::makeTraceSources(world, hooks->panelView()));
  }
  // Keeps the callback the hooks installed, so the wrapper below adds to it instead of replacing
  // it.
  auto after = probe.afterFrame;
  // The order matters. The hooks' own work comes first, then the trace and the live session, and
  // the pacing sleep last, so time spent on the others comes out of the sleep rather than
  // lengthening the frame.
  probe.afterFrame = [&] {
    if (after) after();
    if (runnerPtr && recorder) recorder->afterFrame(runnerPtr->elapsed());
    if (runnerPtr && live) live->afterFrame(runnerPtr->elapsed());
    if (runnerPtr) pacer.wait(runnerPtr->elapsed());
  };
  // The result is held so that the lent data texts are dropped whether or not the scene loaded.
  const bool started = world.start("Init");
  app::forgetLentDataTexts();
  if (!started) {
    report.exitCode = 2;
    report.failure = "the start-up scene \"Init\" does not load from " + o.data;
    out.setWorld(nullptr);
    return report;
  }
  // `probe` is moved from here on, so later code goes through runner.probe(). The runner shares
  // `logWatch` with the fanout, which is how log checks see lines from the start-up scene too.
  app::ScriptRunner runner(world, std::move(probe), static_cast<float>(1.0 / o.fps), logWatch);
  runnerPtr = &runner;
  if (live) live->attach(world, hooks->panelView());
  // In a live session `script` is not run here; below, it only tells whether a quit was expected.
  // The time limit goes to either driver.
  report.result = live ? live->drive(runner, o.seconds) : runner.run(script, o.seconds);
  // The state callback may be unset, and calling an empty std::function would throw, so that case
  // reports an empty name.
  report.state = runner.probe().stateName ? runner.probe().stateName() : std::string();
  report.facts = hooks->facts();
  report.seconds = runner.elapsed();
  report.frames = world.time().frameCount();
  const auto& r = report.result;
  // Code 1 means the game ran but the outcome was wrong, against 2 for a run that could not be set
  // up. A quit fails only if the script neither caused it nor expects one; reaching the time limit
  // is not a failure.
  if (r.status == app::RunResult::Status::ExpectationFailed) {
    report.exitCode = 1;
    report.failure = r.message;
  } else if (r.status == app::RunResult::Status::Quit && !r.quitByScript && !script.expectsQuit()) {
    report.exitCode = 1;
    report.failure = "line " + std::to_string(r.line) + ": the game quit at " +
                     engine::formatFloat(static_cast<float>(runner.elapsed()), 4) +
                     " s, before the script ended (use \"until quit\" when the script expects it)";
  }
  // Taken before the hooks are detached, and only for failed runs, where it helps explain the
  // failure.
  if (report.exitCode != 0) report.playerState = hooks->report();
  // Teardown goes from the users to what they use: the recorder, the live session and the hooks
  // let go while the world still stands, and then it shuts down. The output keeps its world until
  // after that, so lines logged during shutdown can still be stamped.
  recorder.reset();
  if (live) live->detach();
  hooks->detach();
  world.shutdown();
  out.setWorld(nullptr);
  return report;
}

void printSummary(const app::RunReport& r, const std::filesystem::path& scriptPath, Output& out) {
  std::string summary = app::summaryLine(r);
  // Other results add nothing here; a failed expectation is told by its own line below.
  switch (r.result.status) {
    case app::RunResult::Status::Quit: summary += " (quit)"; break;
    case app::RunResult::Status::TimeUp: summary += " (time limit)"; break;
    default: break;
  }
  out.always(summary);
  if (!r.failure.empty()) {
    out.always("veldrun: " + scriptPath.string() + ": " + r.failure);
    std::string state = r.playerState;
    // always() ends each line itself, so a final newline is removed to avoid a blank line. The
    // empty test comes first because back() needs at least one character.
    if (!state.empty() && state.back() == '\n') state.pop_back();
    if (!state.empty()) out.always(state);
  }
}

// Steps run from cheap to costly, each able to stop the program. Game types are registered before
// the script is loaded because checking a script consults the type registry.
int play(const PlayOptions& o) {
  if (int code = checkOptions(o)) return code;
  if (int code = checkDataReads(o.data)) return code;
  ns_Brindle::registerGameTypes(engine::TypeRegistry::global());
  const std::filesystem::path scriptPath = scriptPathOf(o);
  std::string errors;
  auto script = loadScript(scriptPath, o.data, errors);
  if (!script) {
    std::fprintf(stderr, "%s\n", errors.c_str());
    return 2;
  }
  // Built only once the script has been accepted, so script errors go to stderr and not to the
  // --log file.
  Output out(o.quiet, o.stamp, o.logFile);
  app::RunReport report = playScript(o, *script, scriptPath, out);
  // A run that could not be set up has no result to sum up, so only its reason is printed.
  if (report.exitCode == 2) {
    std::fprintf(stderr, "veldrun: %s\n", report.failure.c_str());
    return 2;
  }
  printSummary(report, scriptPath, out);
  // Failing to write the JSON is reported but leaves the exit code alone, which speaks for the
  // game run.
  if (!o.jsonFile.empty() && !app::writeJsonSummary(o.jsonFile, report))
    std::fprintf(stderr, "veldrun: cannot write %s\n", o.jsonFile.c_str());
  return report.exitCode;
}

// The game live in a window, played by hand (after an optional start-up script).
int windowCommand(const PlayOptions& o, app::WindowOptions w) {
  if (int code = checkOptions(o)) return code;
  if (int code = checkDataReads(o.data)) return code;
  ns_Brindle::registerGameTypes(engine::TypeRegistry::global());
  // Unlike play, no script is assumed here: without --script the player has control from the
  // start.
  std::optional<app::InputScript> prelude;
  if (!o.script.empty()) {
    std::string errors;
    prelude = loadScript(o.script, o.data, errors);
    if (!prelude) {
      std::fprintf(stderr, "%s\n", errors.c_str());
      return 2;
    }
    // loadScript returns only the parsed form, so the file is read again to give the window the
    // script's exact text.
    std::ifstream in(o.script, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    w.script = o.script;
    w.scriptText = text.str();
  }
  // The rate is mentioned only when it differs from 72, the default in PlayOptions. If that
  // default changes, this number must change with it, or the hint would leave out a rate that is
  // needed.
  w.replayHint = "veldrun play --script FILE --user " + o.user + (o.fps != 72 ? " --fps " + engine::formatFloat(static_cast<float>(o.fps)) : "") +
                 ", on preferences as they were when the session began";
  std::string error;
  // The window borrows a pointer into `prelude`, which is declared earlier and so outlives it.
  auto window = app::openWindow(w, prelude ? &*prelude : nullptr, error);
  if (!window) {
    std::fprintf(stderr, "veldrun: %s\n", error.c_str());
    return 2;
  }
  Output out(o.quiet, o.stamp, o.logFile);
  // Stands in when there is no prelude, since playScript needs a script to ask whether a quit was
  // expected.
  const app::InputScript none;
  app::RunReport report = playScript(o, prelude ? *prelude : none, "window", out, window.get());
  window.reset();
  if (report.exitCode == 2) {
    std::fprintf(stderr, "veldrun: %s\n", report.failure.c_str());
    return 2;
  }
  printSummary(report, "window", out);
  if (!o.jsonFile.empty() && !app::writeJsonSummary(o.jsonFile, report))
    std::fprintf(stderr, "veldrun: cannot write %s\n", o.jsonFile.c_str());
  return report.exitCode;
}

// Several scripts, each on a fresh world and (unless --prefs names one) fresh preferences.
int testCommand(PlayOptions o, const std::vector<std::string>& scripts, const std::string& junitFile, bool verbose) {
  // Runs are silent unless --verbose is given; the PASS and FAIL lines still show because they go
  // through always().
  o.quiet = !verbose;
  if (int code = checkOptions(o)) return code;
  if (int code = checkDataReads(o.data)) return code;
  ns_Brindle::registerGameTypes(engine::TypeRegistry::global());
  // Read once for every script: what any script's lines may consult.
  const app::GameCatalogue catalogue = app::readGameCatalogue(o.data, app::kCatalogueStates | app::kCatalogueSequences);
  const bool freshPrefs = o.prefs.empty();
  std::vector<app::RunReport> reports;
  int passed = 0, failed = 0;
  Output out(o.quiet, o.stamp, o.logFile);
  for (const std::string& file : scripts) {
    const auto start = std::chrono::steady_clock::now();
    app::RunReport report;
    std::string errors;
    // A script that does not load is recorded as a failure with code 2, and the loop moves on to
    // the next one.
    auto script = loadScript(file, o.data, errors, &catalogue);
    if (!script) {
      report.script = file;
      report.exitCode = 2;
      report.failure = errors;
    } else {
      // A copy for each script, so the temporary preferences path set below does not carry over
      // into the shared options.
      PlayOptions run = o;
      const std::filesystem::path prefs =
          std::filesystem::temp_directory_path() / ("veldrun-test-" + std::to_string(::getpid()) + ".sqlite");
      if (freshPrefs) {
        // A file left by an earlier process with the same id would bring old preferences into a
        // fresh run. A missing file is not an error for remove. The process id in the name keeps
        // test commands running side by side apart.
        std::filesystem::remove(prefs);
        run.prefs = prefs.string();
      }
      report = playScript(run, *script, file, out);
      if (freshPrefs) std::filesystem::remove(prefs);
    }
    // Covers loading and checking the script as well as playing it.
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool ok = report.exitCode == 0;
    (ok ? passed : failed)++;
    // The nine characters cut are the length of "veldrun: ", which would be noise after PASS or
    // FAIL. The summary must hold at least nine characters, as substr throws when it starts past
    // the end.
    std::string line = std::string(ok ? "PASS " : "FAIL ") + file + "  (" + app::summaryLine(report).substr(9) + ")";
    out.always(line);
    if (!ok) {
      out.always("  " + report.failure);
      // always() adds a newline of its own, so the last character of the state text is left off.
      if (!report.playerState.empty()) out.always(report.playerState.substr(0, report.playerState.size() - 1));
    }
    reports.push_back(std::move(report));
  }
  out.always(std::to_string(passed) + " passed, " + std::to_string(failed) + " failed");
  if (!junitFile.empty() && !app::writeJunit(junitFile, reports))
    std::fprintf(stderr, "veldrun: cannot write %s\n", junitFile.c_str());
  // One failed script is enough for code 1, whatever its own code was; 2 is kept for options or
  // data that stop the whole command.
  return failed == 0 ? 0 : 1;
}

// `what` has been checked against the allowed names by the parser, and one branch below matches
// it. Objects and sequences print two columns split by a tab, which other tools can cut apart.
int listCommand(const std::string& what, const std::string& data) {
  ns_Brindle::registerGameTypes(engine::TypeRegistry::global());
  const app::GameCatalogue c = app::readGameCatalogue(data);
  if (what == "states")
    for (const auto& s : c.states) std::printf("%s\n", s.c_str());
  if (what == "levels")
    for (const auto& s : c.levels) std::printf("%s\n", s.c_str());
  if (what == "objects")
    for (const auto& [id, scene] : c.objects) std::printf("%s\t%s\n", id.c_str(), scene.c_str());
  if (what == "methods")
    for (const auto& s : c.methods) std::printf("%s\n", s.c_str());
  if (what == "sequences")
    for (const auto& [list, id] : c.sequences) std::printf("%s\t%s\n", list.c_str(), id.c_str());
  return 0;
}

int pictureCommand(const std::string& trace, double at, bool sheet, const std::string& out) {
  std::string error;
  // Without the view module nothing can be drawn: that is the set-up's fault, like bad options.
  if (!view::loadModule(error)) {
    std::fprintf(stderr, "veldrun: %s\n", error.c_str());
    return 2;
  }
  auto t = tools::readTraceFile(trace, error);
  if (!t) {
    std::fprintf(stderr, "veldrun: %s: %s\n", trace.c_str(), error.c_str());
    return 2;
  }
  // With the contact sheet chosen, `at` has no effect.
  const bool ok = sheet ? tools::drawContactSheet(*t, out, error) : tools::drawMoment(*t, at, out, error);
  if (!ok) {
    // Failing to draw gives 1, while a view module or trace that cannot be loaded gives 2.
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
  // The checkers and the game types are in place before checkData goes through the folder.
  app::installGameDataCheckers();
  app::DataCheckResult r = app::checkData(dataDir);
  // Problems go to stdout because they are this command's result, and finding any gives code 1.
  for (const auto& p : r.problems) std::printf("%s\n", p.c_str());
  std::printf("veldrun: checked %d files, %zu problem(s)\n", r.filesChecked, r.problems.size());
  return r.problems.empty() ? 0 : 1;
}

// The options keep references to the fields of `o` and fill them during parsing, so `o` must stay
// alive and in place until then. Preferences are left to each command, whose defaults differ.
void addRunOptions(CLI::App* cmd, PlayOptions& o) {
  cmd->add_option("--data", o.data, "data folder")->capture_default_str();
  cmd->add_option("--user", o.user, "the platform's logged-in user id")->capture_default_str();
  cmd->add_option("--fps", o.fps, "frames per second of game-loop time")->capture_default_str();
  cmd->add_option("--seconds", o.seconds, "stop after this much loop time (0: when the script ends)");
  cmd->add_option("--platform-fail", o.platformFail, "make the user request fail")
      ->check(CLI::IsMember({"request", "answer"}));
  cmd->add_option("--log", o.logFile, "also append the log, panel and game lines and the summary to this file");
  cmd->add_flag("--stamp", o.stamp, "prefix every line with the game time and frame");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"veldrun — plays the game headless, driven by an input script"};
  cli.set_version_flag("--version", std::string("veldrun ") + VELDRUN_VERSION);
  cli.require_subcommand(1);
  // Only the command named first is set up when there is one (each costs option objects and
  // their texts at every start); anything else sets up all, for the help and the errors.
  static constexpr std::string_view kCommands[] = {"play",   "test", "list",     "picture",   "replay",
                                                   "window", "soak", "autoplay", "check-data"};
  // Empty when no argument is given, which matches no command and so sets up all of them.
  const std::string_view first = argc > 1 ? argv[1] : "";
  // With "play" first, only play is set up; with "--help" first, nothing matches and the help can
  // list the lot. A command missing from the table would still work, at the price of setting up
  // everything.
  const bool one = std::find(std::begin(kCommands), std::end(kCommands), first) != std::end(kCommands);
  const auto wanted = [&](std::string_view name) { return !one || name == first; };
  // The option structs live outside the blocks that bind them because parsing writes into them
  // later.
  PlayOptions o;
  // Stays null when the command is not set up, which is why the dispatch at the end tests each
  // pointer before asking whether it was parsed.
  CLI::App* playCmd = nullptr;
  if (wanted("play")) {
    playCmd = cli.add_subcommand("play", "run the game from the start-up scene");
    addRunOptions(playCmd, o);
    playCmd->add_option("--prefs", o.prefs, "preferences file (default: the user's data folder)");
    playCmd->add_option("--script", o.script, "input script (default: DATA/scripts/demo.txt)");
    playCmd->add_flag("--realtime", o.realtime, "pace frames to the clock");
    playCmd->add_flag("--quiet", o.quiet, "print only the summary");
    playCmd->add_option("--json", o.jsonFile, "write the summary as JSON to this file");
    playCmd->add_option("--trace", o.traceFile, "record the run for picture and replay");
    playCmd->add_option("--trace-every", o.traceEvery, "seconds between trace samples (0: every frame)")
        ->check(CLI::Range(0.0, 60.0))
        ->capture_default_str();
  }

  // Kept apart from play's options so that neither command's bindings touch the other's values.
  PlayOptions t;
  std::vector<std::string> scripts;
  std::string junit;
  bool verbose = false;
  CLI::App* testCmd = nullptr;
  if (wanted("test")) {
    testCmd = cli.add_subcommand("test", "run scripts, each on a fresh game, and report each");
    addRunOptions(testCmd, t);
    testCmd->add_option("scripts", scripts, "input scripts")->required();
    testCmd->add_option("--prefs", t.prefs, "one preferences file shared by the scripts (default: fresh ones)");
    testCmd->add_option("--junit", junit, "write a JUnit XML report to this file");
    testCmd->add_flag("--verbose", verbose, "print each run's lines too");
  }

  std::string listWhat, listData = VELDRUN_DEFAULT_DATA;
  CLI::App* listCmd = nullptr;
  if (wanted("list")) {
    listCmd = cli.add_subcommand("list", "print what a script can name");
    // These names must match the branches of listCommand; a name allowed here but not handled
    // there would print nothing and still succeed.
    listCmd->add_option("what", listWhat, "states|levels|objects|methods|sequences")
        ->required()
        ->check(CLI::IsMember({"states", "levels", "objects", "methods", "sequences"}));
    listCmd->add_option("--data", listData, "data folder")->capture_default_str();
  }

  std::string pictureTrace, pictureOut;
  double pictureAt = 0;
  bool contactSheet = false;
  CLI::App* pictureCmd = nullptr;
  if (wanted("picture")) {
    pictureCmd = cli.add_subcommand("picture", "draw a moment of a recorded run (PNG, or SVG by file name)");
    pictureCmd->add_option("trace", pictureTrace, "trace file")->required();
    pictureCmd->add_option("--at", pictureAt, "seconds into the run")->check(CLI::NonNegativeNumber);
    pictureCmd->add_flag("--contact-sheet", contactSheet, "draw the run's main moments on one page");
    pictureCmd->add_option("-o", pictureOut, "output file")->required();
  }
  std::string replayTrace, replayOut;
  CLI::App* replayCmd = nullptr;
  if (wanted("replay")) {
    replayCmd = cli.add_subcommand("replay", "write a self-contained page that replays a recorded run");
    replayCmd->add_option("trace", replayTrace, "trace file")->required();
    replayCmd->add_option("-o", replayOut, "output page (.html)")->required();
  }
  // This command offers neither --trace nor --realtime, so playScript makes no recorder and its
  // pacer does not sleep.
  PlayOptions wo;
  app::WindowOptions windowOptions;
  CLI::App* windowCmd = nullptr;
  if (wanted("window")) {
    windowCmd = cli.add_subcommand("window", "play the game live in a window with keyboard and mouse");
    addRunOptions(windowCmd, wo);
    windowCmd->add_option("--prefs", wo.prefs, "preferences file (default: the user's data folder)");
    windowCmd->add_option("--record", windowOptions.record, "write the session as an input script to this file");
    windowCmd->add_option("--script", wo.script, "an input script played first, before the keyboard takes over");
    windowCmd->add_option("--shots", windowOptions.shots, "folder for frames saved with F12 (and the last frame)");
    windowCmd->add_option("--json", wo.jsonFile, "write the summary as JSON to this file");
    windowCmd->add_flag("--quiet", wo.quiet, "print only the summary");
  }
  app::SoakOptions soak;
  // Set before the option is added, because capture_default_str takes the value as it is at that
  // moment.
  soak.data = VELDRUN_DEFAULT_DATA;
  CLI::App* soakCmd = nullptr;
  if (wanted("soak")) {
    soakCmd = cli.add_subcommand("soak", "random input over the whole game for hours of game time");
    soakCmd->add_option("--data", soak.data, "data folder")->capture_default_str();
    soakCmd->add_option("--prefs", soak.prefs, "preferences file (default: a fresh one, removed after)");
    soakCmd->add_option("--hours", soak.hours, "game time")->capture_default_str()->check(CLI::Range(0.0, 1000.0));
    soakCmd->add_option("--seed", soak.seed, "random seed")->capture_default_str();
  }
  app::AutoplayOptions autoplay;
  autoplay.data = VELDRUN_DEFAULT_DATA;
  CLI::App* autoplayCmd = nullptr;
  if (wanted("autoplay")) {
    autoplayCmd = cli.add_subcommand("autoplay", "play levels from their objective data through the remote and headset");
    autoplayCmd->add_option("--level", autoplay.level, "one level (default: every level of the catalogue but home)");
    autoplayCmd->add_option("--data", autoplay.data, "data folder")->capture_default_str();
    autoplayCmd->add_option("--seed", autoplay.seed, "random seed")->capture_default_str();
    autoplayCmd->add_option("--trace", autoplay.traceFile, "record each level for picture and replay");
    autoplayCmd->add_option("--json", autoplay.jsonFile, "write the reports as JSON to this file");
    autoplayCmd->add_option("--fps", autoplay.fps, "frames per second of game-loop time")->capture_default_str();
    autoplayCmd->add_option("--level-seconds", autoplay.levelSeconds, "loop time allowed per level")->capture_default_str();
    autoplayCmd->add_flag("--quiet", autoplay.quiet, "print only the reports, not the game's log");
  }
  std::string checkDir = VELDRUN_DEFAULT_DATA;
  CLI::App* checkCmd = nullptr;
  if (wanted("check-data")) {
    checkCmd = cli.add_subcommand("check-data", "load and check every piece of authored data");
    checkCmd->add_option("--data", checkDir, "data folder")->capture_default_str();
  }
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version also arrive as exceptions, and for them exit() prints the text and
    // returns 0. The library's various error codes are folded into 2, the code used elsewhere for
    // bad options.
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (playCmd && playCmd->parsed()) return play(o);
  if (testCmd && testCmd->parsed()) return testCommand(t, scripts, junit, verbose);
  if (listCmd && listCmd->parsed()) return listCommand(listWhat, listData);
  if (checkCmd && checkCmd->parsed()) return checkDataCommand(checkDir);
  if (pictureCmd && pictureCmd->parsed()) return pictureCommand(pictureTrace, pictureAt, contactSheet, pictureOut);
  if (replayCmd && replayCmd->parsed()) return replayCommand(replayTrace, replayOut);
  if (windowCmd && windowCmd->parsed()) return windowCommand(wo, windowOptions);
  if (soakCmd && soakCmd->parsed()) return app::runSoak(soak);
  if (autoplayCmd && autoplayCmd->parsed()) return app::runAutoplay(autoplay);
  // A fallback: require_subcommand(1) already makes parsing fail when no command is given.
  return 2;
}
