/*
 * Mirrors colliders into a collision world and turns overlaps of its bodies into trigger
 * callbacks. A collider remembers the pose, shape, layer and trigger flag last handed over, so
 * push() forwards only what differs. Moved objects wait in a list held by the world, which
 * syncTransforms() drains before raycasts, character moves and the trigger pass. A physics step
 * runs the dynamics first, then compares the sorted overlap pairs with those of the step before.
 * Rigid bodies hold their settings here and leave the motion to the dynamics object.
 */
#include "engine/Physics.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/CollisionWorld.hpp"
#include "engine/DataReader.hpp"
#include "engine/Dynamics.hpp"
#include "engine/Json.hpp"
#include "engine/Navigation.hpp"
#include "engine/SceneLoader.hpp"

namespace engine {

namespace {

// Compares exactly and over all fields, so a change in a field that the shape's kind does not use
// also counts as a new shape.
bool sameShape(const CollisionShape& a, const CollisionShape& b) noexcept {
  return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height &&
         a.center == b.center;
}

BodyPose poseOf(const SceneObject& o) {
  const Transform& t = o.transform();
  return {t.position(), t.rotation(), t.lossyScale()};
}

bool lessByCreation(const Component* a, const Component* b) noexcept {
  return a->creationSequence() < b->creationSequence();
}

}  // namespace

// ---- colliders ----------------------------------------------------------------------------

bool Collider::isInWorld() const noexcept { return physics_ && body_.valid() && isActiveAndEnabled(); }

void Collider::setTrigger(bool value) {
  if (dynamic_cast<const CharacterController*>(this)) return;  // always solid
  trigger_ = value;
  // Outside the world, storing the flag is enough: enable() reads it when the collider comes back.
  if (isInWorld()) physics_->push(object(), *this, true);
}

void Collider::setCenter(Vec3 local) {
  center_ = local;
  shapeChanged();
}

void Collider::shapeChanged() {
  if (isInWorld()) physics_->push(object(), *this, true);
}

void Collider::onEnabled() { world().service<PhysicsWorld>().enable(*this); }

void Collider::onDisabled() {
  // physics_ is set by enable(), so a collider that was never enabled has nothing to take out.
  if (physics_) physics_->disable(*this);
}

void Collider::onDestroyed() {
  if (physics_) physics_->destroy(*this);
}

void BoxCollider::setSize(Vec3 value) {
  size_ = value;
  shapeChanged();
}

// The shape wants half extents: a size of 2 along an axis becomes 1 on either side of the center.
CollisionShape BoxCollider::shape() const { return CollisionShape::box(size_ * 0.5f, center()); }

void SphereCollider::setRadius(float value) {
  radius_ = value;
  shapeChanged();
}

CollisionShape SphereCollider::shape() const { return CollisionShape::sphere(radius_, center()); }

void CapsuleCollider::setShape(float radius, float height) {
  radius_ = radius;
  height_ = height;
  shapeChanged();
}

CollisionShape CapsuleCollider::shape() const { return CollisionShape::capsule(radius_, height_, center()); }

void RigidBody::onEnabled() {
  PhysicsWorld& physics = world().service<PhysicsWorld>();
  // A body that starts or stops changes which colliders below it count as movable; the next
  // syncTransforms() works that out again.
  physics.moversChanged();
  physics.dynamics().queue(*this);
}

void RigidBody::onDisabled() {
  if (auto* physics = world().findService<PhysicsWorld>()) {
    physics->moversChanged();
    physics->dynamics().stop(*this);
  }
}

void RigidBody::onDestroyed() {
  if (auto* physics = world().findService<PhysicsWorld>()) physics->dynamics().forget(*this);
}

// ---- rigid-body dynamics switches (the simulation itself is in Dynamics.cpp) ----

void RigidBody::changed() {
  // A body that is not running need not be queued, because onEnabled() queues it with its settings
  // of that time.
  if (!isActiveAndEnabled()) return;
  if (auto* physics = world().findService<PhysicsWorld>()) physics->dynamics().queue(*this);
}

void RigidBody::setKinematic(bool value) {
  if (value == kinematic_) return;
  kinematic_ = value;
  if (!value) {
    changed();
    return;
  }
  // Frozen at once, where the last physics step left it.
  if (auto* physics = world().findService<PhysicsWorld>()) physics->dynamics().stop(*this);
}

void RigidBody::setMass(float value) {
  if (value == mass_) return;
  mass_ = value;
  changed();
}

void RigidBody::setUseGravity(bool value) {
  if (value == useGravity_) return;
  useGravity_ = value;
  changed();
}

Vec3 RigidBody::velocity() const {
  // While the body is simulated the dynamics holds the current velocity; otherwise the stored
  // field answers.
  auto* physics = simulated_ ? world().findService<PhysicsWorld>() : nullptr;
  return physics ? physics->dynamics().velocity(*this) : velocity_;
}

Vec3 RigidBody::angularVelocity() const {
  auto* physics = simulated_ ? world().findService<PhysicsWorld>() : nullptr;
  return physics ? physics->dynamics().angularVelocity(*this) : angularVelocity_;
}

void RigidBody::setVelocity(Vec3 value) {
  // The dynamics takes both velocities together, so the angular one is read back and passed on
  // unchanged.
  if (auto* physics = world().findService<PhysicsWorld>())
    physics->dynamics().setVelocity(*this, value, angularVelocity());
  else
    velocity_ = value;
}

void RigidBody::setAngularVelocity(Vec3 value) {
  if (auto* physics = world().findService<PhysicsWorld>())
    physics->dynamics().setVelocity(*this, velocity(), value);
  else
    angularVelocity_ = value;
}

bool RigidBody::isSleeping() const {
  auto* physics = simulated_ ? world().findService<PhysicsWorld>() : nullptr;
  return physics && physics->dynamics().sleeping(*this);
}

void CharacterController::setShape(float radius, float height, Vec3 center) {
  radius_ = radius;
  height_ = height;
  // Comes last because setCenter() triggers the push: radius and height are already in place, so
  // the whole shape goes over once.
  setCenter(center);
}

CollisionShape CharacterController::shape() const { return CollisionShape::capsule(radius_, height_, center()); }

std::uint8_t CharacterController::move(Vec3 displacement) {
  if (!isInWorld()) return 0;
  PhysicsWorld& physics = *physics_;
  // Brings queued moves into the collision world first, so the character is moved against
  // colliders where they are now.
  physics.syncTransforms();
  const CharacterMove m = physics.collision_->moveCharacter(bodyId(), displacement);
  flags_ = m.collisions;
  transform().setPosition(m.position);
  return flags_;
}

void CharacterController::onEnabled() {
  Collider::onEnabled();
  world().service<PhysicsWorld>().moversChanged();  // colliders below it move with it
}

void CharacterController::onDisabled() {
  Collider::onDisabled();
  // Contacts of the last move must not be reported once the controller is off.
  flags_ = 0;
  if (auto* physics = world().findService<PhysicsWorld>()) physics->moversChanged();
}

// ---- physics world ----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world), collision_(std::make_unique<CollisionWorld>()) {
  loadLayerCollisions();
  // Created after collision_ and the layer table, since it receives this world by reference.
  dynamics_ = std::make_unique<RigidBodyDynamics>(*this, world);
}

