/*
 * Moves rigid bodies with Bullet and writes the results into their transforms. Bodies handed to
 * queue() are started, restarted or stopped at the beginning of the next step(), which then picks
 * up transforms moved by other code, cuts the frame time into fixed sub-steps, steps Bullet and
 * writes the poses back. Bullet holds the simulated bodies and, as static mirrors, the collision
 * world's solids near them; refreshMirrors() renews that set before stepping. A RigidBody and its
 * Simulated record point at each other, and the queue holds raw pointers, so a body must go
 * through forget() before it is destroyed.
 */
#include "engine/Dynamics.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/BulletShape.hpp"
#include "engine/Json.hpp"
#include "engine/Physics.hpp"
#include "engine/World.hpp"

namespace engine {

namespace {

using bullet::fromBt;
using bullet::toBt;

// Kept in each Bullet object's second user index, where Filter reads it; the first user index
// holds the layer.
enum : int { kSimulated = 0, kMirror = 1 };

// Gap added around a body's box when looking for what it may touch within a frame.
constexpr float kReachSlack = 0.1f;
// Simulated bodies and mirrors use the same friction and restitution. Bullet multiplies the two
// sides of a contact, so the effective values are 0.6 * 0.6 = 0.36 and 0.1 * 0.1 = 0.01.
constexpr float kFriction = 0.6f;
constexpr float kRestitution = 0.1f;
constexpr float kLinearDamping = 0.05f;
constexpr float kAngularDamping = 0.1f;

bool finite(Vec3 v) noexcept { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool samePose(const BodyPose& a, const BodyPose& b) noexcept {
  return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

bool sameShape(const CollisionShape& a, const CollisionShape& b) noexcept {
  return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height &&
         a.center == b.center;
}

// A mirror's origin is the centre of its shape, so the offset is scaled, then rotated, then added.
// Position (10, 0, 0), scale 2, centre (0, 1, 0) and no rotation give (10, 2, 0).
btTransform placement(const BodyPose& pose, const CollisionShape& shape) {
  const btQuaternion rot = toBt(pose.rotation);
  const Vec3 c = scale(shape.center, pose.scale);
  return btTransform(rot, toBt(pose.position) + quatRotate(rot, toBt(c)));
}

}  // namespace

struct RigidBodyDynamics::Impl {
  // Bullet keeps raw pointers to the compound, its parts and the body, so the record lives on the
  // heap and does not move when the vector changes. The body is declared after the shapes it uses
  // and is therefore destroyed before them.
  struct Simulated {
    RigidBody* owner = nullptr;
    std::size_t slot = 0;
    btCompoundShape compound{false};
    std::vector<std::unique_ptr<btConvexShape>> parts;
    std::unique_ptr<btRigidBody> body;
    // The pose the transform reported after the last write-back. takeTeleports() compares against
    // it to tell outside moves from the simulation's own.
    Vec3 writtenPosition{};
    Quat writtenRotation{};
  };
  struct Mirror {
    btCollisionObject object;
    std::unique_ptr<btConvexShape> shape;
    BodyId id;
    BodyPose pose;
    CollisionShape desc;
    // The refreshMirrors() round that last needed this mirror; an older value marks it for
    // removal.
    std::uint64_t stamp = 0;
  };
  // Pairs only where the layers collide; mirrors never pair with each other.
  struct Filter final : btOverlapFilterCallback {
    const PhysicsWorld* physics = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
      const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
      if (a->getUserIndex2() == kMirror && b->getUserIndex2() == kMirror) return false;
      return physics->layersCollide(a->getUserIndex(), b->getUserIndex());
    }
  };

  PhysicsWorld& physics;
  World& world;
  // The library's world (its default configuration alone fills megabytes of pools) is made when
  // the first body is simulated: most scenes never simulate one.
  struct Bullet {
    // The dynamics world takes pointers to the members above it, so it has to stay last: built
    // after them and destroyed before them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
  };
  std::unique_ptr<Bullet> bt;
  Filter filter;
  Vec3 gravity = kDefaultGravity;
  float accumulator = 0;
  std::vector<std::unique_ptr<Simulated>> simulated;  // swap-removed
  std::vector<RigidBody*> queued;
  std::vector<Mirror*> mirrorOf;  // by collision body id
  std::vector<std::unique_ptr<Mirror>> mirrors;
  std::vector<std::unique_ptr<Mirror>> spareMirrors;
  std::vector<BodyId> near;  // scratch
  std::uint64_t stamp = 0;

  Impl(PhysicsWorld& p, World& w) : physics(p), world(w) {
    filter.physics = &physics;
    readSettings();  // the scene that is built already; later ones through the scene hook
  }

  // The records and mirrors are destroyed before bt, by member order, so they must leave the
  // Bullet world here first. Simulated bodies and mirrors exist only once dynamics() has made bt,
  // which is why the loops need no null check.
  ~Impl() {
    for (auto& s : simulated) {
      bt->dynamics.removeRigidBody(s->body.get());
      s->owner->simulated_ = nullptr;
    }
    for (RigidBody* b : queued) b->queued_ = false;
    for (auto& m : mirrors) bt->dynamics.removeCollisionObject(&m->object);
  }

  btDiscreteDynamicsWorld& dynamics() {
    if (!bt) {
      bt = std::make_unique<Bullet>();
      // This callback replaces Bullet's own group and mask test, so the layer matrix alone decides
      // which pairs with a simulated body are made.
      bt->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
      bt->dynamics.setGravity(toBt(gravity));
    }
    return bt->dynamics;
  }

  static Simulated* of(const RigidBody& b) noexcept { return static_cast<Simulated*>(b.simulated_); }

  void readSettings() {
    // Starting from the default keeps one scene's gravity from leaking into the next, and is also
    // what remains when the setting is absent or refused.
    gravity = kDefaultGravity;
    const DataValue scene = world.activeSceneSettings();
    if (scene.isObject() && scene.has("physics")) {
      const std::string where = "scene \"" + world.activeSceneName() + "\": settings.physics";
      const DataValue p = scene["physics"];
      if (!p.isObject()) {
        world.logError(where + ": expected an object");
      } else {
        p.forEachMember([&](std::string_view key, DataValue g) {
          if (key != "gravity") {
            world.logError(where + "." + std::string(key) + ": unknown field");
            return;
          }
          if (!g.isArray() || g.size() != 3 || !g[0].isNumber() || !g[1].isNumber() || !g[2].isNumber()) {
            world.logError(where + ".gravity: expected three numbers");
            return;
          }
          const Vec3 v{g[0].asFloat(), g[1].asFloat(), g[2].asFloat()};
          if (!finite(v)) {
            world.logError(where + ".gravity: expected finite numbers");
            return;
          }
          gravity = v;
        });
      }
    }
    applyGravity();
  }

  void applyGravity() {
    if (bt) bt->dynamics.setGravity(toBt(gravity));
    for (auto& s : simulated)
      if (s->owner->useGravity()) {
        // Bullet's world setter passes the new gravity to active bodies only. Sleeping ones get it
        // here and are woken, or they would stay at rest under the old value.
        s->body->setGravity(toBt(gravity));
        s->body->activate();
      }
  }

  // Bullet treats zero mass as a static body, so the mass has to be positive. The comparison also
  // refuses NaN.
  bool wantsSimulation(const RigidBody& b) const {
    return b.isActiveAndEnabled() && !b.isKinematic() && b.mass() > 0 && std::isfinite(b.mass());
  }

  // Builds one compound from the solid colliders on the owner's own object, not those of its
  // children. The transform's position becomes the centre of mass, since the compound is not
  // shifted. Scale is baked into the parts, so a new one takes effect when the body is started
  // again.
  void start(RigidBody& owner) {
    auto s = std::make_unique<Simulated>();
    s->owner = &owner;
    const SceneObject& o = owner.object();
    const Vec3 scale = o.transform().lossyScale();
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
      auto* c = dynamic_cast<const Collider*>(&o.componentAt(i));
      if (!c || c->isTrigger() || !c->isActiveAndEnabled() || dynamic_cast<const CharacterController*>(c)) continue;
      const CollisionShape shape = c->shape();
      s->parts.push_back(bullet::makeShape(shape, scale));
      s->compound.addChildShape(btTransform(btQuaternion::getIdentity(), toBt(engine::scale(shape.center, scale))),
                                s->parts.back().get());
    }
    // The owner's simulated_ is still null here, so the body counts as not simulated until it is
    // queued again.
    if (s->parts.empty()) return;  // nothing to collide with: stays where it is
    const float mass = owner.mass();
    btVector3 inertia(0, 0, 0);
    s->compound.calculateLocalInertia(mass, inertia);
    // No motion state is given, so poses travel through takeTeleports() and writeBack() alone.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &s->compound, inertia);
    info.m_friction = kFriction;
    info.m_restitution = kRestitution;
    info.m_linearDamping = kLinearDamping;
    info.m_angularDamping = kAngularDamping;
    const Transform& t = o.transform();
    s->writtenPosition = t.position();
    s->writtenRotation = t.rotation();
    info.m_startWorldTransform = btTransform(toBt(s->writtenRotation), toBt(s->writtenPosition));
    s->body = std::make_unique<btRigidBody>(info);
    s->body->setUserIndex(o.layer());
    s->body->setUserIndex2(kSimulated);
    s->body->setUserPointer(s.get());
    s->body->setLinearVelocity(toBt(owner.velocity_));
    s->body->setAngularVelocity(toBt(owner.angularVelocity_));
    dynamics().addRigidBody(s->body.get());
    if (!owner.useGravity()) {
      // This has to follow addRigidBody(), which gives the world's gravity to a body without the
      // flag. The flag then keeps later world gravity changes away from it.
      s->body->setFlags(s->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      s->body->setGravity(btVector3(0, 0, 0));
    }
    s->slot = simulated.size();
    owner.simulated_ = s.get();
    simulated.push_back(std::move(s));
  }

  void stop(RigidBody& owner) {
    Simulated* s = of(owner);
    if (!s) return;
    dynamics().removeRigidBody(s->body.get());
    owner.simulated_ = nullptr;
    owner.velocity_ = {};
    owner.angularVelocity_ = {};
    // Read before the swap, because the move below destroys s. Stopping slot 1 of 4 moves the
    // record from slot 3 into slot 1, corrects its slot and leaves three.
    const std::size_t slot = s->slot;
    if (slot + 1 != simulated.size()) {
      simulated[slot] = std::move(simulated.back());
      simulated[slot]->slot = slot;
    }
    simulated.pop_back();
  }

  // Changes wait here until the next step, so several in one frame cost a single restart. Each
  // body is judged by its state now, not by its state when it was queued.
  void processQueue() {
    for (std::size_t i = 0; i < queued.size(); ++i) {  // starting a body queues nothing
      RigidBody& b = *queued[i];
      b.queued_ = false;
      const bool want = wantsSimulation(b);
      if (Simulated* s = of(b); s && want) {
        // New mass or gravity switch: start afresh, keeping the motion.
        b.velocity_ = fromBt(s->body->getLinearVelocity());
        b.angularVelocity_ = fromBt(s->body->getAngularVelocity());
        // stop() zeroes both velocity fields and start() reads them, so the motion is carried
        // across in locals.
        const Vec3 v = b.velocity_, w = b.angularVelocity_;
        stop(b);
        b.velocity_ = v;
        b.angularVelocity_ = w;
        start(b);
      } else if (s) {
        stop(b);
      } else if (want) {
        start(b);
      }
    }
    queued.clear();
  }

  // A body whose transform code moved since the last write-back is put there.
  void takeTeleports() {
    for (auto& s : simulated) {
      const Transform& t = s->owner->transform();
      const Vec3 p = t.position();
      const Quat r = t.rotation();
      // Exact comparison is right here, because writeBack() stores what the transform reports
      // back. A teleported body keeps its velocity and is woken, as a sleeping one would not be
      // stepped.
      if (p == s->writtenPosition && r == s->writtenRotation) continue;
      s->body->setWorldTransform(btTransform(toBt(r), toBt(p)));
      s->body->activate();
      s->writtenPosition = p;
      s->writtenRotation = r;
    }
  }

  // Walks up through the parents, so colliders on children of a simulated body count as well.
  bool isPartOfSimulated(const Collider& c) const {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
      if (const RigidBody* b = o->getComponent<RigidBody>(); b && b->isSimulated()) return true;
    return false;
  }

  void mirror(BodyId id, const BodyDesc& d) {
    // Indexed directly by id: mirroring id 7 needs at least 8 entries, with null for ids that have
    // no mirror.
    if (id.value >= mirrorOf.size()) mirrorOf.resize(id.value + 1, nullptr);
    Mirror* m = mirrorOf[id.value];
    if (!m) {
      std::unique_ptr<Mirror> fresh;
      if (!spareMirrors.empty()) {
        fresh = std::move(spareMirrors.back());
        spareMirrors.pop_back();
      } else {
        fresh = std::make_unique<Mirror>();
      }
      m = fresh.get();
      m->id = id;
      m->pose = d.pose;
      m->desc = d.shape;
      m->shape = bullet::makeShape(d.shape, d.pose.scale);
      m->object.setCollisionShape(m->shape.get());
      m->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      m->object.setFriction(kFriction);
      m->object.setRestitution(kRestitution);
      m->object.setUserIndex(d.layer);
      m->object.setUserIndex2(kMirror);
      m->object.setWorldTransform(placement(d.pose, d.shape));
      dynamics().addCollisionObject(&m->object);
      mirrorOf[id.value] = m;
      mirrors.push_back(std::move(fresh));
    } else {
      // Only the size of the scale matters for the shape. Flipping x from 1 to -1 rebuilds
      // nothing, but samePose() below still sees the change and the mirror is placed again.
      const bool reshaped = !sameShape(m->desc, d.shape) || !(bullet::absScale(m->pose.scale) == bullet::absScale(d.pose.scale));
      if (reshaped) {
        auto shape = bullet::makeShape(d.shape, d.pose.scale);
        // The object gets the new shape before the old one is freed, as it is still in the Bullet
        // world.
        m->object.setCollisionShape(shape.get());
        m->shape = std::move(shape);
        m->desc = d.shape;
      }
      // An unchanged mirror is left alone, because removing and re-adding it would throw away its
      // cached contacts.
      if (reshaped || !samePose(m->pose, d.pose) || m->object.getUserIndex() != d.layer) {
        m->pose = d.pose;
        m->object.setUserIndex(d.layer);
        m->object.setWorldTransform(placement(d.pose, d.shape));
        // A changed layer must re-filter its pairs: re-adding the object does that.
        dynamics().removeCollisionObject(&m->object);
        dynamics().addCollisionObject(&m->object);
      }
    }
    m->stamp = stamp;
  }

  // Mirrors the solids each body may reach this frame and drops the ones nothing is near.
  void refreshMirrors(float reachTime) {
    ++stamp;
    CollisionWorld& collision = physics.collisionWorld();
    for (auto& s : simulated) {
      btVector3 lo, hi;
      s->body->getAabb(lo, hi);
      // The box grows equally on all sides, since a bounce may turn the body within the frame. At
      // speed 10 with a reachTime of 0.02 it grows by 10 * 0.02 + 0.1 = 0.3.
      const float reach = s->body->getLinearVelocity().length() * reachTime + kReachSlack;
      const btVector3 pad(reach, reach, reach);
      collision.solidsInBox(fromBt(lo - pad), fromBt(hi + pad), near);
      const int layer = s->body->getUserIndex();
      for (BodyId id : near) {
        const BodyDesc* d = collision.body(id);
        if (!d || !d->enabled || !physics.layersCollide(layer, d->layer)) continue;
        // The cast from void* is valid only if the owner was stored as a Collider pointer.
        const auto* c = static_cast<const Collider*>(d->owner);
        // The colliders of simulated bodies are in the collision world too. Without this test a
        // body would collide with a static mirror of itself.
        if (c && isPartOfSimulated(*c)) continue;
        mirror(id, *d);
      }
    }
    // Solids that were removed, disabled or left behind were not returned above, so their stamp is
    // old. The last mirror fills the gap and i stays put, so that the moved one is examined too.
    for (std::size_t i = 0; i < mirrors.size();) {
      Mirror* m = mirrors[i].get();
      if (m->stamp == stamp) {
        ++i;
        continue;
      }
      dynamics().removeCollisionObject(&m->object);
      mirrorOf[m->id.value] = nullptr;
      spareMirrors.push_back(std::move(mirrors[i]));
      mirrors[i] = std::move(mirrors.back());
      mirrors.pop_back();
    }
  }

  // Reads the pose back from the transform after setting it. Otherwise takeTeleports() would take
  // a rounding difference for an outside move and wake the body every frame, so it could never
  // fall asleep.
  void writeBack() {
    for (auto& s : simulated) {
      if (!s->body->isActive()) continue;  // asleep: the transform stays as written
      const btTransform& t = s->body->getWorldTransform();
      s->writtenPosition = fromBt(t.getOrigin());
      s->writtenRotation = fromBt(t.getRotation());
      s->owner->transform().setPositionAndRotation(s->writtenPosition, s->writtenRotation);
      // The transform may have rounded the placement through the parent's frame.
      s->writtenPosition = s->owner->transform().position();
      s->writtenRotation = s->owner->transform().rotation();
    }
  }
};

RigidBodyDynamics::RigidBodyDynamics(PhysicsWorld& physics, World& world)
    : impl_(std::make_unique<Impl>(physics, world)) {
  // Every scene build therefore replaces a gravity given to setGravity().
  world.addSceneBuiltHook([impl = impl_.get()](const std::string&) { impl->readSettings(); });
}

RigidBodyDynamics::~RigidBodyDynamics() = default;

void RigidBodyDynamics::step(float deltaTime) {
  Impl& m = *impl_;
  if (!m.queued.empty()) m.processQueue();
  if (m.simulated.empty()) {
    // Time does not pile up while nothing is simulated, so the first body to start gets no burst
    // of old steps.
    m.accumulator = 0;
    return;
  }
  // Comes before the check for resting bodies, because a teleport wakes the body it moves.
  m.takeTeleports();
  m.accumulator += deltaTime;
  // A frame of exactly one sub-step must not lose it to rounding.
  constexpr float kSlack = 1e-6f;
  int steps = 0;
  // Whole sub-steps are taken out and the rest waits: a stored time of 2.5 kStep runs two and
  // keeps half of one.
  while (m.accumulator + kSlack >= kStep && steps < kMaxStepsPerFrame) {
    m.accumulator -= kStep;
    ++steps;
  }
  // After a long frame the backlog is dropped down to one sub-step. If ten are left once the limit
  // is reached, nine are discarded.
  if (steps == kMaxStepsPerFrame) m.accumulator = std::min(m.accumulator, kStep);
  if (steps == 0) return;
  // All at rest: stepping would change nothing (mirrors are static, they wake nobody).
  if (std::none_of(m.simulated.begin(), m.simulated.end(), [](const auto& s) { return s->body->isActive(); })) return;
  m.physics.syncTransforms();
  m.refreshMirrors(kStep * static_cast<float>(steps));
  // With a maximum of 0 sub-steps, Bullet advances by exactly the time given, without its own
  // accumulator or interpolation. The mirrors were gathered once, with a reach that covers all
  // these steps.
  for (int i = 0; i < steps; ++i) m.dynamics().stepSimulation(kStep, 0, kStep);
  m.writeBack();
}

Vec3 RigidBodyDynamics::gravity() const noexcept { return impl_->gravity; }

void RigidBodyDynamics::setGravity(Vec3 value) {
  if (!finite(value)) return;
  impl_->gravity = value;
  impl_->applyGravity();
}

std::size_t RigidBodyDynamics::simulatedCount() const noexcept { return impl_->simulated.size(); }
std::size_t RigidBodyDynamics::mirroredCount() const noexcept { return impl_->mirrors.size(); }

// The flag keeps a body from being queued twice, which would restart it twice in one step.
void RigidBodyDynamics::queue(RigidBody& body) {
  if (body.queued_) return;
  body.queued_ = true;
  impl_->queued.push_back(&body);
}

// Acts at once, unlike queue(). A body that is still queued is judged again at the next step and
// may be started afresh.
void RigidBodyDynamics::stop(RigidBody& body) { impl_->stop(body); }

void RigidBodyDynamics::forget(RigidBody& body) {
  impl_->stop(body);
  if (body.queued_) {
    std::erase(impl_->queued, &body);
    body.queued_ = false;
  }
}

// While a body is simulated, Bullet's value is the current one; the field holds the velocity for a
// body that is not simulated.
Vec3 RigidBodyDynamics::velocity(const RigidBody& body) const {
  const Impl::Simulated* s = Impl::of(body);
  return s ? fromBt(s->body->getLinearVelocity()) : body.velocity_;
}

Vec3 RigidBodyDynamics::angularVelocity(const RigidBody& body) const {
  const Impl::Simulated* s = Impl::of(body);
  return s ? fromBt(s->body->getAngularVelocity()) : body.angularVelocity_;
}

void RigidBodyDynamics::setVelocity(RigidBody& body, Vec3 linear, Vec3 angular) {
  if (!finite(linear) || !finite(angular)) return;
  // Stored even when nothing is simulated yet, as start() launches the body with these values.
  body.velocity_ = linear;
  body.angularVelocity_ = angular;
  if (Impl::Simulated* s = Impl::of(body)) {
    s->body->setLinearVelocity(toBt(linear));
    s->body->setAngularVelocity(toBt(angular));
    s->body->activate();
  }
}

bool RigidBodyDynamics::sleeping(const RigidBody& body) const {
  const Impl::Simulated* s = Impl::of(body);
  // A body that is not simulated is never reported as sleeping.
  return s && s->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
