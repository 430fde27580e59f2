#include "engine/NavMesh.hpp"
#include "engine/NavPathSearch.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourStatus.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 256;

static_assert(sizeof(dtPolyRef) <= sizeof(std::uint64_t), "corridors keep polygon references as 64-bit numbers");

bool finite(Vec3 v) noexcept { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct NavMeshDeleter {
  void operator()(dtNavMesh* m) const noexcept { dtFreeNavMesh(m); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const noexcept { dtFreeNavMeshQuery(q); }
};

}  // namespace

float pathLength(std::span<const Vec3> corners) noexcept {
  float total = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) total += distance(corners[i - 1], corners[i]);
  return total;
}

PathProgress advanceAlong(std::span<const Vec3> corners, std::size_t nextCorner, Vec3 position,
                          float distanceToGo) noexcept {
  PathProgress p{position, std::min(nextCorner, corners.size()), false};
  float left = std::isfinite(distanceToGo) ? std::max(0.0f, distanceToGo) : 0.0f;
  while (p.nextCorner < corners.size()) {
    const Vec3 target = corners[p.nextCorner];
    const float d = distance(p.position, target);
    if (d <= left) {
      p.position = target;
      left -= d;
      ++p.nextCorner;
      continue;
    }
    if (left > 0) p.position = p.position + (target - p.position) * (left / d);
    break;
  }
  p.arrived = p.nextCorner >= corners.size();
  return p;
}

float remainingDistance(std::span<const Vec3> corners, std::size_t nextCorner, Vec3 position) noexcept {
  if (nextCorner >= corners.size()) return 0;
  float total = distance(position, corners[nextCorner]);
  for (std::size_t i = nextCorner + 1; i < corners.size(); ++i) total += distance(corners[i - 1], corners[i]);
  return total;
}

struct NavMesh::Impl {
  std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
  // Detour queries keep search state, so const queries share this scratch.
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  dtQueryFilter filter;
  float horizontal = 0.5f;
  float vertical = 0.5f;
  int polygons = 0;
  float boundsMin[3] = {0, 0, 0};
  float boundsMax[3] = {0, 0, 0};
  std::array<dtPolyRef, kMaxPathPolys> path{};
  std::array<float, kMaxCorners * 3> cornerPoints{};
  std::array<dtPolyRef, kMaxCorners> cornerPolys{};
  // The library's search copied onto a flat mesh, when the mesh has the shape it copies.
  NavPathSearch copiedSearch;
  bool searchUsable = false;
  // Set by tests: each search is run by the library too, and disagreements are counted.
  std::unique_ptr<std::array<dtPolyRef, kMaxPathPolys>> compareSearch;
  int searchMismatches = 0;

  dtStatus findPolygonPath(dtPolyRef startRef, dtPolyRef endRef, const float* start, const float* end, int& count) {
    if (searchUsable) return copiedSearch.findPath(startRef, endRef, start, end, path.data(), &count, kMaxPathPolys);
    return query->findPath(startRef, endRef, start, end, &filter, path.data(), &count, kMaxPathPolys);
  }

  // The library's nearest polygon within `extents` of `p`, asking a narrow column first. The
  // library keeps the first polygon, in its fixed visiting order, at the least distance, and a
  // polygon right under `p` within climb height counts as distance 0. Every such polygon of the
  // full box also lies in the column (same height range; the column holds `p`, and the visiting
  // order of a smaller box is the same order with polygons left out), so when the column's answer
  // is at distance 0 it is the full box's answer too. Otherwise the full box decides.
  bool nearestPoly(const float* p, const float* extents, dtPolyRef& ref, float* nearest) const {
    constexpr float kColumn = 0.01f;
    const float column[3] = {std::min(extents[0], kColumn), extents[1], std::min(extents[2], kColumn)};
    bool over = false;
    ref = 0;
    if (dtStatusSucceed(query->findNearestPoly(p, column, &filter, &ref, nearest, &over)) && ref && over) {
      const dtMeshTile* tile = nullptr;
      const dtPoly* poly = nullptr;
      mesh->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
      // The library's distance for a polygon under the point.
      float d = std::fabs(p[1] - nearest[1]) - tile->header->walkableClimb;
      d = d > 0 ? d * d : 0;
      if (d == 0) return true;
    }
    ref = 0;
    return dtStatusSucceed(query->findNearestPoly(p, extents, &filter, &ref, nearest));
  }

