#include "app/ScriptRunner.hpp"

#include <cmath>

#include "engine/Assert.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/Reflection.hpp"
#include "engine/Text.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"

namespace app {

using engine::vr::Controller;

ScriptRunner::ScriptRunner(engine::World& world, GameProbe probe, float frameSeconds)
    : world_(world), probe_(std::move(probe)), frame_(frameSeconds) {}

void ScriptRunner::frame() {
  world_.step(frame_);
  elapsed_ += frame_;
  if (probe_.afterFrame) probe_.afterFrame();
}

bool ScriptRunner::runFor(double seconds) {
  double end = elapsed_ + seconds - 1e-9;
  while (elapsed_ < end) {
    if (world_.quitRequested()) return false;
    if (limit_ > 0 && elapsed_ >= limit_) return false;
    frame();
  }
  return !world_.quitRequested();
}

bool ScriptRunner::expectState(const std::string& name) const {
  return probe_.stateName && engine::equalsIgnoreCase(probe_.stateName(), name);
}

engine::Quat ScriptRunner::aimRotation(double yaw, double pitch) const {
  // Pitch in the script is up-positive; the engine's pitch turns forward down.
  return engine::fromEulerDegrees({static_cast<float>(-pitch), static_cast<float>(yaw), 0});
}

namespace {
bool logSince(engine::World& world, std::size_t start, const std::string& text) {
  auto* capture = world.logCapture();
  if (!capture) return false;
  const auto& lines = capture->lines();
  for (std::size_t i = start; i < lines.size(); ++i)
    if (lines[i].text.find(text) != std::string::npos) return true;
  return false;
}
}  // namespace

RunResult ScriptRunner::run(const InputScript& script, double maxSeconds) {
  limit_ = maxSeconds;
  auto* capture = world_.logCapture();
  logStart_ = capture ? capture->lines().size() : 0;
  // The program and the tests give the world a scripted input device.
  auto* scripted = dynamic_cast<engine::vr::FakeVrInput*>(&world_.vrInput());
  VELDRUN_ASSERT(scripted, "ScriptRunner needs a world whose VR input is a FakeVrInput");
  auto& input = *scripted;
  RunResult result;
  auto fail = [&](const ScriptLine& l, std::string why) {
    result.status = RunResult::Status::ExpectationFailed;
    result.message = "line " + std::to_string(l.line) + ": " + why;
    return result;
  };
  auto stopped = [&]() {
    if (world_.quitRequested()) {
      result.status = RunResult::Status::Quit;
      return true;
    }
    if (limit_ > 0 && elapsed_ >= limit_) {
      result.status = RunResult::Status::TimeUp;
      return true;
    }
    return false;
  };
  for (const ScriptLine& l : script.lines()) {
    if (stopped()) return result;
    switch (l.command) {
      case Command::Wait:
        runFor(l.a);
        break;
      case Command::Frames:
        for (long long i = 0; i < static_cast<long long>(l.a) && !stopped(); ++i) frame();
        break;
      case Command::UntilState:
      case Command::UntilLog: {
        double end = elapsed_ + l.within;
        auto done = [&] {
          return l.command == Command::UntilState ? expectState(l.text) : logSince(world_, logStart_, l.text);
        };
        while (!done()) {
          if (stopped()) return result;
          if (elapsed_ >= end)
            return fail(l, l.command == Command::UntilState
                               ? "state is \"" + (probe_.stateName ? probe_.stateName() : std::string()) +
                                     "\" after " + engine::formatFloat(static_cast<float>(l.within)) +
                                     " s, not \"" + l.text + "\""
                               : "no log line containing \"" + l.text + "\" within " +
                                     engine::formatFloat(static_cast<float>(l.within)) + " s");
          frame();
        }
        break;
      }
      case Command::ExpectState:
        if (!expectState(l.text))
          return fail(l, "state is \"" + (probe_.stateName ? probe_.stateName() : std::string()) + "\", not \"" +
                             l.text + "\"");
        break;
      case Command::ExpectLog:
        if (!logSince(world_, logStart_, l.text)) return fail(l, "no log line contains \"" + l.text + "\"");
        break;
      case Command::ExpectPref: {
        auto& prefs = world_.prefs();
        if (!prefs.hasKey(l.text)) return fail(l, "no preference \"" + l.text + "\"");
        std::string value = prefs.getString(l.text);
        // An empty text and a zero number both read as nothing; an empty expectation matches either.
        bool emptyMatch = l.value.empty() && value.empty() && prefs.getInt(l.text) == 0 && prefs.getFloat(l.text) == 0;
        if (value.empty() && !emptyMatch) {
          // Numbers are compared in their text form.
          std::int32_t i = prefs.getInt(l.text);
          float f = prefs.getFloat(l.text);
          value = f != 0 && static_cast<float>(i) != f ? engine::formatFloat(f) : std::to_string(i);
        }
        if (value != l.value) return fail(l, "preference \"" + l.text + "\" is \"" + value + "\", not \"" + l.value + "\"");
        break;
      }
      case Command::Mount:
        input.mount();
        frame();
        break;
      case Command::Unmount:
        input.unmount();
        frame();
        break;
      case Command::Connect: {
        for (auto c : {Controller::LeftRemote, Controller::RightRemote}) input.setConnected(c, false);
        if (l.text == "left") controller_ = Controller::LeftRemote;
        if (l.text == "right") controller_ = Controller::RightRemote;
        if (l.text == "headset" || l.text == "none") controller_ = Controller::HeadsetTouchpad;
        input.setConnected(Controller::HeadsetTouchpad, l.text != "none");
        if (controller_ != Controller::HeadsetTouchpad) input.setConnected(controller_, true);
        input.setActiveController(controller_);
        frame();
        break;
      }
      case Command::Look:
        input.setHeadPose(world_.vrInput().headPosition(), aimRotation(l.a, l.b));
        frame();
        break;
      case Command::Aim:
        input.setOrientation(controller_, aimRotation(l.a, l.b));
        frame();
        break;
      case Command::Point: {
        engine::SceneObject* target = probe_.findId ? probe_.findId(l.text) : nullptr;
        if (!target) return fail(l, "no registered object \"" + l.text + "\"");
        engine::Vec3 from = probe_.remoteOrigin ? probe_.remoteOrigin() : engine::Vec3{};
        engine::Vec3 dir = target->transform().position() - from;
        engine::Quat toTracking =
            probe_.trackingToWorld ? engine::inverse(probe_.trackingToWorld()) : engine::Quat::identity();
        engine::Quat look = toTracking * engine::lookRotation(dir);
        input.setOrientation(controller_, look);
        frame();
        break;
      }
      case Command::Touch:
        input.setTouchpad(controller_, {static_cast<float>(l.a), static_cast<float>(l.b)});
        frame();
        break;
      case Command::Lift:
        input.releaseTouchpad(controller_);
        input.setTouchpadClick(controller_, false);
        frame();
        break;
      case Command::Press:
        input.setTouchpad(controller_, {static_cast<float>(l.a), static_cast<float>(l.b)});
        input.setTouchpadClick(controller_, true);
        frame();
        break;
      case Command::Release:
        input.setTouchpadClick(controller_, false);
        input.releaseTouchpad(controller_);
        frame();
        break;
      case Command::Swipe: {
        // One stroke across the pad in six frames, lifted in the seventh.
        engine::Vec2 from{}, to{};
        if (l.text == "right") from = {-0.45f, 0}, to = {0.45f, 0};
        if (l.text == "left") from = {0.45f, 0}, to = {-0.45f, 0};
        if (l.text == "up") from = {0, -0.45f}, to = {0, 0.45f};
        if (l.text == "down") from = {0, 0.45f}, to = {0, -0.45f};
        for (int i = 0; i <= 5; ++i) {
          float t = static_cast<float>(i) / 5.0f;
          input.setTouchpad(controller_, from + (to - from) * t);
          frame();
        }
        input.releaseTouchpad(controller_);
        frame();
        break;
      }
      case Command::TriggerDown:
        input.setTrigger(controller_, true);
        frame();
        break;
      case Command::TriggerUp:
        input.setTrigger(controller_, false);
        frame();
        break;
      case Command::Fire:
        input.setTrigger(controller_, true);
        frame();
        input.setTrigger(controller_, false);
        frame();
        break;
      case Command::Back:
        input.setBack(controller_, true);
        frame();
        input.setBack(controller_, false);
        frame();
        break;
      case Command::Walk: {
        engine::Vec2 at{0, 0.9f};
        if (l.text == "back") at = {0, -0.9f};
        if (l.text == "left") at = {-0.9f, 0};
        if (l.text == "right") at = {0.9f, 0};
        input.setTouchpad(controller_, at);
        input.setTouchpadClick(controller_, true);
        runFor(l.a);
        input.setTouchpadClick(controller_, false);
        input.releaseTouchpad(controller_);
        frame();
        break;
      }
      case Command::Call: {
        auto dot = l.text.rfind('.');
        std::string cls = l.text.substr(0, dot), method = l.text.substr(dot + 1);
        const engine::TypeInfo* type = world_.types().findByName(cls);
        if (!type) return fail(l, "unknown class \"" + cls + "\"");
        const engine::MethodInfo* m = type->findMethod(method);
        if (!m || !m->isStatic)
          return fail(l, "\"" + l.text + "\" is not a registered public static method" +
                             (type->isOverloaded(method) ? " (overloaded)" : ""));
        std::string error;
        if (!m->invoke(nullptr, l.args, error)) return fail(l, l.text + ": " + error);
        break;
      }
      case Command::Quit:
        result.status = RunResult::Status::Quit;
        return result;
    }
  }
  if (stopped()) return result;
  result.status = RunResult::Status::Finished;
  return result;
}

}  // namespace app
