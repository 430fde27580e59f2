#pragma once
// The VR input package: remotes, the headset touchpad and the headset itself.
// Holds: Input, FakeVrInput.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.hpp"

namespace engine::vr {

enum class Controller { LeftRemote, RightRemote, HeadsetTouchpad };
inline constexpr int kControllerCount = 3;

// Button "down"/"up" hold for exactly the frame in which the state changed.
class Input {
public:
  using Subscription = std::uint32_t;  // 0 is never a valid id

  virtual ~Input() = default;
  virtual bool isConnected(Controller c) const = 0;
  virtual Controller activeController() const = 0;  // the package's own notion (back button)
  virtual Quat orientation(Controller c) const = 0;   // local tracking space
  virtual Vec3 angularVelocity(Controller c) const = 0;
  virtual Vec3 angularAcceleration(Controller c) const = 0;
  virtual Vec2 touchpadPosition(Controller c) const = 0;  // -1..1 each axis; exactly {0, 0} when untouched
  virtual bool touchpadClickHeld(Controller c) const = 0;
  virtual bool touchpadClickDown(Controller c) const = 0;
  virtual bool touchpadClickUp(Controller c) const = 0;
  virtual bool triggerHeld(Controller c) const = 0;
  virtual bool triggerDown(Controller c) const = 0;  // went down this frame
  virtual bool triggerUp(Controller c) const = 0;    // released this frame
  virtual bool backHeld(Controller c) const = 0;
  virtual bool backDown(Controller c) const = 0;
  virtual bool backUp(Controller c) const = 0;
  virtual bool isHeadsetMounted() const = 0;
  virtual Vec3 headPosition() const = 0;
  virtual Quat headRotation() const = 0;
  virtual Subscription onHeadsetMounted(std::function<void()> callback) = 0;
  virtual Subscription onHeadsetUnmounted(std::function<void()> callback) = 0;
  virtual void unsubscribe(Subscription id) = 0;  // unknown ids are ignored
  virtual void setRecenterReorientsView(bool value) = 0;
  // Takes this frame's state; the world calls it at the start of every input phase.
  virtual void latch() {}
};

// Driven by tests and the input script. Setters change the injected state; it becomes visible
// at the next latch(), which the world calls in each frame's input phase. The headset starts
// unmounted; the remotes start disconnected; the headset touchpad starts connected and is the
// active controller. Queries report the injected state whether or not the controller is connected.
class FakeVrInput final : public Input {
public:
  FakeVrInput();

  // ---- injection ----
  void setConnected(Controller c, bool value) { pending(c).connected = value; }
  void setActiveController(Controller c) noexcept { pendingActive_ = c; }
  void setTouchpad(Controller c, Vec2 position);  // touching at `position` (clamped to -1..1)
  void releaseTouchpad(Controller c);
  void setTouchpadClick(Controller c, bool held) { pending(c).click = held; }
  void setTrigger(Controller c, bool held) { pending(c).trigger = held; }
  void setBack(Controller c, bool held) { pending(c).back = held; }
  void setOrientation(Controller c, Quat value) { pending(c).orientation = value; }
  void setAngularMotion(Controller c, Vec3 velocity, Vec3 acceleration);
  void setHeadPose(Vec3 position, Quat rotation);
  // Notifications go out at the next latch, in call order; one that does not change the
  // mounted state is dropped.
  void mount() { queueMount(true); }
  void unmount() { queueMount(false); }
  bool recenterReorientsView() const noexcept { return recenterReorientsView_; }
  // Injected state of the next latch (the input script reads it to apply relative moves).
  bool pendingTouching(Controller c) const noexcept { return pending_[index(c)].touching; }
  Vec2 pendingTouchpad(Controller c) const noexcept { return pending_[index(c)].touch; }

  // Makes the injected state current, derives this frame's edges and delivers notifications.
  void latch() override;

  // ---- Input ----
  bool isConnected(Controller c) const override { return current(c).connected; }
  Controller activeController() const override { return active_; }
  Quat orientation(Controller c) const override { return current(c).orientation; }
  Vec3 angularVelocity(Controller c) const override { return current(c).angularVelocity; }
  Vec3 angularAcceleration(Controller c) const override { return current(c).angularAcceleration; }
  Vec2 touchpadPosition(Controller c) const override {
    return current(c).touching ? current(c).touch : Vec2{0, 0};
  }
  bool touchpadClickHeld(Controller c) const override { return current(c).click; }
  bool touchpadClickDown(Controller c) const override { return current(c).click && !previous(c).click; }
  bool touchpadClickUp(Controller c) const override { return !current(c).click && previous(c).click; }
  bool triggerHeld(Controller c) const override { return current(c).trigger; }
  bool triggerDown(Controller c) const override { return current(c).trigger && !previous(c).trigger; }
  bool triggerUp(Controller c) const override { return !current(c).trigger && previous(c).trigger; }
  bool backHeld(Controller c) const override { return current(c).back; }
  bool backDown(Controller c) const override { return current(c).back && !previous(c).back; }
  bool backUp(Controller c) const override { return !current(c).back && previous(c).back; }
  bool isHeadsetMounted() const override { return mounted_; }
  Vec3 headPosition() const override { return headPosition_; }
  Quat headRotation() const override { return headRotation_; }
  Subscription onHeadsetMounted(std::function<void()> callback) override;
  Subscription onHeadsetUnmounted(std::function<void()> callback) override;
  void unsubscribe(Subscription id) override;
  void setRecenterReorientsView(bool value) override { recenterReorientsView_ = value; }

private:
  struct State {
    bool connected = false;
    bool touching = false;
    Vec2 touch;
    bool click = false, trigger = false, back = false;
    Quat orientation;
    Vec3 angularVelocity, angularAcceleration;
  };
  struct Listener {
    Subscription id;
    bool mounted;  // which notification
    std::function<void()> callback;
  };
  static constexpr int index(Controller c) noexcept { return static_cast<int>(c); }
  State& pending(Controller c) noexcept { return pending_[index(c)]; }
  const State& current(Controller c) const noexcept { return current_[index(c)]; }
  const State& previous(Controller c) const noexcept { return previous_[index(c)]; }
  void queueMount(bool mounted);
  Subscription subscribe(bool mounted, std::function<void()> callback);
  void notify(bool mounted);

  std::array<State, kControllerCount> pending_, current_, previous_;
  Controller pendingActive_ = Controller::HeadsetTouchpad, active_ = Controller::HeadsetTouchpad;
  Vec3 pendingHeadPosition_, headPosition_;
  Quat pendingHeadRotation_, headRotation_;
  bool mounted_ = false;
  bool lastQueuedMounted_ = false;
  std::vector<bool> mountQueue_;
  std::vector<bool> delivering_;
  std::vector<Listener> listeners_;
  Subscription nextId_ = 1;
  bool recenterReorientsView_ = true;
};

}  // namespace engine::vr