  // The polygon under or nearest to `p`, if its surface lies within the point tolerance.
  dtPolyRef locate(const float* p, float* onMesh) const {
    const float extents[3] = {horizontal, vertical, horizontal};
    dtPolyRef ref = 0;
    if (!nearestPoly(p, extents, ref, onMesh) || !ref) return 0;
    const float dx = onMesh[0] - p[0], dz = onMesh[2] - p[2];
    if (dx * dx + dz * dz > horizontal * horizontal || std::fabs(onMesh[1] - p[1]) > vertical) return 0;
    return ref;
  }

  // locate() for path ends, remembering the last answer: agents chasing one target ask for the
  // same point many times a frame, and the mesh does not change.
  struct TargetMemo {
    bool valid = false;
    float point[3] = {0, 0, 0};
    float onMesh[3] = {0, 0, 0};
    dtPolyRef ref = 0;
    // locateAnywhere() of the same point, once asked (a target off the mesh).
    bool anywhere = false;
    float anywhereOnMesh[3] = {0, 0, 0};
    dtPolyRef anywhereRef = 0;
  };
  TargetMemo targetMemo;
  dtPolyRef locateTarget(const float* p, float* onMesh) {
    TargetMemo& t = targetMemo;
    if (!(t.valid && p[0] == t.point[0] && p[1] == t.point[1] && p[2] == t.point[2])) {
      t.ref = locate(p, t.onMesh);
      std::copy(p, p + 3, t.point);
      t.valid = true;
      t.anywhere = false;
    }
    std::copy(t.onMesh, t.onMesh + 3, onMesh);
    return t.ref;
  }
  // locateAnywhere() for the point locateTarget() was just asked about: a target off the mesh
  // would otherwise have the whole mesh searched again for every agent chasing it.
  dtPolyRef locateTargetAnywhere(const float* p, float* onMesh) {
    TargetMemo& t = targetMemo;
    if (!(t.valid && p[0] == t.point[0] && p[1] == t.point[1] && p[2] == t.point[2])) return locateAnywhere(p, onMesh);
    if (!t.anywhere) {
      t.anywhereRef = locateAnywhere(p, t.anywhereOnMesh);
      t.anywhere = true;
    }
    std::copy(t.anywhereOnMesh, t.anywhereOnMesh + 3, onMesh);
    return t.anywhereRef;
  }

