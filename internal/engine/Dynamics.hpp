#pragma once
// Rigid-body dynamics of the physics world: simulated RigidBody components in a discrete dynamics
// world, stepped in fixed sub-steps so that the same inputs give the same placements. Level
// geometry is not copied wholesale: each frame the solid colliders near a simulated body (as the
// collision world holds them) are mirrored in as static shapes, and dropped once nothing simulated
// is near. Nothing runs while no body is simulated.
//
// Gravity comes from the active scene's settings ("physics": {"gravity": [x, y, z]}), read when a
// scene is built; the default is (0, -9.81, 0).
// Holds: RigidBodyDynamics.
#include <cstddef>
#include <memory>

#include "engine/Math.hpp"

namespace engine {

class PhysicsWorld;
class RigidBody;
class World;

class RigidBodyDynamics {
public:
  static constexpr float kStep = 1.0f / 72.0f;
  // Frames longer than this many sub-steps drop the rest (the simulation slows, it never spirals).
  static constexpr int kMaxStepsPerFrame = 6;
  static constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

  RigidBodyDynamics(PhysicsWorld& physics, World& world);
  ~RigidBodyDynamics();
  RigidBodyDynamics(const RigidBodyDynamics&) = delete;
  RigidBodyDynamics& operator=(const RigidBodyDynamics&) = delete;

  // Physics phase, before the trigger step: start or stop the queued bodies, advance, write back.
  void step(float deltaTime);
  Vec3 gravity() const noexcept;
  void setGravity(Vec3 value);
  std::size_t simulatedCount() const noexcept;
  // Static shapes mirrored from the collision world right now.
  std::size_t mirroredCount() const noexcept;

private:
  friend class RigidBody;
  struct Impl;
  // The body starts or stops (or takes its new mass) at the next step.
  void queue(RigidBody& body);
  // Stops simulating it now, leaving it where it is.
  void stop(RigidBody& body);
  void forget(RigidBody& body);  // destroyed
  Vec3 velocity(const RigidBody& body) const;
  Vec3 angularVelocity(const RigidBody& body) const;
  void setVelocity(RigidBody& body, Vec3 linear, Vec3 angular);
  bool sleeping(const RigidBody& body) const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
