#pragma once
// Plays an input script against a running world, frame by frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.hpp"
#include "app/LogWatch.hpp"
#include "engine/Math.hpp"
#include "engine/VrInput.hpp"

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace app {

// What the runner needs to know of the game (kept apart so the runner stays engine-only).
struct GameProbe {
  std::function<std::string()> stateName;                         // current game state, "" if none
  std::function<engine::SceneObject*(const std::string&)> findId;  // registered scene object by id
  std::function<engine::Vec3()> remoteOrigin;                      // where the pointing ray starts
  std::function<engine::Quat()> trackingToWorld;                   // rotation of the tracking space
  std::function<void()> afterFrame;                                // e.g. print the panel view
  // Appended: the game is running (the runner exists); listeners may subscribe now.
  std::function<void()> attach;
  std::function<std::optional<engine::Vec3>()> playerPosition;     // none without a player
  // A game check (expect health, panel, position, objective, weapon, item): "" when it holds,
  // otherwise what was found.
  std::function<std::string(const ScriptLine&)> check;
  // The player's state in a few lines, printed with a failed expectation.
  std::function<std::string()> playerReport;
};

struct RunResult {
  enum class Status { Finished, Quit, ExpectationFailed, TimeUp } status = Status::Finished;
  std::string message;  // for failures: "line N: ..."
  int line = 0;         // the line that failed, or that was running when the run stopped
  // For Quit: the script's own `quit` ran, or its `until quit` held. Otherwise the game quit
  // by itself before the script ended.
  bool quitByScript = false;
  int expectationsPassed = 0;
  int expectationsFailed = 0;
};

class ScriptRunner {
public:
  // `logWatch`: a watch the owner put into the world's log, so it hears every line as written.
  // Without one the runner reads the lines of the world's log capture (tests).
  ScriptRunner(engine::World& world, GameProbe probe, float frameSeconds, std::shared_ptr<LogWatch> logWatch = nullptr);
  // Runs the script; stops early when the game quits or `maxSeconds` of loop time have passed (<= 0: no limit).
  RunResult run(const InputScript& script, double maxSeconds);
  // A live session feeds lines one at a time instead: begin, then perform each (false once the
  // run has stopped: the game quit, the time limit, a failed expectation), then result.
  // A script's log checks are watched from its start; a live session (no script) watches none.
  void begin(double maxSeconds, const InputScript* script = nullptr);
  bool perform(const ScriptLine& line);
  const RunResult& result() const noexcept { return result_; }
  // One frame, with the per-frame hook.
  void frame();
  double elapsed() const noexcept { return elapsed_; }
  const GameProbe& probe() const noexcept { return probe_; }

private:
  // One method per command; false stops the script (result_ says why).
  bool runLine(const ScriptLine& l);
  bool wait(const ScriptLine& l);
  bool frames(const ScriptLine& l);
  bool until(const ScriptLine& l);
  bool untilQuit(const ScriptLine& l);
  bool expectState(const ScriptLine& l);
  bool expectLog(const ScriptLine& l);
  bool expectPref(const ScriptLine& l);
  bool expectGame(const ScriptLine& l);
  bool connect(const ScriptLine& l);
  bool point(const ScriptLine& l);
  bool swipe(const ScriptLine& l);
  bool walk(const ScriptLine& l);
  bool walkTo(const ScriptLine& l);
  bool turnTo(const ScriptLine& l);
  bool call(const ScriptLine& l);

  bool runFor(double seconds);
  bool stopped();
  bool fail(const ScriptLine& l, std::string why);
  bool pass();
  bool inState(const std::string& name) const;
  std::string currentState() const;
  // A log line containing `text` was written since the script began.
  bool logSince(const std::string& text);
  // Brings the watch up to date with the capture, when it is fed from one.
  void pullCapturedLines();
  // Turns the head so that the view looks along `direction` (world space, flattened).
  void face(engine::Vec3 direction);
  engine::Quat aimRotation(double yaw, double pitch) const;

  engine::vr::FakeVrInput& input() const;

  engine::World& world_;
  GameProbe probe_;
  float frame_;
  double elapsed_ = 0;
  double limit_ = 0;
  std::shared_ptr<LogWatch> watch_;
  bool watchFromCapture_ = false;
  std::size_t captureCursor_ = 0;
  // Per script line: the log texts whose last check is that line (forgotten once it ran).
  std::vector<std::vector<std::string>> lastLogChecks_;
  RunResult result_;
  engine::vr::Controller controller_ = engine::vr::Controller::HeadsetTouchpad;
};

}  // namespace app
