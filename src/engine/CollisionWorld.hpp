#pragma once
// Collision queries over static and kinematic shapes: nearest-hit rays against layer masks,
// trigger overlap pairs and a swept, sliding character shape. Bodies are where their owner puts
// them (simulated rigid bodies are moved by the dynamics world, Dynamics.hpp, through their owners).
#include <compare>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Math.hpp"

namespace engine {

// Stable handle of a body. Ids are handed out in creation order and never reused, so comparing
// ids compares creation order.
struct BodyId {
  static constexpr std::uint32_t kInvalid = 0xffffffffu;
  std::uint32_t value = kInvalid;
  constexpr bool valid() const noexcept { return value != kInvalid; }
  constexpr auto operator<=>(const BodyId&) const noexcept = default;
};

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

// Shape in the body's local frame. The body's scale stretches it: a box per axis, a sphere by
// the largest axis, a capsule's height by y and its radius by the larger of x and z.
struct CollisionShape {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                 // sphere, capsule
  float height = 2.0f;                 // capsule, tip to tip along local y; below 2 * radius it is a sphere
  Vec3 center{};                       // offset from the body's position, local and scaled

  static CollisionShape box(Vec3 halfExtents, Vec3 center = {}) noexcept {
    CollisionShape s;
    s.kind = ShapeKind::Box;
    s.halfExtents = halfExtents;
    s.center = center;
    return s;
  }
  static CollisionShape sphere(float radius, Vec3 center = {}) noexcept {
    CollisionShape s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
  }
  static CollisionShape capsule(float radius, float height, Vec3 center = {}) noexcept {
    CollisionShape s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.center = center;
    return s;
  }
};

// World placement of a body: its owner's position, rotation and lossy scale.
struct BodyPose {
  Vec3 position{};
  Quat rotation{};
  Vec3 scale = Vec3::one();
};

struct BodyDesc {
  CollisionShape shape;
  BodyPose pose;
  int layer = 0;         // 0..31; other values are taken modulo 32
  bool trigger = false;  // reports overlaps, never blocks a character
  bool enabled = true;   // a disabled body is not in the world at all
  bool movable = false;  // moved by a character, agent or body; static pairs raise no trigger pairs
  void* owner = nullptr;
};

struct RayHit {
  BodyId body;
  Vec3 point;
  Vec3 normal;  // unit, facing the ray's origin side
  float distance = 0;
  void* owner = nullptr;
};

// One overlap between an enabled trigger and another enabled body.
struct TriggerPair {
  BodyId trigger;
  BodyId other;
  constexpr auto operator<=>(const TriggerPair&) const noexcept = default;
};

enum CharacterCollision : std::uint8_t {
  kCollidedNone = 0,
  kCollidedBelow = 1,
  kCollidedSides = 2,
  kCollidedAbove = 4,
};

struct CharacterMove {
  Vec3 position;                // the body's new pose position
  std::uint8_t collisions = 0;  // CharacterCollision bits met during the move
  bool below() const noexcept { return (collisions & kCollidedBelow) != 0; }
  bool sides() const noexcept { return (collisions & kCollidedSides) != 0; }
  bool above() const noexcept { return (collisions & kCollidedAbove) != 0; }
};

class CollisionWorld {
public:
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  CollisionWorld();
  ~CollisionWorld();
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  BodyId add(const BodyDesc& desc);
  void remove(BodyId id);  // unknown ids are ignored
  bool contains(BodyId id) const noexcept;
  const BodyDesc* body(BodyId id) const noexcept;  // current state; null when unknown
  std::size_t bodyCount() const noexcept;

  // Setters return false for unknown ids; a pose with a non-finite value is refused. Setting an
  // unchanged pose costs nothing, so owners may push their pose every frame.
  bool setPose(BodyId id, const BodyPose& pose);
  bool setShape(BodyId id, const CollisionShape& shape);
  bool setEnabled(BodyId id, bool enabled);
  bool setTrigger(BodyId id, bool trigger);
  bool setLayer(BodyId id, int layer);
  bool setMovable(BodyId id, bool movable);
  bool setOwner(BodyId id, void* owner);

  // Symmetric 32x32 matrix, all pairs collide by default. It decides trigger pairs and what
  // blocks a character; rays use their own mask.
  void setLayersCollide(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const noexcept;

  // Nearest hit along the ray (direction need not be unit; distance is in world units), exact
  // against the shapes. A body the ray starts inside or on is not reported; triggers only when
  // asked; a zero or non-finite direction hits nothing. Equal distances go to the lower id.
  // Sees poses as set, without waiting for a step.
  std::optional<RayHit> raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                bool includeTriggers) const;

  // Every (trigger, other) pair of enabled bodies that overlap now, where the layers collide and
  // at least one side is movable (static pairs are never even looked at). The other side may be
  // a trigger too; two overlapping triggers then give a pair each way. Touching is not
  // overlapping. Sorted by (trigger, other). `out` is replaced, its capacity kept.
  void computeTriggerOverlaps(std::vector<TriggerPair>& out);

  // Enabled solid (non-trigger) bodies whose bounding boxes meet the box [lo, hi], in the
  // broadphase's order. `out` is replaced, its capacity kept. The rigid-body dynamics uses it to
  // find what its bodies may touch.
  void solidsInBox(Vec3 lo, Vec3 hi, std::vector<BodyId>& out) const;

  // Sweeps the body's shape by `displacement` against enabled solid bodies whose layers collide
  // with its own, sliding along what it hits (at most maxSlides slides after the first sweep), and
  // keeps a skin-width gap. A body that starts overlapping solids is pushed out first. Gravity is
  // the caller's: a downward displacement onto a floor stops on it. The body's pose is updated.
  // A disabled or unknown body does not move.
  CharacterMove moveCharacter(BodyId id, Vec3 displacement, int maxSlides = 3);
  void setSkinWidth(float width);
  float skinWidth() const noexcept;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
