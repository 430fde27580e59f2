#pragma once
// Builds a navigation mesh from level geometry given as triangles: walkable surfaces (by slope)
// and obstacles.
// Holds: NavBuildResult, NavMeshBuilder.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.hpp"
#include "engine/NavMesh.hpp"

namespace engine {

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
