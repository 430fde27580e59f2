#pragma once
// Value types of collision queries shared by the physics components and the collision world:
// BodyId, ShapeKind, CollisionShape, BodyPose, BodyDesc, RayHit, TriggerPair,
// CharacterCollision, CharacterMove.
#include <compare>
#include <cstdint>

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

}  // namespace engine
