/*
 * Runs coroutines in step with the game's frames. start takes the coroutine frame from the
 * Routine, stores it in an entry and runs it to its first co_await, where await_transform writes
 * the wait into the promise. tick then tests the running entries and resumes those whose wait is
 * over. Stopping only clears a flag shared with the handles; stored frames are freed by the sweep
 * at the end of tick, or by clear.
 */
#include "engine/Routine.hpp"

#include <algorithm>

#include "engine/World.hpp"

namespace engine {

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitSeconds wait) noexcept {
  kind = WaitKind::Seconds;
  // At game time 2.0 a wait of 0.5 gives 2.5, which ready compares with the clock.
  resumeAt = (world ? world->time().time() : 0.0) + static_cast<double>(wait.seconds);
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) noexcept {
  kind = WaitKind::Frame;
  resumeFrame = (world ? world->time().frameCount() : 0) + 1;
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil wait) noexcept {
  kind = WaitKind::Until;
  until = std::move(wait.condition);
  return {};
}

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::resume(Entry& entry) {
  auto& p = entry.handle.promise();
  // Must be reset before resuming, because the next co_await sets it again during the call.
  p.kind = Routine::WaitKind::None;
  entry.handle.resume();
  if (p.failed) world_.logError("RoutineScheduler:: a routine ended with an exception");
  if (entry.handle.done()) entry.state->running = false;
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
  RoutineHandle handle;
  Routine::Handle h = routine.release();
  if (!h) return handle;
  if (!owner.object().activeInHierarchy() || owner.object().isDestroyed()) {
    world_.logError("RoutineScheduler::start:: cannot start a routine on " + owner.object().name() +
                    " because the object is inactive");
    h.destroy();
    return handle;
  }
  // Must precede the first resume: await_transform reads the clock through it.
  h.promise().world = &world_;
  auto state = std::make_shared<RoutineHandle::State>();
  entries_.push_back(Entry{h, Ref<Component>(&owner), &owner, state});
  handle.state_ = state;
  // The entry vector may grow while the first segment runs; resume through a copy of the handle.
  Entry first = entries_.back();
  resume(first);
  return handle;
}

namespace {
// Both parameters are by value, so the coroutine frame keeps them during the wait.
Routine delayRoutine(float seconds, std::function<void()> then) {
  co_await WaitSeconds{seconds};
  then();
}
}  // namespace

RoutineHandle RoutineScheduler::delay(Component& owner, float scaledSeconds, std::function<void()> then) {
  return start(owner, delayRoutine(scaledSeconds, std::move(then)));
}

void RoutineScheduler::stop(RoutineHandle& handle) noexcept {
  if (handle.state_) handle.state_->running = false;
}

void RoutineScheduler::stopAll(const Component& owner) noexcept {
  for (auto& e : entries_)
    if (e.ownerRaw == &owner) e.state->running = false;
}

std::size_t RoutineScheduler::count() const noexcept {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.state->running; }));
}

bool RoutineScheduler::ready(const Routine::promise_type& p) const {
  switch (p.kind) {
    case Routine::WaitKind::Seconds:
      return world_.time().time() >= p.resumeAt;
    case Routine::WaitKind::Frame:
      return world_.time().frameCount() >= p.resumeFrame;
    case Routine::WaitKind::Until:
      return !p.until || p.until();
    case Routine::WaitKind::None:
      return true;
  }
  return true;
}

void RoutineScheduler::tick() {
  // A routine may call tick itself; returning here keeps the inner sweep from destroying the frame
  // that is running.
  if (ticking_) return;
  ticking_ = true;
  // Routines started during this pass lie past count and wait for the next tick.
  std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy, since a resumed routine may start others and reallocate entries_.
    Entry e = entries_[i];
    if (!e.state->running) continue;
    Component* owner = e.owner.get();
    if (!owner || !owner->object().activeInHierarchy()) {
      // Final: the routine does not go on when the owner becomes active again.
      e.state->running = false;
      continue;
    }
    if (ready(e.handle.promise())) resume(e);
  }
  // Drop finished and stopped routines (never while one of them is executing).
  std::erase_if(entries_, [](Entry& e) {
    if (e.state->running) return false;
    e.handle.destroy();
    return true;
  });
  ticking_ = false;
}

void RoutineScheduler::clear() noexcept {
  for (auto& e : entries_) {
    e.state->running = false;
    e.handle.destroy();
  }
  entries_.clear();
}

}  // namespace engine