  // The polygon nearest to `p` anywhere on the mesh.
  dtPolyRef locateAnywhere(const float* p, float* onMesh) const {
    float extents[3];
    for (int i = 0; i < 3; ++i)
      extents[i] = (boundsMax[i] - boundsMin[i]) + std::fabs(p[i] - 0.5f * (boundsMin[i] + boundsMax[i])) + 1.0f;
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(p, extents, &filter, &ref, onMesh))) return 0;
    return ref;
  }

  // Whether polygon `b` shares an edge with polygon `a`.
  bool adjacent(dtPolyRef a, dtPolyRef b) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh->getTileAndPolyByRef(a, &tile, &poly))) return false;
    for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next)
      if (tile->links[i].ref == b) return true;
    return false;
  }

  // The shortest path search; `count` is the number of polygons it left in `path`, `shortOfTarget`
  // whether they end before `target`, the polygon nearest to the target (unreachable, or the
  // search ran out).
  NavPathStatus search(Vec3 from, Vec3 to, NavPathResult& out, int& count, bool& shortOfTarget, dtPolyRef& target) {
    out.clear();
    count = 0;
    shortOfTarget = false;
    target = 0;
    if (!finite(from) || !finite(to)) return out.status;
    const float fromP[3] = {from.x, from.y, from.z};
    const float toP[3] = {to.x, to.y, to.z};
    float start[3], end[3];
    const dtPolyRef startRef = locate(fromP, start);
    if (!startRef) return out.status;

    bool partial = false;
    dtPolyRef endRef = locateTarget(toP, end);
    if (!endRef) {
      partial = true;
      endRef = locateTargetAnywhere(toP, end);
      if (!endRef) return out.status;
    }
    target = endRef;

    const dtStatus found = findPolygonPath(startRef, endRef, start, end, count);
    if (compareSearch) {
      std::array<dtPolyRef, kMaxPathPolys>& other = *compareSearch;
      int otherCount = 0;
      const dtStatus library =
          query->findPath(startRef, endRef, start, end, &filter, other.data(), &otherCount, kMaxPathPolys);
      if (library != found || otherCount != count || !std::equal(other.begin(), other.begin() + count, path.begin()))
        ++searchMismatches;
    }
    if (dtStatusFailed(found) || count == 0) {
      count = 0;
      return out.status;
    }
    if (dtStatusDetail(found, DT_PARTIAL_RESULT) || dtStatusDetail(found, DT_BUFFER_TOO_SMALL) ||
        path[count - 1] != endRef) {
      partial = true;
      shortOfTarget = true;
      // Aim for the point of the last reached polygon closest to the target.
      float clamped[3];
      if (dtStatusSucceed(query->closestPointOnPoly(path[count - 1], end, clamped, nullptr)))
        std::copy(clamped, clamped + 3, end);
    }
    return corners(start, end, count, partial, out);
  }

  // The straight (string-pulled) corners from `start` to `end` through the first `count`
  // polygons of `path`, on the detailed surface.
  NavPathStatus corners(const float* start, const float* end, int count, bool partial, NavPathResult& out) {
    int cornerCount = 0;
    const dtStatus straight = query->findStraightPath(start, end, path.data(), count, cornerPoints.data(), nullptr,
                                                      cornerPolys.data(), &cornerCount, kMaxCorners);
    if (dtStatusFailed(straight) || cornerCount == 0) return out.status;
    if (dtStatusDetail(straight, DT_BUFFER_TOO_SMALL)) partial = true;

    // Room for a typical path at once, so agents re-planning every few frames stop allocating.
    out.corners.reserve(static_cast<std::size_t>(std::max(cornerCount, 64)));
    for (int i = 0; i < cornerCount; ++i) {
      float* c = &cornerPoints[static_cast<std::size_t>(i) * 3];
      // Corners come at polygon height; put them on the detailed surface.
      float h = 0;
      if (cornerPolys[i] && dtStatusSucceed(query->getPolyHeight(cornerPolys[i], c, &h))) c[1] = h;
      out.corners.push_back({c[0], c[1], c[2]});
    }
    out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return out.status;
  }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::adopt(dtNavMesh* mesh, int maxSearchNodes, float horizontalTolerance,
                                        float verticalTolerance, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->mesh.reset(mesh);
  if (!mesh) {
    error = "no navigation mesh";
    return nullptr;
  }
  impl->query.reset(dtAllocNavMeshQuery());
  if (!impl->query || dtStatusFailed(impl->query->init(mesh, std::clamp(maxSearchNodes, 16, 65535)))) {
    error = "navigation query could not be set up";
    return nullptr;
  }
  impl->searchUsable = impl->copiedSearch.build(*mesh, impl->filter, std::clamp(maxSearchNodes, 16, 65535));
  impl->horizontal = horizontalTolerance;
  impl->vertical = verticalTolerance;
  const dtNavMesh& m = *mesh;
  bool first = true;
  for (int t = 0; t < m.getMaxTiles(); ++t) {
    const dtMeshTile* tile = m.getTile(t);
    if (!tile || !tile->header) continue;
    impl->polygons += tile->header->polyCount;
    for (int i = 0; i < 3; ++i) {
      impl->boundsMin[i] = first ? tile->header->bmin[i] : std::min(impl->boundsMin[i], tile->header->bmin[i]);
      impl->boundsMax[i] = first ? tile->header->bmax[i] : std::max(impl->boundsMax[i], tile->header->bmax[i]);
    }
    first = false;
  }
  return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

NavPathStatus NavMesh::findPath(Vec3 from, Vec3 to, NavPathResult& out) const {
  int count = 0;
  bool shortOfTarget = false;
  dtPolyRef target = 0;
  return impl_->search(from, to, out, count, shortOfTarget, target);
}

NavPathStatus NavMesh::findPath(Vec3 from, Vec3 to, NavPathResult& out, NavCorridor& corridor) const {
  Impl& m = *impl_;
  int count = 0;
  dtPolyRef target = 0;
  const NavPathStatus status = m.search(from, to, out, count, corridor.shortOfTarget, target);
  corridor.targetPolygon = target;
  std::vector<std::uint64_t>& polys = corridor.polygons;
  polys.clear();
  if (status == NavPathStatus::Invalid) return status;
  // Room to grow as the target moves on, so re-planning agents stop allocating once warm.
  const auto size = static_cast<std::size_t>(count);
  if (polys.capacity() < size + 16) polys.reserve(std::max<std::size_t>(2 * size, 128));
  polys.assign(m.path.begin(), m.path.begin() + count);
  return status;
}

bool NavMesh::followCorridor(Vec3 from, Vec3 to, NavCorridor& corridor, NavPathResult& out) const {
  Impl& m = *impl_;
  std::vector<std::uint64_t>& polys = corridor.polygons;
  if (polys.empty() || !finite(from) || !finite(to)) return false;
  const float fromP[3] = {from.x, from.y, from.z};
  const float toP[3] = {to.x, to.y, to.z};
  float start[3], end[3];
  const dtPolyRef startRef = m.locate(fromP, start);
  if (!startRef) return false;
  const auto first = static_cast<std::size_t>(std::find(polys.begin(), polys.end(), startRef) - polys.begin());
  if (first == polys.size()) return false;
  // The end as the search takes it: on the mesh near the target, else the nearest polygon anywhere.
  dtPolyRef endRef = m.locateTarget(toP, end);
  bool partial = !endRef;
  if (!endRef) endRef = m.locateTargetAnywhere(toP, end);
  if (!endRef) return false;
  std::size_t last = polys.size() - 1;
  if (corridor.shortOfTarget) {
    // Still on the polygon the search could not reach: the nearest reachable polygon stays the
    // corridor's last one until the next full search. (Anywhere else, reachable or not, searches.)
    if (endRef != corridor.targetPolygon) return false;
    partial = true;
    float clamped[3];
    if (dtStatusSucceed(m.query->closestPointOnPoly(static_cast<dtPolyRef>(polys.back()), end, clamped, nullptr)))
      std::copy(clamped, clamped + 3, end);
  } else {
    last = static_cast<std::size_t>(std::find(polys.begin() + first, polys.end(), endRef) - polys.begin());
    if (last == polys.size()) {
      // One polygon past the end: the target stepped over an edge of the last polygon.
      if (polys.size() >= kMaxPathPolys || !m.adjacent(static_cast<dtPolyRef>(polys.back()), endRef)) return false;
      polys.push_back(endRef);
    }
  }
  polys.resize(last + 1);
  polys.erase(polys.begin(), polys.begin() + static_cast<std::ptrdiff_t>(first));
  const int count = static_cast<int>(polys.size());
  std::copy(polys.begin(), polys.end(), m.path.begin());
  if (m.corners(start, end, count, partial, out) == NavPathStatus::Invalid) {
    out.clear();
    corridor.clear();
    return false;
  }
  return true;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 point, Vec3 halfExtents) const {
  if (!finite(point) || !finite(halfExtents)) return std::nullopt;
  const float p[3] = {point.x, point.y, point.z};
  const float e[3] = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  float nearest[3];
  dtPolyRef ref = 0;
  if (!impl_->nearestPoly(p, e, ref, nearest) || !ref) return std::nullopt;
  return Vec3{nearest[0], nearest[1], nearest[2]};
}

bool NavMesh::isOnMesh(Vec3 point) const {
  if (!finite(point)) return false;
  const float p[3] = {point.x, point.y, point.z};
  float onMesh[3];
  return impl_->locate(p, onMesh) != 0;
}

float NavMesh::horizontalTolerance() const noexcept { return impl_->horizontal; }
float NavMesh::verticalTolerance() const noexcept { return impl_->vertical; }

void NavMesh::setPointTolerance(float horizontal, float vertical) noexcept {
  if (std::isfinite(horizontal) && horizontal >= 0) impl_->horizontal = horizontal;
  if (std::isfinite(vertical) && vertical >= 0) impl_->vertical = vertical;
  impl_->targetMemo.valid = false;
}

int NavMesh::polygonCount() const noexcept { return impl_->polygons; }

bool NavMesh::usesCopiedPathSearch() const noexcept { return impl_->searchUsable; }

void NavMesh::compareWithLibrarySearch() {
  if (!impl_->compareSearch) impl_->compareSearch = std::make_unique<std::array<dtPolyRef, kMaxPathPolys>>();
}

int NavMesh::librarySearchMismatches() const noexcept { return impl_->searchMismatches; }

void NavMesh::appendTriangles(std::vector<Vec3>& out) const {
  const dtNavMesh* mesh = impl_->mesh.get();
  for (int t = 0; t < mesh->getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh->getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      // A convex polygon: a fan from its first corner.
      for (int k = 2; k < poly.vertCount; ++k) {
        for (int corner : {0, k - 1, k}) {
          const float* v = &tile->verts[poly.verts[corner] * 3];
          out.push_back(Vec3{v[0], v[1], v[2]});
        }
      }
    }
  }
}

}  // namespace engine
