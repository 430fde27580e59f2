#pragma once
// Value types of navigation shared by the navigation service and the mesh: NavPathStatus,
// NavPathResult, NavCorridor, PathProgress, NavBuildSettings; and the stepping along a corner list.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.hpp"

namespace engine {

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPathResult {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;  // start ... end, on the mesh surface; empty when invalid
  void clear() noexcept {
    status = NavPathStatus::Invalid;
    corners.clear();
  }
};

// The polygons a path crosses, from the one under its start to the one nearest to its end, kept so
// that a destination moved a little can be re-planned along them without a new search. Only the
// mesh that filled it reads it (`generation` says which).
struct NavCorridor {
  std::vector<std::uint64_t> polygons;
  // They end at the reachable polygon nearest to the target's polygon, which they do not reach.
  bool shortOfTarget = false;
  std::uint64_t targetPolygon = 0;
  std::uint64_t generation = 0;  // 0: empty
  std::uint64_t searchedAt = 0;  // the navigation step of the search that found it
  void clear() noexcept {
    polygons.clear();
    generation = 0;
  }
};

// Sum of the straight distances between consecutive corners; 0 with fewer than two corners.
float pathLength(std::span<const Vec3> corners) noexcept;

struct PathProgress {
  Vec3 position;
  std::size_t nextCorner = 0;  // the corner now headed for; corners.size() once arrived
  bool arrived = false;
};

// Moves `position`, heading for corners[nextCorner], by `distance` along the corner list,
// passing corners as they are reached. Never overshoots the last corner.
PathProgress advanceAlong(std::span<const Vec3> corners, std::size_t nextCorner, Vec3 position,
                          float distance) noexcept;
// Distance still to walk from `position` via corners[nextCorner] to the last corner.
float remainingDistance(std::span<const Vec3> corners, std::size_t nextCorner, Vec3 position) noexcept;

// Distances in world units. The defaults suit a human-sized agent in a room-scale level.
struct NavBuildSettings {
  float cellSize = 0.15f;    // horizontal voxel size
  float cellHeight = 0.1f;   // vertical voxel size
  float agentRadius = 0.4f;  // kept clear of walls
  float agentHeight = 1.8f;  // clearance needed under ceilings
  float agentMaxClimb = 0.4f;
  float agentMaxSlopeDegrees = 45.0f;
  float regionMinSize = 8.0f;     // cells (side of a square); smaller islands are dropped
  float regionMergeSize = 20.0f;  // cells; smaller regions merge into neighbours
  float edgeMaxLength = 12.0f;    // world units; 0 = unlimited
  float edgeMaxError = 1.3f;      // cells
  float detailSampleDistance = 6.0f;  // cells; below 0.9 = no height detail
  float detailSampleMaxError = 1.0f;  // cell heights
  int maxSearchNodes = 4096;          // path search budget
};

}  // namespace engine
