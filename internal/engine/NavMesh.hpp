#pragma once
// A built navigation mesh and its queries: shortest paths as corner lists, nearest points on the
// walkable surface; plus the constant-speed stepping agents use along a corner list.
// Holds: NavMesh.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.hpp"
#include "engine/NavTypes.hpp"

class dtNavMesh;

namespace engine {

// Queries share one search scratch: use a mesh from one thread at a time.
class NavMesh {
public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Path from `from` to `to`, as the straight (string-pulled) corner list:
  // Invalid when `from` is off the mesh (nothing in `out.corners`); Partial when `to` is off the
  // mesh or cannot be reached, the corners then end at the reachable point nearest to it;
  // Complete otherwise. Returns the status it stored in `out`.
  NavPathStatus findPath(Vec3 from, Vec3 to, NavPathResult& out) const;
  // The same, and keeps the polygons of the path in `corridor` (emptied when invalid).
  NavPathStatus findPath(Vec3 from, Vec3 to, NavPathResult& out, NavCorridor& corridor) const;
  // The path from `from` to `to` through the polygons of `corridor`, without a search, when `from`
  // lies on one of them and the target's polygon is the same or a later one, or one next to the
  // last; for a corridor short of an unreachable target, also while the target stays on the same
  // unreachable polygon (the path then ends as near to it as the last polygon goes). The corridor becomes the polygons from
  // start to end. False, and nothing changed, otherwise. The corners are those `findPath` gives
  // when it finds these polygons.
  bool followCorridor(Vec3 from, Vec3 to, NavCorridor& corridor, NavPathResult& out) const;

  // Nearest point of the mesh surface within the box `point` +- `halfExtents`.
  std::optional<Vec3> nearestPoint(Vec3 point, Vec3 halfExtents) const;

  // Whether the surface is within the point tolerance (see below) of `point`.
  bool isOnMesh(Vec3 point) const;

  // How far a point may lie from the surface and still count as on it: horizontally (the area
  // the agent radius erodes along walls, plus rounding) and vertically (a step, plus rounding).
  float horizontalTolerance() const noexcept;
  float verticalTolerance() const noexcept;
  void setPointTolerance(float horizontal, float vertical) noexcept;

  int polygonCount() const noexcept;

  // Paths on a one-tile mesh are searched by a flat copy of the library's search (same polygons,
  // same status). For tests: after compareWithLibrarySearch() every search runs the library's too
  // and librarySearchMismatches() counts the queries where the two differ.
  bool usesCopiedPathSearch() const noexcept;
  void compareWithLibrarySearch();
  int librarySearchMismatches() const noexcept;
  // The walkable polygons as triangles, three corners each (pictures of a run).
  void appendTriangles(std::vector<Vec3>& out) const;

private:
  friend class NavMeshBuilder;
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);
  // Takes ownership of `mesh` (also on failure); null and `error` set when no query can run on it.
  static std::unique_ptr<NavMesh> adopt(dtNavMesh* mesh, int maxSearchNodes, float horizontalTolerance,
                                        float verticalTolerance, std::string& error);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
