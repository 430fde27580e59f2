/*
 * Runs the pointing ray and the tracked poses of each frame. PointerSystem keeps the enabled rigs
 * and modules in creation order; its step moves the rigs in the input phase and lets the modules
 * point in the pointer phase, so rays start from this frame's poses. A module keeps the nearer of
 * a physics hit and a button hit, then tells its cursor and may click.
 */
#include "engine/Pointer.hpp"

#include <algorithm>

#include "engine/UI.hpp"
#include "engine/VrInput.hpp"

namespace engine {

// ---- pointer module ------------------------------------------------------------------------

Transform& PointerModule::rayTransform() const noexcept {
  SceneObject* o = rayObject_.get();
  return o ? o->transform() : transform();
}

void PointerModule::clearHit() noexcept {
  hit_ = false;
  hitPoint_ = hitNormal_ = Vec3{};
  hitDistance_ = 0;
  hitCollider_.reset();
  hitButton_.reset();
}

bool PointerModule::clickPressed() const {
  using vr::Controller;
  const vr::Input& input = world().vrInput();
  switch (clickSource_) {
    case PointerClickSource::LeftRemote:
      return input.triggerDown(Controller::LeftRemote);
    case PointerClickSource::RightRemote:
      return input.triggerDown(Controller::RightRemote);
    case PointerClickSource::HeadsetTouchpad:
      return input.touchpadClickDown(Controller::HeadsetTouchpad);
    // A value outside the enum is handled as Auto.
    case PointerClickSource::Auto:
    default:
      if (input.isConnected(Controller::LeftRemote)) return input.triggerDown(Controller::LeftRemote);
      if (input.isConnected(Controller::RightRemote)) return input.triggerDown(Controller::RightRemote);
      return input.touchpadClickDown(Controller::HeadsetTouchpad);
  }
}

void PointerModule::point() {
  // Cleared first, so a miss leaves nothing of the previous frame's hit.
  clearHit();
  const Transform& rt = rayTransform();
  CursorBase* cursor = cursor_.get();
  if (cursor && cursor->isActiveAndEnabled()) cursor->setCursorRay(rt);
  const Ray ray{rt.position(), rt.forward()};

  // Shrinks from the full reach to the collider's distance, which a button must then match or
  // beat: with a wall at 3, a button at 5 loses and one at 2 wins.
  float best = maxDistance_;
  // A service not found stays null and is looked up again next frame.
  if (!physics_) physics_ = world().findService<PhysicsWorld>();
  if (!ui_) ui_ = world().findService<UISystem>();
  if (PhysicsWorld* physics = physics_) {
    if (const auto h = physics->raycast(ray, maxDistance_, mask_)) {
      hit_ = true;
      hitPoint_ = h->point;
      hitNormal_ = h->normal;
      hitDistance_ = best = h->distance;
      hitCollider_ = h->collider;
    }
  }
  if (UISystem* ui = ui_) {
    float d = 0;
    // A button at the same distance as a collider is drawn on it: the button wins.
    if (UIButton* b = ui->raycast(ray, best, &d); b && (!hit_ || d <= best)) {
      // The normal must face the ray's origin: if the button's forward and the ray both point
      // along (0, 0, 1), the dot product is 1 and the normal becomes (0, 0, -1).
      const Vec3 facing = b->transform().forward();
      hit_ = true;
      hitPoint_ = ray.at(d);
      hitNormal_ = dot(facing, ray.direction) > 0 ? -facing : facing;
      hitDistance_ = d;
      // A hit names a collider or a button, never both.
      hitCollider_.reset();
      hitButton_ = b;
    }
  }
  if (!hit_) return;
  // Read again because setCursorRay is overridable and may have destroyed, disabled or replaced
  // the cursor.
  cursor = cursor_.get();
  if (cursor && cursor->isActiveAndEnabled()) cursor->setCursorStartDest(ray.origin, hitPoint_, hitNormal_);
  // The click comes last, so its handlers find this frame's hit complete and the cursor already
  // placed.
  if (UIButton* b = hitButton_.get(); b && clickPressed()) b->click();
}

void PointerModule::onEnabled() { PointerSystem::insert(world().service<PointerSystem>().modules_, *this); }

void PointerModule::onDisabled() {
  // A disabled module is no longer stepped, so a hit kept here would go stale.
  clearHit();
  if (auto* system = world().findService<PointerSystem>()) PointerSystem::erase(system->modules_, *this);
}

// ---- tracked rig ----------------------------------------------------------------------------

void TrackedRig::track() {
  using vr::Controller;
  const vr::Input& input = world().vrInput();
  const Vec3 headPosition = input.headPosition();
  const Quat headRotation = input.headRotation();
  for (SceneObject* o : {head_.get(), camera_.get()}) {
    if (!o) continue;
    o->transform().setLocalPosition(headPosition);
    o->transform().setLocalRotation(headRotation);
  }
  // Remotes get a rotation only; their anchors keep the local position they have.
  if (SceneObject* o = left_.get()) o->transform().setLocalRotation(input.orientation(Controller::LeftRemote));
  if (SceneObject* o = right_.get()) o->transform().setLocalRotation(input.orientation(Controller::RightRemote));
}

void TrackedRig::onEnabled() { PointerSystem::insert(world().service<PointerSystem>().rigs_, *this); }

void TrackedRig::onDisabled() {
  if (auto* system = world().findService<PointerSystem>()) PointerSystem::erase(system->rigs_, *this);
}

// ---- system -------------------------------------------------------------------------------

template <class T>
void PointerSystem::insert(std::vector<T*>& list, T& item) {
  // Finds the first item not created earlier: with sequences 2, 5 and 9, a 7 goes before the 9. An
  // item already listed is found at its own place and not added twice.
  auto at = std::lower_bound(list.begin(), list.end(), &item,
                             [](const T* a, const T* b) { return a->creationSequence() < b->creationSequence(); });
  if (at == list.end() || *at != &item) list.insert(at, &item);
}

template <class T>
void PointerSystem::erase(std::vector<T*>& list, T& item) noexcept {
  // An item that is not listed is ignored.
  auto it = std::find(list.begin(), list.end(), &item);
  if (it != list.end()) list.erase(it);
}

// Both loops walk a copy, since a cursor or click handler may enable or disable components and so
// change the lists. One disabled midway is skipped by the check; one enabled midway waits for the
// next frame.
void PointerSystem::step(Phase phase) {
  if (phase == Phase::Input) {
    stepRigs_.assign(rigs_.begin(), rigs_.end());
    for (TrackedRig* r : stepRigs_)
      if (r->isActiveAndEnabled()) r->track();
  } else if (phase == Phase::Pointer) {
    stepModules_.assign(modules_.begin(), modules_.end());
    for (PointerModule* m : stepModules_)
      if (m->isActiveAndEnabled()) m->point();
  }
}

}  // namespace engine
