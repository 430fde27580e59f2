#pragma once
// Timed routines as C++20 coroutines owned by a component.
//   Routine fade() { co_await WaitSeconds{0.5f}; ...; co_await NextFrame{}; }
//   world().routines().start(*this, fade());
// The first segment runs inside start(); waits are in scaled game time; a routine stops
// when its owner is destroyed or its owner's object becomes inactive.
// Holds: WaitSeconds, NextFrame, WaitUntil, Routine, RoutineHandle, RoutineScheduler.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.hpp"

namespace engine {

class World;
class Component;

struct WaitSeconds {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;  // tested once per routine pass
};

class Routine {
public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind : std::uint8_t { None, Seconds, Frame, Until };

  struct promise_type {
    World* world = nullptr;
    WaitKind kind = WaitKind::None;
    double resumeAt = 0;
    std::uint64_t resumeFrame = 0;
    std::function<bool()> until;
    bool failed = false;

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failed = true; }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitSeconds wait) noexcept;
    Awaiter await_transform(NextFrame) noexcept;
    Awaiter await_transform(WaitUntil wait) noexcept;
  };

  Routine() noexcept = default;
  explicit Routine(Handle h) noexcept : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle release() noexcept { return std::exchange(handle_, {}); }

private:
  Handle handle_;
};

class RoutineHandle {
public:
  RoutineHandle() = default;
  bool running() const noexcept { return state_ && state_->running; }
  explicit operator bool() const noexcept { return running(); }

private:
  friend class RoutineScheduler;
  struct State {
    bool running = true;
  };
  std::shared_ptr<State> state_;
};

class RoutineScheduler {
public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine to its first wait inside the call. Empty handle and an error line
  // when the owner is not active in the hierarchy.
  RoutineHandle start(Component& owner, Routine routine);
  // Calls `then` after `scaledSeconds` of game time, under the same rules.
  RoutineHandle delay(Component& owner, float scaledSeconds, std::function<void()> then);
  // Idempotent; the handle then reads as not running.
  void stop(RoutineHandle& handle) noexcept;
  void stopAll(const Component& owner) noexcept;
  std::size_t count() const noexcept;

  // Routine phase of the frame.
  void tick();
  void clear() noexcept;

private:
  struct Entry {
    Routine::Handle handle;
    Ref<Component> owner;
    const Component* ownerRaw;
    std::shared_ptr<RoutineHandle::State> state;
  };
  bool ready(const Routine::promise_type& p) const;
  void resume(Entry& entry);
  World& world_;
  std::vector<Entry> entries_;
  bool ticking_ = false;
};

}  // namespace engine