// Defined here because unique_ptr needs CollisionWorld and RigidBodyDynamics as complete types to
// delete them.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::loadLayerCollisions() {
  const std::filesystem::path& root = world_.dataRoot();
  // Without a data root there is no project file to read, and the collision world keeps its
  // initial layer table.
  if (root.empty()) return;
  const CatalogueShape shape{"layerCollisions", "expected an array of [layer, layer, collide] entries", false};
  readCatalogue(world_, root / "project.json", shape, [&](DataReader& r, const Json& entry, const std::string& path) {
    // Accepts a layer number from 0 to 31 or a known layer name. Anything else is reported and
    // gives -1, which makes the caller skip the entry: [3, 40, true] reports 40 and changes no
    // pair.
    auto layerOf = [&](const Json& v, const std::string& at) -> int {
      if (v.is_number_integer()) {
        // Read wide, so that the range check comes before the narrowing to int.
        const long long n = v.get<long long>();
        if (n >= 0 && n <= 31) return static_cast<int>(n);
      } else if (v.is_string()) {
        const int n = world_.nameToLayer(v.get<std::string>());
        if (n >= 0) return n;
      }
      r.error(at, "unknown layer " + v.dump());
      return -1;
    };
    if (!entry.is_array() || entry.size() != 3 || !entry[2].is_boolean()) {
      r.error(path, "expected [layer, layer, true|false]");
      return;
    }
    // Both layers are resolved before either is tested, so an entry with two bad layers reports
    // both.
    const int a = layerOf(entry[0], jsonPathJoin(path, 0));
    const int b = layerOf(entry[1], jsonPathJoin(path, 1));
    if (a >= 0 && b >= 0) collision_->setLayersCollide(a, b, entry[2].get<bool>());
  });
}

