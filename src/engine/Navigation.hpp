#pragma once
// Navigation as a world service: the mesh is built from the colliders marked as navigation
// geometry whenever a scene has been built, and agents walk it in the navigation phase at a
// constant speed along the straight path (no acceleration, no avoidance), in scaled time. An
// agent keeps the polygons of its last searched path: a new destination on them or just past
// their end is re-planned along them, and a full search runs again after kSearchEvery steps, when
// the destination leaves them, or when the mesh was rebuilt.
//
// Scene settings: {"settings": {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8,
//                                              "maxClimb": 0.4, "maxSlope": 45, "cellSize": 0.15,
//                                              "cellHeight": 0.1}}}
// Holds: NavPath, NavigationWorld, NavAgent.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/Math.hpp"
#include "engine/NavTypes.hpp"
#include "engine/Object.hpp"
#include "engine/World.hpp"

namespace engine {

class NavAgent;
class NavMesh;

class NavPath {
public:
  NavPathStatus status() const noexcept { return result_.status; }
  std::span<const Vec3> corners() const noexcept { return result_.corners; }
  // Sum of the corner-to-corner distances; 0 with fewer than two corners.
  float length() const noexcept { return pathLength(result_.corners); }
  void clear() noexcept { result_.clear(); }

private:
  friend class NavigationWorld;
  friend class NavAgent;
  NavPathResult result_;
};

class NavigationWorld final : public WorldService {
public:
  explicit NavigationWorld(World& world);
  ~NavigationWorld() override;
  void step(Phase phase) override;

  // Builds the mesh now from the navigation geometry of active, enabled colliders, with the
  // active scene's settings over the defaults. Returns whether a mesh exists afterwards. A scene
  // without navigation geometry has no mesh (and no error); a failed build writes an error line.
  bool rebuild();
  // The mesh, built first if the service came up after its scene was built. Null when none.
  const NavMesh* mesh();
  // Used where the scene settings say nothing (tests).
  void setDefaultSettings(const NavBuildSettings& settings) noexcept { defaults_ = settings; }
  const NavBuildSettings& settings() const noexcept { return used_; }

  // The mesh's walkable surface as triangles (three corners each); empty without a mesh.
  void meshTriangles(std::vector<Vec3>& out);
  // Synchronous path query; true unless the status is Invalid.
  bool findPath(Vec3 from, Vec3 to, NavPath& out);
  std::optional<Vec3> nearestPoint(Vec3 point, Vec3 halfExtents);
  // Active and enabled agents, in creation order.
  const std::vector<NavAgent*>& agents() const noexcept { return agents_; }

private:
  friend class NavAgent;
  void add(NavAgent& agent);
  void remove(NavAgent& agent) noexcept;
  void advance(NavAgent& agent, float delta);

  // Navigation steps after which a re-plan searches the mesh afresh even along a kept corridor,
  // so that a target moving away round an obstacle finds the shorter way within a second.
  static constexpr std::uint64_t kSearchEvery = 72;

  World& world_;
  NavBuildSettings defaults_;
  NavBuildSettings used_;
  std::unique_ptr<NavMesh> mesh_;
  bool built_ = false;
  std::uint64_t generation_ = 0;  // counts the rebuilds; kept corridors name the one they came from
  std::uint64_t steps_ = 0;
  std::vector<NavAgent*> agents_;
  std::vector<NavAgent*> stepping_;  // scratch: the agents of one step
  // The last nearestPoint query and its answer (the mesh only changes in rebuild).
  bool nearestValid_ = false;
  Vec3 nearestPoint_{};
  Vec3 nearestExtents_{};
  std::optional<Vec3> nearestResult_;
};

class NavAgent final : public Component {
public:
  NavAgent() = default;
  // Settings are copied; the copy has no path.
  NavAgent(const NavAgent& other)
      : Component(other),
        speed_(other.speed_),
        stoppingDistance_(other.stoppingDistance_),
        updateRotation_(other.updateRotation_),
        stopped_(other.stopped_) {}

  bool isStopped() const noexcept { return stopped_; }
  void setStopped(bool value) noexcept { stopped_ = value; }
  void stop() noexcept { stopped_ = true; }
  void resume() noexcept { stopped_ = false; }
  float speed() const noexcept { return speed_; }
  void setSpeed(float value) noexcept { speed_ = value < 0 || !std::isfinite(value) ? 0 : value; }
  float stoppingDistance() const noexcept { return stoppingDistance_; }
  void setStoppingDistance(float value) noexcept {
    stoppingDistance_ = value < 0 || !std::isfinite(value) ? 0 : value;
  }
  // Whether the agent turns its object to face along the path while it moves.
  bool updateRotation() const noexcept { return updateRotation_; }
  void setUpdateRotation(bool value) noexcept { updateRotation_ = value; }

  // The path is computed in this frame's navigation step; until then pathPending() is true and
  // remainingDistance() is infinite. False (and nothing changes) while the agent is not active
  // and enabled, or when there is no mesh.
  bool setDestination(Vec3 target);
  Vec3 destination() const noexcept { return destination_; }
  bool pathPending() const noexcept { return pending_; }
  bool hasPath() const noexcept { return !path_.result_.corners.empty(); }
  NavPathStatus pathStatus() const noexcept { return path_.status(); }
  std::span<const Vec3> pathCorners() const noexcept { return path_.corners(); }
  // The corners still ahead of the agent (the last one is the destination).
  std::span<const Vec3> remainingCorners() const noexcept {
    const std::span<const Vec3> all = path_.corners();
    return all.subspan(std::min(nextCorner_, all.size()));
  }
  // Along the path from the agent to its end: infinite while pending or when the last request
  // found no path, 0 without any request.
  float remainingDistance() const noexcept { return remaining_; }
  void resetPath() noexcept;
  // Moves the object to the nearest mesh point (within the mesh's point tolerance) and drops the
  // path. False when the point is not on the mesh.
  bool warp(Vec3 position);
  bool isOnNavMesh() const;
  // Synchronous, from the agent's position; true unless the status is Invalid.
  bool calculatePath(Vec3 target, NavPath& out) const;

  void onEnabled() override;
  void onDisabled() override;

private:
  friend class NavigationWorld;
  friend void registerPhysicsTypes(TypeRegistry&);
  float speed_ = 3.5f;
  float stoppingDistance_ = 0;
  bool updateRotation_ = true;
  bool stopped_ = false;

  bool pending_ = false;
  Vec3 destination_{};
  NavPath path_;
  NavCorridor corridor_;
  std::size_t nextCorner_ = 0;
  float remaining_ = 0;
  // The last facing set: the unit direction (bit for bit) and the rotation it gave.
  bool facingValid_ = false;
  Vec3 facing_{};
  Quat facingRotation_{};
  Quat facingApplied_{};  // the local rotation the transform kept from it
  // remaining_ as computed at this position by the last step, for the path as it is.
  bool remainingValid_ = false;
  Vec3 remainingFrom_{};
};

}  // namespace engine
