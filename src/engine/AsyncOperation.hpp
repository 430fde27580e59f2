#pragma once
// AsyncOperation: the progress of a scene load or unload.
namespace engine {

class World;

class AsyncOperation {
public:
  bool isDone() const noexcept { return done_; }
  // Unknown scene: never done, failed() true, an error line is written.
  bool failed() const noexcept { return failed_; }
  float progress() const noexcept { return done_ ? 1.0f : 0.0f; }

private:
  friend class World;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace engine
