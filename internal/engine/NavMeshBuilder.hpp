#pragma once
// Builds a navigation mesh from level geometry given as triangles: walkable surfaces (by slope)
// and obstacles.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.hpp"
#include "engine/NavMesh.hpp"

namespace engine {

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

struct NavBuildResult {
  std::unique_ptr<NavMesh> mesh;  // null on failure
  std::string error;              // why it failed
  explicit operator bool() const noexcept { return mesh != nullptr; }
};

class NavMeshBuilder {
public:
  // Triangles by index triples into `vertices`. A triangle faces up when
  // cross(b - a, c - a).y > 0; upward faces no steeper than the slope limit are walkable unless
  // `walkable` is false (pure obstacle). Out-of-range indices or non-finite vertices make the
  // build fail.
  void addTriangles(std::span<const Vec3> vertices, std::span<const int> indices, bool walkable = true);
  // A box's twelve triangles, faces outward; its top is walkable unless `walkable` is false.
  void addBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat::identity(), bool walkable = true);
  void clear() noexcept;
  std::size_t triangleCount() const noexcept { return areas_.size(); }

  NavBuildResult build(const NavBuildSettings& settings = {}) const;

private:
  std::vector<float> vertices_;  // x, y, z
  std::vector<int> indices_;
  std::vector<unsigned char> areas_;  // 1 = may be walkable, 0 = obstacle only
  std::string inputError_;
};

}  // namespace engine
