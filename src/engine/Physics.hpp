#pragma once
// Colliders, rigid bodies and the character controller as components, over the collision world.
// A collider is in the collision world exactly while it is active and enabled (templates never
// are). Poses follow the transforms lazily: before every ray, character move and physics step,
// only the colliders whose transform (or an ancestor's) or object layer changed since the last
// sync are pushed. Simulated rigid bodies run in a separate dynamics world (Dynamics.hpp).
// Holds: Collider, BoxCollider, SphereCollider, CapsuleCollider, RigidBody, CharacterController,
// RaycastHit, PhysicsWorld.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/CollisionTypes.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/World.hpp"

namespace engine {

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;

enum class TriggerHits { WorldDefault, Ignore, Include };

// What the navigation build takes a collider for.
enum class NavigationGeometry { None, Walkable, Obstacle };

template <>
struct EnumNames<NavigationGeometry> {
  static constexpr std::array<std::pair<NavigationGeometry, std::string_view>, 3> values{{
      {NavigationGeometry::None, "None"},
      {NavigationGeometry::Walkable, "Walkable"},
      {NavigationGeometry::Obstacle, "Obstacle"},
  }};
};

class PhysicsWorld;
class RigidBodyDynamics;
class CollisionWorld;

class alignas(64) Collider : public Component {
public:
  bool isTrigger() const noexcept { return trigger_; }
  void setTrigger(bool value);
  Vec3 center() const noexcept { return center_; }
  void setCenter(Vec3 local);
  NavigationGeometry navigationGeometry() const noexcept { return navigation_; }
  // Read by the navigation build of the next scene load (or NavigationWorld::rebuild).
  void setNavigationGeometry(NavigationGeometry value) noexcept { navigation_ = value; }

  // The shape in the object's local frame (scaled by the object's lossy scale in the world).
  virtual CollisionShape shape() const = 0;
  // Whether the collision world holds this collider now (active and enabled).
  bool isInWorld() const noexcept;
  BodyId bodyId() const noexcept { return body_; }

  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;

protected:
  Collider() = default;
  // A copy has no body of its own until it is enabled.
  Collider(const Collider& other)
      : Component(other), trigger_(other.trigger_), center_(other.center_), navigation_(other.navigation_) {}
  // Pushes a changed shape to the collision world.
  void shapeChanged();

private:
  friend class PhysicsWorld;
  friend class CharacterController;
  friend void registerPhysicsTypes(TypeRegistry&);
  // State the physics world keeps for it; what a sync of a moved object reads comes first, in
  // the cache line after the component's own.
  Collider* nextOnObject_ = nullptr;  // the object's next collider in the world
  BodyId body_;
  int pushedLayer_ = 0;
  BodyPose pushedPose_;
  bool fresh_ = false;                // enabled since the last sync: shape and flags are re-read too
  bool linked_ = false;               // in its object's list
  bool pushedTrigger_ = false;
  bool pushedMovable_ = false;
  bool trigger_ = false;
  Vec3 center_{};
  NavigationGeometry navigation_ = NavigationGeometry::None;
  PhysicsWorld* physics_ = nullptr;
  std::size_t slot_ = 0;  // index in the world's list of enabled colliders
  CollisionShape pushedShape_;
};

class BoxCollider final : public Collider {
public:
  Vec3 size() const noexcept { return size_; }  // full edge lengths, local units
  void setSize(Vec3 value);
  CollisionShape shape() const override;

private:
  friend void registerPhysicsTypes(TypeRegistry&);
  Vec3 size_ = Vec3::one();
};

class SphereCollider final : public Collider {
public:
  float radius() const noexcept { return radius_; }
  void setRadius(float value);
  CollisionShape shape() const override;

private:
  friend void registerPhysicsTypes(TypeRegistry&);
  float radius_ = 0.5f;
};

// Upright along the object's y axis; `height` is tip to tip.
class CapsuleCollider final : public Collider {
public:
  float radius() const noexcept { return radius_; }
  float height() const noexcept { return height_; }
  void setShape(float radius, float height);
  CollisionShape shape() const override;

private:
  friend void registerPhysicsTypes(TypeRegistry&);
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

// A body on its object. Kinematic: moved by its transform, as code puts it (and it marks the
// colliders below it as moving). Simulated (not kinematic, mass above 0): the dynamics world moves
// it under gravity and contact, with the solid colliders on its own object as its shape, and writes
// its world position and rotation back in the physics phase. Simulation starts at the next physics
// step from where the transform is then, at rest unless a velocity was set; switching kinematic
// freezes the body where it is.
class RigidBody final : public Component {
public:
  bool isKinematic() const noexcept { return kinematic_; }
  void setKinematic(bool value);
  float mass() const noexcept { return mass_; }
  void setMass(float value);
  bool useGravity() const noexcept { return useGravity_; }
  void setUseGravity(bool value);
  // The simulated velocity; the one to start with while not simulated yet, zero once frozen.
  Vec3 velocity() const;
  void setVelocity(Vec3 value);
  Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(Vec3 value);
  // Simulated and come to rest (the dynamics world stops moving it until something touches it).
  bool isSleeping() const;
  // In the dynamics world now.
  bool isSimulated() const noexcept { return simulated_ != nullptr; }

  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;

private:
  friend void registerPhysicsTypes(TypeRegistry&);
  friend class RigidBodyDynamics;
  void changed();
  bool kinematic_ = false;
  bool useGravity_ = true;
  float mass_ = 1.0f;
  Vec3 velocity_{};
  Vec3 angularVelocity_{};
  void* simulated_ = nullptr;  // the dynamics world's record
  bool queued_ = false;        // waits in the dynamics world's list of bodies to (re)consider
};

// A solid capsule moved by displacements with collision, sliding along solid colliders whose
// layers collide with its own. Gravity is the caller's. It is raycast-able on its object's layer.
// It follows its transform like every collider, so a position set while it is enabled also goes
// through; disable it around a teleport to keep trigger volumes and rays from seeing the path.
class CharacterController final : public Collider {
public:
  CharacterController() = default;
  CharacterController(const CharacterController& other)
      : Collider(other), radius_(other.radius_), height_(other.height_) {}

