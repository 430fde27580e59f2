/*
 * Keeps injected VR input in three copies of the controller state: setters write pending, queries
 * read current, and previous serves to find the down and up edges. latch() moves the state along
 * this chain and then delivers the queued mount changes to listeners, so everything set between
 * two latches appears at once.
 */
#include "engine/VrInput.hpp"

#include <algorithm>

namespace engine::vr {

FakeVrInput::FakeVrInput() {
  pending(Controller::HeadsetTouchpad).connected = true;
  // Filling all three copies makes the touchpad count as connected even before the first latch.
  current_ = pending_;
  previous_ = pending_;
}

void FakeVrInput::setTouchpad(Controller c, Vec2 position) {
  State& s = pending(c);
  s.touching = true;
  s.touch = {clamp(position.x, -1.0f, 1.0f), clamp(position.y, -1.0f, 1.0f)};
}

void FakeVrInput::releaseTouchpad(Controller c) {
  State& s = pending(c);
  s.touching = false;
  s.touch = {0, 0};
}

void FakeVrInput::setAngularMotion(Controller c, Vec3 velocity, Vec3 acceleration) {
  State& s = pending(c);
  s.angularVelocity = velocity;
  s.angularAcceleration = acceleration;
}

void FakeVrInput::setHeadPose(Vec3 position, Quat rotation) {
  pendingHeadPosition_ = position;
  pendingHeadRotation_ = rotation;
}

void FakeVrInput::queueMount(bool mounted) {
  // Compared with the last queued value, not with mounted_: mount() then unmount() before one
  // latch must deliver both notifications, although mounted_ is still false at both calls.
  if (mounted == lastQueuedMounted_) return;
  lastQueuedMounted_ = mounted;
  mountQueue_.push_back(mounted);
}

void FakeVrInput::latch() {
  // previous_ has to take current_ before it is overwritten, or no edge would ever show. A trigger
  // pressed and released between two latches leaves no edge, since only the final pending value is
  // copied.
  previous_ = current_;
  current_ = pending_;
  active_ = pendingActive_;
  headPosition_ = pendingHeadPosition_;
  headRotation_ = pendingHeadRotation_;
  // A callback that mounts or unmounts again queues for the next latch.
  delivering_.swap(mountQueue_);
  for (bool mounted : delivering_) {
    // Set before the listeners run, so each one reads the mounted state it is being told about.
    mounted_ = mounted;
    notify(mounted);
  }
  delivering_.clear();
}

FakeVrInput::Subscription FakeVrInput::subscribe(bool mounted, std::function<void()> callback) {
  Subscription id = nextId_++;
  // Skips 0 when the counter wraps, because 0 is reserved as the invalid id.
  if (nextId_ == 0) nextId_ = 1;
  listeners_.push_back({id, mounted, std::move(callback)});
  return id;
}

FakeVrInput::Subscription FakeVrInput::onHeadsetMounted(std::function<void()> callback) {
  return subscribe(true, std::move(callback));
}

FakeVrInput::Subscription FakeVrInput::onHeadsetUnmounted(std::function<void()> callback) {
  return subscribe(false, std::move(callback));
}

void FakeVrInput::unsubscribe(Subscription id) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
  if (it != listeners_.end()) listeners_.erase(it);
}

void FakeVrInput::notify(bool mounted) {
  // Listeners as they stood when the notification began; one removed meanwhile is skipped.
  std::vector<Subscription> ids;
  for (const Listener& l : listeners_)
    if (l.mounted == mounted) ids.push_back(l.id);
  for (Subscription id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end() || !it->callback) continue;
    auto callback = it->callback;  // the list may change inside the call
    callback();
  }
}

}  // namespace engine::vr
