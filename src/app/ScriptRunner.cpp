/*
 * Plays a parsed script against a world by setting a fake VR device and stepping frames of fixed
 * length. A command handler returns true to go on and false to end the run, with the reason
 * already stored in result_. begin() must come before the first perform(), since it sets the time
 * limit, arms the log watch and clears the result; run() does this and then takes the lines in
 * order. Time is the sum of the frames stepped here, not wall time, and the chosen controller
 * stays in force from line to line.
 */
#include "app/ScriptRunner.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Assert.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/Reflection.hpp"
#include "engine/Text.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"

namespace app {

// The program and the tests give the world a scripted input device.
engine::vr::FakeVrInput& ScriptRunner::input() const {
  auto* scripted = dynamic_cast<engine::vr::FakeVrInput*>(&world_.vrInput());
  VELDRUN_ASSERT(scripted, "ScriptRunner needs a world whose VR input is a FakeVrInput");
  return *scripted;
}

using engine::vr::Controller;

ScriptRunner::ScriptRunner(engine::World& world, GameProbe probe, float frameSeconds, std::shared_ptr<LogWatch> logWatch)
    : world_(world), probe_(std::move(probe)), frame_(frameSeconds), watch_(std::move(logWatch)) {
  // A runner given no watch makes its own and must feed it from the world's log capture; a watch
  // handed in gets no lines from this class.
  if (!watch_) {
    watch_ = std::make_shared<LogWatch>();
    watchFromCapture_ = true;
  }
  if (probe_.attach) probe_.attach();
}

void ScriptRunner::frame() {
  world_.step(frame_);
  elapsed_ += frame_;
  if (probe_.afterFrame) probe_.afterFrame();
}

// Takes whole frames: 0.3 s at 0.125 s a frame runs three and moves the clock by 0.375. The 1e-9
// keeps a tiny rounding shortfall in the sum from costing an extra frame. An early stop is only
// returned, not recorded in result_.
bool ScriptRunner::runFor(double seconds) {
  double end = elapsed_ + seconds - 1e-9;
  while (elapsed_ < end) {
    if (world_.quitRequested()) return false;
    if (limit_ > 0 && elapsed_ >= limit_) return false;
    frame();
  }
  return !world_.quitRequested();
}

// Records the reason as well as reporting it. Quit is tested first, so a game that quits in the
// frame that uses up the time counts as Quit. A limit of zero or less means no limit.
bool ScriptRunner::stopped() {
  if (world_.quitRequested()) {
    result_.status = RunResult::Status::Quit;
    return true;
  }
  if (limit_ > 0 && elapsed_ >= limit_) {
    result_.status = RunResult::Status::TimeUp;
    return true;
  }
  return false;
}

// Commands that are not checks, such as point or call, also fail through here and so add to the
// failed expectations. The false result lets a handler return this call directly to end the run.
bool ScriptRunner::fail(const ScriptLine& l, std::string why) {
  result_.status = RunResult::Status::ExpectationFailed;
  result_.message = "line " + std::to_string(l.line) + ": " + why;
  ++result_.expectationsFailed;
  return false;
}

bool ScriptRunner::pass() {
  ++result_.expectationsPassed;
  return true;
}

std::string ScriptRunner::currentState() const { return probe_.stateName ? probe_.stateName() : std::string(); }

bool ScriptRunner::inState(const std::string& name) const {
  // Without a stateName hook no name matches, not even an empty one.
  return probe_.stateName && engine::equalsIgnoreCase(probe_.stateName(), name);
}

void ScriptRunner::pullCapturedLines() {
  if (!watchFromCapture_) return;
  auto* capture = world_.logCapture();
  if (!capture) return;
  const auto& lines = capture->lines();
  if (captureCursor_ > lines.size()) captureCursor_ = lines.size();  // the capture was cleared
  // The cursor stays behind the last line passed on, so repeated checks do not scan old lines
  // again.
  for (; captureCursor_ < lines.size(); ++captureCursor_) watch_->write(lines[captureCursor_].level, lines[captureCursor_].text);
}

bool ScriptRunner::logSince(const std::string& text) {
  // Pull first: with a watch fed from the capture, the lookup would otherwise miss what the latest
  // frames logged.
  pullCapturedLines();
  return watch_->seen(text);
}

engine::Quat ScriptRunner::aimRotation(double yaw, double pitch) const {
  // Pitch in the script is up-positive; the engine's pitch turns forward down.
  return engine::fromEulerDegrees({static_cast<float>(-pitch), static_cast<float>(yaw), 0});
}

// Turns the head towards a world direction, keeping it level. A direction with almost no
// horizontal length has no usable yaw, so the head stays as it is. The head pose is in tracking
// space, so the world rotation has the tracking rotation taken out: with tracking turned by 90
// degrees and a target at yaw 120, the head gets yaw 30.
void ScriptRunner::face(engine::Vec3 direction) {
  direction.y = 0;
  if (engine::sqrLength(direction) < 1e-8f) return;
  engine::Quat toTracking = probe_.trackingToWorld ? engine::inverse(probe_.trackingToWorld()) : engine::Quat::identity();
  auto& vr = input();
  vr.setHeadPose(vr.headPosition(), toTracking * engine::lookRotation(direction));
}

// ---- commands -------------------------------------------------------------------------------

bool ScriptRunner::wait(const ScriptLine& l) {
  // The result can be ignored: a quit or an expired limit is found by stopped() before the next
  // line or at the end of run().
  runFor(l.a);
  return true;
}

bool ScriptRunner::frames(const ScriptLine& l) {
  // The count is truncated, so 2.9 runs two frames, and zero or less runs none.
  for (long long i = 0; i < static_cast<long long>(l.a) && !stopped(); ++i) frame();
  return true;
}

bool ScriptRunner::until(const ScriptLine& l) {
  const bool state = l.command == Command::UntilState;
  const double end = elapsed_ + l.within;
  // The condition is tested before anything else in each round. One that already holds passes
  // without a frame, and one met in the very frame where the game quits or the time runs out still
  // passes.
  while (!(state ? inState(l.text) : logSince(l.text))) {
    if (stopped()) return false;
    if (elapsed_ >= end) {
      const std::string within = engine::formatFloat(static_cast<float>(l.within));
      return fail(l, state ? "state is \"" + currentState() + "\" after " + within + " s, not \"" + l.text + "\""
                           : "no log line containing \"" + l.text + "\" within " + within + " s");
    }
    frame();
  }
  return pass();
}

bool ScriptRunner::untilQuit(const ScriptLine& l) {
  const double end = elapsed_ + l.within;
  while (!world_.quitRequested()) {
    // The limit is tested here and not through stopped(), which would take the awaited quit for an
    // ordinary end.
    if (limit_ > 0 && elapsed_ >= limit_) {
      result_.status = RunResult::Status::TimeUp;
      return false;
    }
    if (elapsed_ >= end)
      return fail(l, "the game has not quit after " + engine::formatFloat(static_cast<float>(l.within)) + " s");
    frame();
  }
  // The check has passed, yet the handler returns false, because nothing can run after the game
  // has quit. The flag marks the quit as one the script wanted.
  pass();
  result_.status = RunResult::Status::Quit;
  result_.quitByScript = true;
  return false;
}

bool ScriptRunner::expectState(const ScriptLine& l) {
  if (!inState(l.text)) return fail(l, "state is \"" + currentState() + "\", not \"" + l.text + "\"");
  return pass();
}

bool ScriptRunner::expectLog(const ScriptLine& l) {
  if (!logSince(l.text)) return fail(l, "no log line contains \"" + l.text + "\"");
  return pass();
}

bool ScriptRunner::expectPref(const ScriptLine& l) {
  auto& prefs = world_.prefs();
  if (!prefs.hasKey(l.text)) return fail(l, "no preference \"" + l.text + "\"");
  std::string value = prefs.getString(l.text);
  // An empty text and a zero number both read as nothing; an empty expectation matches either.
  bool emptyMatch = l.value.empty() && value.empty() && prefs.getInt(l.text) == 0 && prefs.getFloat(l.text) == 0;
  if (value.empty() && !emptyMatch) {
    // Numbers are compared in their text form.
    std::int32_t i = prefs.getInt(l.text);
    float f = prefs.getFloat(l.text);
    // The float form is used when the float is non-zero and differs from the integer: integer 0
    // with float 1.5 gives the float's text, integer 7 with float 0 gives "7". When both are zero
    // the text is "0".
    value = f != 0 && static_cast<float>(i) != f ? engine::formatFloat(f) : std::to_string(i);
  }
  if (value != l.value) return fail(l, "preference \"" + l.text + "\" is \"" + value + "\", not \"" + l.value + "\"");
  return pass();
}

bool ScriptRunner::expectGame(const ScriptLine& l) {
  if (!probe_.check) return fail(l, "this run cannot check the game");
  // The hook answers with an empty string when the check holds, otherwise with the failure text.
  std::string found = probe_.check(l);
  if (!found.empty()) return fail(l, found);
  return pass();
}

bool ScriptRunner::connect(const ScriptLine& l) {
  auto& vr = input();
  // Both remotes go off first, so that switching hands never leaves two connected.
  for (auto c : {Controller::LeftRemote, Controller::RightRemote}) vr.setConnected(c, false);
  if (l.text == "left") controller_ = Controller::LeftRemote;
  if (l.text == "right") controller_ = Controller::RightRemote;
  // With "none" the headset pad is disconnected below but stays the selected controller, so later
  // touch and trigger lines still address it.
  if (l.text == "headset" || l.text == "none") controller_ = Controller::HeadsetTouchpad;
  vr.setConnected(Controller::HeadsetTouchpad, l.text != "none");
  if (controller_ != Controller::HeadsetTouchpad) vr.setConnected(controller_, true);
  vr.setActiveController(controller_);
  frame();
  return true;
}

bool ScriptRunner::point(const ScriptLine& l) {
  engine::SceneObject* target = probe_.findId ? probe_.findId(l.text) : nullptr;
  if (!target) return fail(l, "no registered object \"" + l.text + "\"");
  // The ray starts at the muzzle, which moves as the remote turns: aim again from where it went,
  // so that small targets (keypad keys) are hit and not only large ones.
  for (int pass = 0; pass < 3; ++pass) {
    engine::Vec3 from = probe_.remoteOrigin ? probe_.remoteOrigin() : engine::Vec3{};
    engine::Vec3 dir = target->transform().position() - from;
    engine::Quat toTracking =
        probe_.trackingToWorld ? engine::inverse(probe_.trackingToWorld()) : engine::Quat::identity();
    // As in face(), the device takes its orientation in tracking space, so the world rotation is
    // converted.
    input().setOrientation(controller_, toTracking * engine::lookRotation(dir));
    // The muzzle has to follow the new orientation before the next pass reads its position, so
    // each pass needs its own frame and the command takes three.
    frame();
  }
  return true;
}

bool ScriptRunner::swipe(const ScriptLine& l) {
  // One stroke across the pad in six frames, lifted in the seventh.
  auto& vr = input();
  engine::Vec2 from{}, to{};
  if (l.text == "right") from = {-0.45f, 0}, to = {0.45f, 0};
  if (l.text == "left") from = {0.45f, 0}, to = {-0.45f, 0};
  if (l.text == "up") from = {0, -0.45f}, to = {0, 0.45f};
  if (l.text == "down") from = {0, 0.45f}, to = {0, -0.45f};
  for (int i = 0; i <= 5; ++i) {
    // t goes 0, 0.2 and so on to 1; a swipe to the right puts x at -0.45, -0.27, -0.09, 0.09, 0.27
    // and 0.45.
    float t = static_cast<float>(i) / 5.0f;
    vr.setTouchpad(controller_, from + (to - from) * t);
    frame();
  }
  vr.releaseTouchpad(controller_);
  frame();
  return true;
}

namespace {
constexpr engine::Vec2 kWalkForward{0, 0.9f};
}  // namespace

bool ScriptRunner::walk(const ScriptLine& l) {
  auto& vr = input();
  engine::Vec2 at = kWalkForward;
  if (l.text == "back") at = {0, -0.9f};
  if (l.text == "left") at = {-0.9f, 0};
  if (l.text == "right") at = {0.9f, 0};
  vr.setTouchpad(controller_, at);
  vr.setTouchpadClick(controller_, true);
  runFor(l.a);
  // This also runs when runFor() stopped early, so the pad is not left pressed; the frame after it
  // shows the release to the game.
  vr.setTouchpadClick(controller_, false);
  vr.releaseTouchpad(controller_);
  frame();
  return true;
}

bool ScriptRunner::walkTo(const ScriptLine& l) {
  // Close enough: a point is reached within a small step; an object is reached at arm's length
  // (its own collider keeps the player off its centre).
  const float reach = l.text.empty() ? 0.35f : 1.5f;
  engine::Vec3 target{static_cast<float>(l.a), 0, static_cast<float>(l.c)};
  std::string name = "(";
  name.append(engine::formatFloat(target.x, 4)).append(", ").append(engine::formatFloat(target.z, 4)).append(")");
  if (!l.text.empty()) {
    engine::SceneObject* object = probe_.findId ? probe_.findId(l.text) : nullptr;
    if (!object) return fail(l, "no registered object \"" + l.text + "\"");
    // The object's position is read once, before the walk starts; the player's is read again in
    // every round.
    target = object->transform().position();
    name = "\"" + l.text + "\"";
  }
  auto away = [&]() -> std::optional<engine::Vec3> {
    auto at = probe_.playerPosition ? probe_.playerPosition() : std::nullopt;
    if (!at) return std::nullopt;
    engine::Vec3 d = target - *at;
    // Height is ignored, so a target on a shelf or a step counts as reached from below it.
    d.y = 0;
    return d;
  };
  auto& vr = input();
  // Each way out of the loop has to call this, or the pad would stay pressed into whatever runs
  // next.
  auto lift = [&] {
    vr.setTouchpadClick(controller_, false);
    vr.releaseTouchpad(controller_);
  };
  const double end = elapsed_ + l.within;
  while (true) {
    auto d = away();
    if (!d) {
      lift();
      return fail(l, "there is no player to walk");
    }
    // Arrival is tested before the stop and the deadline, so reaching the target in the last
    // permitted frame succeeds. A player who starts within reach takes no step.
    if (engine::length(*d) <= reach) break;
    if (stopped()) {
      lift();
      return false;
    }
    if (elapsed_ >= end) {
      lift();
      return fail(l, "did not reach " + name + " within " + engine::formatFloat(static_cast<float>(l.within)) +
                         " s: " + engine::formatFloat(engine::length(*d), 3) + " m away");
    }
    // The bearing changes as the player moves, so the head is turned again before each step.
    face(*d);
    vr.setTouchpad(controller_, kWalkForward);
    vr.setTouchpadClick(controller_, true);
    frame();
  }
  lift();
  frame();
  return true;
}

bool ScriptRunner::turnTo(const ScriptLine& l) {
  engine::SceneObject* object = probe_.findId ? probe_.findId(l.text) : nullptr;
  if (!object) return fail(l, "no registered object \"" + l.text + "\"");
  auto at = probe_.playerPosition ? probe_.playerPosition() : std::nullopt;
  if (!at) return fail(l, "there is no player to turn");
  face(object->transform().position() - *at);
  frame();
  return true;
}

bool ScriptRunner::call(const ScriptLine& l) {
  auto dot = l.text.rfind('.');
  // The last dot separates the method, so "A.B.Run" gives class "A.B" and method "Run". Without a
  // dot, npos + 1 wraps to 0 and both names are the whole text.
  std::string cls = l.text.substr(0, dot), method = l.text.substr(dot + 1);
  const engine::TypeInfo* type = world_.types().findByName(cls);
  if (!type) return fail(l, "unknown class \"" + cls + "\"");
  const engine::MethodInfo* m = type->findMethod(method);
  if (!m || !m->isStatic)
    return fail(l, "\"" + l.text + "\" is not a registered public static method" +
                       (type->isOverloaded(method) ? " (overloaded)" : ""));
  std::string error;
  // The null instance is allowed because the test above lets only static methods through.
  if (!m->invoke(nullptr, l.args, error)) return fail(l, l.text + ": " + error);
  return true;
}

bool ScriptRunner::runLine(const ScriptLine& l) {
  auto& vr = input();
  // Commands that set one input and show it for one frame.
  auto oneFrame = [&](auto&& set) {
    set();
    // The frame belongs to the command: without it the next line could overwrite the input before
    // the game had seen it.
    frame();
    return true;
  };
  switch (l.command) {
    case Command::Wait: return wait(l);
    case Command::Frames: return frames(l);
    case Command::UntilState:
    case Command::UntilLog: return until(l);
    case Command::UntilQuit: return untilQuit(l);
    case Command::ExpectState: return expectState(l);
    case Command::ExpectLog: return expectLog(l);
    case Command::ExpectPref: return expectPref(l);
    case Command::ExpectHealth:
    case Command::ExpectPanel:
    case Command::ExpectPosition:
    case Command::ExpectObjective:
    case Command::ExpectWeapon:
    case Command::ExpectItem: return expectGame(l);
    case Command::Mount: return oneFrame([&] { vr.mount(); });
    case Command::Unmount: return oneFrame([&] { vr.unmount(); });
    case Command::Connect: return connect(l);
    case Command::Look: return oneFrame([&] { vr.setHeadPose(vr.headPosition(), aimRotation(l.a, l.b)); });
    case Command::Aim: return oneFrame([&] { vr.setOrientation(controller_, aimRotation(l.a, l.b)); });
    case Command::Point: return point(l);
    case Command::Touch:
      return oneFrame([&] { vr.setTouchpad(controller_, {static_cast<float>(l.a), static_cast<float>(l.b)}); });
    case Command::Lift:
      return oneFrame([&] {
        vr.releaseTouchpad(controller_);
        vr.setTouchpadClick(controller_, false);
      });
    case Command::Press:
      return oneFrame([&] {
        vr.setTouchpad(controller_, {static_cast<float>(l.a), static_cast<float>(l.b)});
        vr.setTouchpadClick(controller_, true);
      });
    case Command::Release:
      return oneFrame([&] {
        vr.setTouchpadClick(controller_, false);
        vr.releaseTouchpad(controller_);
      });
    case Command::Swipe: return swipe(l);
    case Command::TriggerDown: return oneFrame([&] { vr.setTrigger(controller_, true); });
    case Command::TriggerUp: return oneFrame([&] { vr.setTrigger(controller_, false); });
    case Command::Fire:
      // Press and release need a frame each; set within a single frame, the release would hide the
      // press.
      oneFrame([&] { vr.setTrigger(controller_, true); });
      return oneFrame([&] { vr.setTrigger(controller_, false); });
    case Command::Back:
      oneFrame([&] { vr.setBack(controller_, true); });
      return oneFrame([&] { vr.setBack(controller_, false); });
    case Command::Walk: return walk(l);
    case Command::WalkTo: return walkTo(l);
    case Command::TurnTo: return turnTo(l);
    case Command::Call: return call(l);
    case Command::Quit:
      // This ends the script without asking the world to quit.
      result_.status = RunResult::Status::Quit;
      result_.quitByScript = true;
      return false;
  }
  return true;
}

// Resets everything a run depends on. Without a script no text is watched. The texts are armed
// before the first line runs, so an expect log can match a line logged long before the check
// itself is reached.
void ScriptRunner::begin(double maxSeconds, const InputScript* script) {
  limit_ = maxSeconds;
  // Only the texts a log check of this script waits for are watched, each until its last check ran.
  std::vector<std::string> watched;
  lastLogChecks_.clear();
  if (script) {
    const auto& lines = script->lines();
    lastLogChecks_.assign(lines.size(), {});
    // Going backwards, the first check met for a text is its last one in the script. With checks
    // for "A" at indexes 0 and 2, only index 2 lists "A", so the text stays watched until that
    // line has run.
    for (std::size_t i = lines.size(); i-- > 0;) {
      const ScriptLine& l = lines[i];
      if (l.command != Command::UntilLog && l.command != Command::ExpectLog) continue;
      if (std::find(watched.begin(), watched.end(), l.text) != watched.end()) continue;
      watched.push_back(l.text);
      lastLogChecks_[i].push_back(l.text);
    }
  }
  // Lines captured before this point are skipped, so they cannot satisfy a check of this run.
  if (auto* capture = world_.logCapture()) captureCursor_ = capture->lines().size();
  watch_->watch(std::move(watched));
  result_ = RunResult{};
}

bool ScriptRunner::perform(const ScriptLine& l) {
  // Set before the stop test, so a run that ends between two lines reports the one it was about to
  // start.
  result_.line = l.line;
  return !stopped() && runLine(l);
}

RunResult ScriptRunner::run(const InputScript& script, double maxSeconds) {
  begin(maxSeconds, &script);
  const auto& lines = script.lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!perform(lines[i])) return result_;
    // Forgotten only after the line has passed, since the line itself still needs the flag.
    for (const std::string& text : lastLogChecks_[i]) watch_->forget(text);
  }
  // A last line such as wait returns true even if the game quit or the limit expired during it;
  // without this test that run would be reported as Finished.
  if (stopped()) return result_;
  // Zero stands for no particular line, as the script ran to its end.
  result_.line = 0;
  result_.status = RunResult::Status::Finished;
  return result_;
}

}  // namespace app
