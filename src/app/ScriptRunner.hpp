#pragma once
// Plays an input script against a running world, frame by frame.
#include <functional>
#include <string>

#include "app/InputScript.hpp"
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
};

struct RunResult {
  enum class Status { Finished, Quit, ExpectationFailed, TimeUp } status = Status::Finished;
  std::string message;  // for failures: "line N: ..."
};

class ScriptRunner {
public:
  ScriptRunner(engine::World& world, GameProbe probe, float frameSeconds);
  // Runs the script; stops early when the game quits or `maxSeconds` of loop time have passed (<= 0: no limit).
  RunResult run(const InputScript& script, double maxSeconds);
  // One frame, with the per-frame hook.
  void frame();
  double elapsed() const noexcept { return elapsed_; }

private:
  bool runFor(double seconds);
  bool expectState(const std::string& name) const;
  engine::vr::Controller controller() const noexcept { return controller_; }
  engine::Quat aimRotation(double yaw, double pitch) const;

  engine::World& world_;
  GameProbe probe_;
  float frame_;
  double elapsed_ = 0;
  double limit_ = 0;
  std::size_t logStart_ = 0;
  engine::vr::Controller controller_ = engine::vr::Controller::HeadsetTouchpad;
};

}  // namespace app