void PhysicsWorld::setLayersCollide(int layerA, int layerB, bool collide) {
  collision_->setLayersCollide(layerA, layerB, collide);
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const noexcept {
  return collision_->layersCollide(layerA, layerB);
}

LayerMask PhysicsWorld::maskOf(std::initializer_list<int> layers) noexcept {
  LayerMask mask = 0;
  // Wraps the layer into 0 to 31, as a shift by a negative count or by the full width is
  // undefined: 33 becomes 1, and -1 becomes (-1 + 32) % 32 = 31.
  for (int l : layers) mask |= LayerMask{1} << (((l % 32) + 32) % 32);
  return mask;
}

Collider* PhysicsWorld::colliderOf(BodyId id) const noexcept {
  const BodyDesc* d = collision_->body(id);
  // enable() stores a Collider pointer as the owner, so this cast restores the same type. An id
  // without a body gives null.
  return d ? static_cast<Collider*>(d->owner) : nullptr;
}

// A collider is movable when it is a character controller itself, or when its object or an
// ancestor has a running rigid body, nav agent or character controller. Disabled ones do not
// count, so the answer can change without any change to the collider.
bool PhysicsWorld::computeMovable(const Collider& c) const {
  if (dynamic_cast<const CharacterController*>(&c)) return true;
  for (const SceneObject* o = &c.object(); o; o = o->parent()) {
    for (std::size_t i = 0; i < o->componentCount(); ++i) {
      const Component& m = o->componentAt(i);
      if (!m.isActiveAndEnabled()) continue;
      if (dynamic_cast<const RigidBody*>(&m) || dynamic_cast<const NavAgent*>(&m) ||
          dynamic_cast<const CharacterController*>(&m))
        return true;
    }
  }
  return false;
}

void PhysicsWorld::enable(Collider& c) {
  c.physics_ = this;
  BodyDesc d;
  d.shape = c.shape();
  d.pose = poseOf(c.object());
  d.layer = c.object().layer();
  d.trigger = c.trigger_;
  d.movable = computeMovable(c);
  d.owner = &c;
  // The first enabling creates the body; later ones reuse the one that disable() left switched
  // off.
  if (!c.body_.valid()) {
    c.body_ = collision_->add(d);
  } else {
    // The body was kept while disabled: bring it up to date, then back into the world.
    collision_->setShape(c.body_, d.shape);
    collision_->setPose(c.body_, d.pose);
    collision_->setLayer(c.body_, d.layer);
    collision_->setTrigger(c.body_, d.trigger);
    collision_->setMovable(c.body_, d.movable);
    collision_->setEnabled(c.body_, true);
  }
  // These copies must match what the body was just given, or push() would take a real difference
  // for no change and skip it.
  c.pushedShape_ = d.shape;
  c.pushedPose_ = d.pose;
  c.pushedLayer_ = d.layer;
  c.pushedTrigger_ = d.trigger;
  c.pushedMovable_ = d.movable;
  // Remembering the index lets disable() remove the collider without searching the list.
  c.slot_ = active_.size();
  active_.push_back(&c);
  SceneObject& o = c.object();
  if (!c.linked_) {
    c.nextOnObject_ = o.colliders_;
    o.colliders_ = &c;
    c.linked_ = true;
  }
  c.fresh_ = true;  // scene data may still write its fields before the next query
  o.colliderMoved();
}

void PhysicsWorld::disable(Collider& c) {
  // Runs again when an already disabled collider is destroyed; the slot and link checks below then
  // leave both lists alone.
  if (!c.body_.valid()) return;
  collision_->setEnabled(c.body_, false);
  // Leaving the world while inside a trigger sends no exit.
  dropPairs(c.body_);
  if (c.slot_ < active_.size() && active_[c.slot_] == &c) {
    // The last entry fills the gap and learns its new index: removing B from A, B, C, D leaves A,
    // D, C, with D in slot 1. The order of active_ is therefore not stable.
    active_[c.slot_] = active_.back();
    active_[c.slot_]->slot_ = c.slot_;
    active_.pop_back();
  }
  if (c.linked_) {
    SceneObject& o = c.object();
    // Walks the links rather than the colliders, so the head and a middle entry are unlinked in
    // the same way.
    for (Collider** at = &o.colliders_; *at; at = &(*at)->nextOnObject_)
      if (*at == &c) {
        *at = c.nextOnObject_;
        break;
      }
    c.nextOnObject_ = nullptr;
    c.linked_ = false;
    c.fresh_ = false;
    // The moved list never holds an object without colliders, so it cannot outlive the object.
    if (!o.colliders_ && o.colliderQueued_) {
      std::vector<SceneObject*>& moved = world_.movedColliderObjects();
      std::erase(moved, &o);
      o.colliderQueued_ = false;
    }
  }
}

void PhysicsWorld::destroy(Collider& c) {
  if (!c.body_.valid()) return;
  // Must precede the removal, since it still needs the body id to drop the trigger pairs.
  disable(c);
  collision_->remove(c.body_);
  // An invalid id makes a second destroy() return at once and a later enable() create a new body.
  c.body_ = BodyId{};
}

// Forwards the pose and layer where they differ from the last push, and with all set also the
// shape and trigger flag. The collider must have a valid body.
void PhysicsWorld::push(const SceneObject& o, Collider& c, bool all) {
  const BodyPose pose = poseOf(o);
  if (!(pose.position == c.pushedPose_.position && pose.rotation == c.pushedPose_.rotation &&
        pose.scale == c.pushedPose_.scale)) {
    collision_->setPose(c.body_, pose);
    c.pushedPose_ = pose;
  }
  const int layer = o.layer();
  if (layer != c.pushedLayer_) {
    collision_->setLayer(c.body_, layer);
    c.pushedLayer_ = layer;
  }
  // A plain move stops here: the setters push shape and trigger changes themselves, and a fresh
  // collider is pushed with all set.
  if (!all) return;
  const CollisionShape shape = c.shape();
  if (!sameShape(shape, c.pushedShape_)) {
    collision_->setShape(c.body_, shape);
    c.pushedShape_ = shape;
  }
  if (c.trigger_ != c.pushedTrigger_) {
    collision_->setTrigger(c.body_, c.trigger_);
    dropPairs(c.body_);  // a changed role starts afresh
    c.pushedTrigger_ = c.trigger_;
  }
}

void PhysicsWorld::syncTransforms() {
  // One pass over the active colliders serves however many movers changed since the last sync, as
  // each check walks up the ancestors.
  if (moversDirty_) {
    moversDirty_ = false;
    for (Collider* c : active_) {
      const bool movable = computeMovable(*c);
      if (movable != c->pushedMovable_) {
        collision_->setMovable(c->body_, movable);
        c->pushedMovable_ = movable;
      }
    }
  }
  // Only what moved: transform writes queue the objects with colliders below them.
  std::vector<SceneObject*>& moved = world_.movedColliderObjects();
  for (SceneObject* o : moved) {
    // Cleared along with the list entry, so that a later move can queue the object again.
    o->colliderQueued_ = false;
    for (Collider* c = o->colliders_; c; c = c->nextOnObject_) {
      push(*o, *c, c->fresh_);  // the object in hand: the collider's first line is not read
      c->fresh_ = false;
    }
  }
  moved.clear();
  world_.movedColliderLayers() = 0;
}

void PhysicsWorld::syncTransforms(LayerMask layers) {
  // Nothing queued is on these layers, now or when last pushed: their bodies are up to date.
  if (moversDirty_ || (world_.movedColliderLayers() & layers)) syncTransforms();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                                TriggerHits triggers) {
  syncTransforms(mask);
  // The caller's choice wins; raysHitTriggers_ decides only for WorldDefault.
  const bool includeTriggers =
      triggers == TriggerHits::Include || (triggers == TriggerHits::WorldDefault && raysHitTriggers_);
  const std::optional<RayHit> hit = collision_->raycast(ray, maxDistance, mask, includeTriggers);
  if (!hit || !hit->owner) return std::nullopt;
  RaycastHit out;
  out.collider = static_cast<Collider*>(hit->owner);
  out.point = hit->point;
  out.normal = hit->normal;
  out.distance = hit->distance;
  return out;
}

void PhysicsWorld::dropPairs(BodyId body) {
  std::erase_if(previous_, [body](const TriggerPair& p) { return p.trigger == body || p.other == body; });
}

void PhysicsWorld::step(Phase phase) {
  if (phase != Phase::Physics) return;
  // Simulation comes first, so the overlaps are computed from the poses it leaves behind.
  dynamics_->step(world_.time().deltaTime());
  triggerStep();
}

void PhysicsWorld::triggerStep() {
  syncTransforms();
  collision_->computeTriggerOverlaps(current_);
  exits_.clear();
  enters_.clear();
  // Both lists are sorted by (trigger, other) body ids.
  std::size_t i = 0, j = 0;
  // Merges the two sorted lists: a pair only in the old one is an exit, one only in the new one an
  // enter, and one in both sends nothing. Old (1,2), (3,4) and new (3,4), (5,6) give an exit for
  // (1,2) and an enter for (5,6).
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
      Collider* t = colliderOf(previous_[i].trigger);
      Collider* o = colliderOf(previous_[i].other);
      // A pair whose body no longer exists has no collider to name, so it sends no event.
      if (t && o) exits_.push_back({t, o});
      ++i;
    } else if (i == previous_.size() || current_[j] < previous_[i]) {
      Collider* t = colliderOf(current_[j].trigger);
      Collider* o = colliderOf(current_[j].other);
      if (t && o) enters_.push_back({t, o});
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  // Must come before delivery: a callback that disables a collider drops its pairs from previous_,
  // which has to hold this step's pairs by then. Otherwise the next step would find them again and
  // send exits.
  previous_.swap(current_);
  auto byCreation = [](const TriggerEvent& a, const TriggerEvent& b) {
    if (a.trigger != b.trigger) return lessByCreation(a.trigger, b.trigger);
    return lessByCreation(a.other, b.other);
  };
  // The merge leaves events in body id order; callbacks go out by creation order of the trigger,
  // then of the other collider.
  std::sort(exits_.begin(), exits_.end(), byCreation);
  std::sort(enters_.begin(), enters_.end(), byCreation);
  // All exits go out before the first enter.
  for (const TriggerEvent& e : exits_) deliver(e, false);
  for (const TriggerEvent& e : enters_) deliver(e, true);
}

void PhysicsWorld::deliver(const TriggerEvent& e, bool enter) {
  // A callback earlier in this step may have disabled one side: its pair is gone, nothing is sent.
  if (!e.trigger->isInWorld() || !e.other->isInWorld()) return;
  // Only components on the trigger's own object are told; the other collider is passed as the
  // argument.
  SceneObject& o = e.trigger->object();
  // Goes by index and rereads the count, because a callback may add components and so reallocate
  // the list.
  for (std::size_t i = 0; i < o.componentCount(); ++i) {
    Component& c = o.componentAt(i);
    // Checked per component at its turn, since an earlier callback may have switched this one off.
    if (!c.isActiveAndEnabled()) continue;
    if (enter)
      c.onTriggerEnter(*e.other);
    else
      c.onTriggerExit(*e.other);
  }
}

}  // namespace engine