  float radius() const noexcept { return radius_; }
  float height() const noexcept { return height_; }
  void setShape(float radius, float height, Vec3 center);
  CollisionShape shape() const override;

  // Sweeps the capsule and moves the object. Does nothing while not active and enabled.
  // Returns the CharacterCollision bits met.
  std::uint8_t move(Vec3 displacement);
  // From the last move.
  bool isGrounded() const noexcept { return (flags_ & kCollidedBelow) != 0; }
  std::uint8_t collisionFlags() const noexcept { return flags_; }

  void onEnabled() override;
  void onDisabled() override;

private:
  friend void registerPhysicsTypes(TypeRegistry&);
  float radius_ = 0.5f;
  float height_ = 2.0f;
  std::uint8_t flags_ = 0;
};

struct RaycastHit {
  Collider* collider = nullptr;  // never null in a hit
  Vec3 point;
  Vec3 normal;  // unit, facing the ray's origin
  float distance = 0;
  SceneObject& object() const noexcept { return collider->object(); }
};

// Trigger step (physics phase; the world skips it at time scale 0): the overlapping (trigger,
// other) pairs are compared with the previous step's; exits go out before enters, each ordered by
// (trigger, other) creation. A pair counts only where one side moves: a character controller, or
// a rigid body or navigation agent on the collider's object or an ancestor. onTriggerEnter/Exit
// go to the active and enabled components of the trigger's object, never to the other side's;
// two overlapping triggers are a pair each way, so both hear of each other. A collider that
// leaves the world (disabled, object deactivated) drops its pairs without an exit; back inside,
// it enters again.
class PhysicsWorld final : public WorldService {
public:
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  // Reads the layer collision matrix from "<dataRoot>/project.json" ("layerCollisions":
  // [["PLAYER", "ENEMY", false], ...], names or numbers).
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  // Physics phase: the rigid-body dynamics (only while a body is simulated), then the trigger step.
  void step(Phase phase) override;

  // Nearest hit. A ray starting inside a collider does not report it; disabled colliders and
  // colliders of inactive objects are absent; a zero direction hits nothing; equal distances go
  // to the collider that joined the world first. Sees the current transforms.
  std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                    TriggerHits triggers = TriggerHits::WorldDefault);
  void setRaysHitTriggersByDefault(bool value) noexcept { raysHitTriggers_ = value; }
  bool raysHitTriggersByDefault() const noexcept { return raysHitTriggers_; }

  void setLayersCollide(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const noexcept;
  // The layer is taken modulo 32.
  static bool inMask(LayerMask mask, int layer) noexcept { return (mask >> (((layer % 32) + 32) % 32)) & 1u; }
  static LayerMask maskOf(std::initializer_list<int> layers) noexcept;

  // Pushes changed poses and layers (and shapes and flags of colliders enabled since the last
  // sync) to the collision world now.
  void syncTransforms();
  // The same when a collider that may be on one of `layers` (before or after a change) is queued;
  // what a query of those layers meets is then current.
  void syncTransforms(LayerMask layers);
  // Colliders in the collision world, in the order they joined it.
  std::size_t colliderCount() const noexcept { return active_.size(); }
  // The trigger pairs overlapping as of the last physics step.
  std::size_t triggerPairCount() const noexcept { return previous_.size(); }
  CollisionWorld& collisionWorld() noexcept { return *collision_; }
  RigidBodyDynamics& dynamics() noexcept { return *dynamics_; }

private:
  friend class Collider;
  friend class RigidBody;
  friend class CharacterController;
  friend class NavAgent;
  friend class RigidBodyDynamics;

  struct TriggerEvent {
    Collider* trigger;
    Collider* other;
  };

  void enable(Collider& c);
  void disable(Collider& c);
  void destroy(Collider& c);
  // Pose and layer; with `all` also shape and trigger flag (setters push those themselves).
  void push(const SceneObject& o, Collider& c, bool all);  // o: the collider's object
  bool computeMovable(const Collider& c) const;
  void moversChanged() noexcept { moversDirty_ = true; }
  void dropPairs(BodyId body);
  void triggerStep();
  void deliver(const TriggerEvent& e, bool enter);
  void loadLayerCollisions();
  Collider* colliderOf(BodyId id) const noexcept;

  World& world_;
  std::unique_ptr<CollisionWorld> collision_;
  std::vector<Collider*> active_;  // enabled colliders, swap-removed
  bool moversDirty_ = false;
  bool raysHitTriggers_ = false;
  std::vector<TriggerPair> previous_, current_;  // sorted by body ids
  std::vector<TriggerEvent> exits_, enters_;     // scratch
  std::unique_ptr<RigidBodyDynamics> dynamics_;
};

}  // namespace engine
