#pragma once
// Phase (the phases of a frame, in order) and Time (the frame clock: scaled and unscaled delta,
// time scale, frame number).
#include <cstdint>

namespace engine {

class World;

// Frame phases, in order.
enum class Phase : int {
  Clocks,
  Input,
  Scenes,
  Audio,
  Physics,  // skipped at time scale 0
  Update,
  Routines,
  Navigation,
  Animation,
  Pointer,
  LateUpdate,
  EndOfFrame,
};

class Time {
public:
  float deltaTime() const noexcept { return delta_; }  // scaled; 0 while paused
  float unscaledDeltaTime() const noexcept { return unscaledDelta_; }
  float timeScale() const noexcept { return scale_; }
  // Applies from the next frame.
  void setTimeScale(float scale) noexcept { pendingScale_ = scale < 0 ? 0 : scale; }
  double time() const noexcept { return time_; }
  double unscaledTime() const noexcept { return unscaledTime_; }
  std::uint64_t frameCount() const noexcept { return frame_; }

private:
  friend class World;
  void advance(float unscaled) noexcept {
    ++frame_;
    scale_ = pendingScale_;
    unscaledDelta_ = unscaled;
    delta_ = unscaled * scale_;
    unscaledTime_ += unscaled;
    time_ += delta_;
  }
  float delta_ = 0, unscaledDelta_ = 0, scale_ = 1, pendingScale_ = 1;
  double time_ = 0, unscaledTime_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
