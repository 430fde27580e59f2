#pragma once
// Collision queries over static and kinematic shapes: nearest-hit rays against layer masks,
// trigger overlap pairs and a swept, sliding character shape. Bodies are where their owner puts
// them (simulated rigid bodies are moved by the dynamics world, Dynamics.hpp, through their owners).
// Internal to the engine (class CollisionWorld).
#include <compare>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/CollisionTypes.hpp"
#include "engine/Math.hpp"

namespace engine {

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

  // Enabled solid (non-trigger) bodies whose loose boxes meet the box [lo, hi], in id order. A
  // body's loose box holds its bounding box: it is the box a margin wider, kept while the body
  // moves within it. `out` is replaced, its capacity kept. The rigid-body dynamics uses it to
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
