/*
 * Gathers triangles and boxes into flat arrays, then turns them into a Detour mesh through
 * Recast's voxel pipeline. Adding geometry latches the first input error, which `build` reports
 * before doing any work. `build` then checks the settings, converts them to voxel units and hands
 * the result through the region, polygon and packing stages. A stage returns an empty string on
 * success, and the first non-empty one ends the build. Intermediate Recast objects sit in owning
 * pointers, so an early return frees them.
 */
#include "engine/NavMeshBuilder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Largest voxel grid a build may use (about 1 GB of spans at worst).
constexpr long long kMaxGridCells = 40'000'000;
// Detour's default filter rejects a polygon that has no flag bit set, so walkable polygons need at
// least this one.
constexpr unsigned short kWalkableFlag = 1;

bool finite(Vec3 v) noexcept { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Keeps the first error Recast reports.
class BuildContext final : public rcContext {
public:
  // Passing true enables logging; with it off, rcContext would not call doLog and firstError would
  // stay empty.
  BuildContext() : rcContext(true) {}
  std::string firstError;

protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    // The length comes from Recast, so the text is copied by count. Later errors are dropped once
    // one is stored.
    if (category == RC_LOG_ERROR && firstError.empty() && msg) firstError.assign(msg, static_cast<std::size_t>(len));
  }
};

// Recast objects come from its own allocator, so these deleters call the matching free functions
// instead of delete.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const noexcept { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const noexcept { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const noexcept { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const noexcept { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const noexcept { rcFreePolyMeshDetail(p); }
};

// Leaves the mesh at its default and fills in only the error. If the context caught a Recast
// message, it is appended in brackets, as in "tracing contours failed (message)".
NavBuildResult failure(std::string what, const BuildContext* ctx = nullptr) {
  NavBuildResult r;
  r.error = std::move(what);
  if (ctx && !ctx->firstError.empty()) r.error += " (" + ctx->firstError + ")";
  return r;
}

// Returns the first rule broken, or "" when the settings can be used. The divisions in makeConfig
// depend on the cell sizes being finite and above zero.
std::string settingsError(const NavBuildSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
  if (!positive(s.cellSize)) return "cellSize must be positive";
  if (!positive(s.cellHeight)) return "cellHeight must be positive";
  if (!nonNegative(s.agentRadius)) return "agentRadius must not be negative";
  if (!positive(s.agentHeight)) return "agentHeight must be positive";
  if (!nonNegative(s.agentMaxClimb)) return "agentMaxClimb must not be negative";
  // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
  if (!(s.agentMaxSlopeDegrees >= 0 && s.agentMaxSlopeDegrees < 90)) return "agentMaxSlopeDegrees must be in [0, 90)";
  if (!nonNegative(s.regionMinSize) || !nonNegative(s.regionMergeSize)) return "region sizes must not be negative";
  if (!nonNegative(s.edgeMaxLength) || !nonNegative(s.edgeMaxError)) return "edge limits must not be negative";
  if (!nonNegative(s.detailSampleDistance) || !nonNegative(s.detailSampleMaxError))
    return "detail sampling must not be negative";
  if (s.maxSearchNodes < 16 || s.maxSearchNodes > 65535) return "maxSearchNodes must be in [16, 65535]";
  return {};
}

}  // namespace

// Checks the whole batch before appending anything, so a rejected batch leaves the arrays as they
// were. After an error, further calls do nothing until clear().
void NavMeshBuilder::addTriangles(std::span<const Vec3> vertices, std::span<const int> indices, bool walkable) {
  if (!inputError_.empty()) return;
  if (indices.size() % 3 != 0) {
    inputError_ = "triangle index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    return;
  }
  for (std::size_t i = 0; i < vertices.size(); ++i)
    if (!finite(vertices[i])) {
      inputError_ = "vertex " + std::to_string(i) + " is not finite";
      return;
    }
  // The negative test comes first, because a negative index cast to size_t would become a huge
  // value. The message names the triangle: position 7 in the list belongs to triangle 2.
  for (std::size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
      inputError_ = "triangle " + std::to_string(i / 3) + ": vertex index " + std::to_string(indices[i]) +
                    " out of range (" + std::to_string(vertices.size()) + " vertices)";
      return;
    }
  // Indices are relative to their own batch, so they are shifted past the vertices already stored.
  // With 8 vertices present, index 2 is stored as 10.
  const int base = static_cast<int>(vertices_.size() / 3);
  for (const Vec3& v : vertices) vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  for (int i : indices) indices_.push_back(base + i);
  // One entry per triangle; build() takes the size of this array as the triangle count.
  areas_.insert(areas_.end(), indices.size() / 3, walkable ? 1 : 0);
}

void NavMeshBuilder::addBox(Vec3 center, Vec3 halfExtents, Quat rotation, bool walkable) {
  // A negative half extent means the same box as its positive value.
  const Vec3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the sign on each axis: corner 5 (binary 101) is +x, -y, +z. The table
    // kFaces relies on this numbering.
    const Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    corners[i] = center + rotation * local;
  }
  // Faces as corner quads; each is wound outward below.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  int indices[36];
  int n = 0;
  for (const auto& f : kFaces) {
    // The sign of the face normal against the direction away from the centre tells the winding.
    // For an unrotated cube, face {0, 2, 6, 4} has a normal along +x but lies on the -x side, so
    // its second and fourth corners swap, giving {0, 4, 6, 2}. Recast judges slope from the
    // normal's y, so a top face wound the wrong way would not count as walkable.
    const Vec3 a = corners[f[0]], b = corners[f[1]], c = corners[f[2]];
    const Vec3 faceCenter = (corners[f[0]] + corners[f[1]] + corners[f[2]] + corners[f[3]]) * 0.25f;
    const bool outward = dot(cross(b - a, c - a), faceCenter - center) >= 0;
    const int q[4] = {f[0], outward ? f[1] : f[3], f[2], outward ? f[3] : f[1]};
    // Splits the quad along the q[0]-q[2] diagonal; 6 faces of 2 triangles fill the 36 indices.
    for (int t : {q[0], q[1], q[2], q[0], q[2], q[3]}) indices[n++] = t;
  }
  addTriangles(corners, indices, walkable);
}

// Also drops a latched input error, which makes the builder accept geometry again.
void NavMeshBuilder::clear() noexcept {
  vertices_.clear();
  indices_.clear();
  areas_.clear();
  inputError_.clear();
}

namespace {

using CompactField = std::unique_ptr<rcCompactHeightfield, CompactDeleter>;
using PolyMesh = std::unique_ptr<rcPolyMesh, PolyMeshDeleter>;
using DetailMesh = std::unique_ptr<rcPolyMeshDetail, DetailDeleter>;

// The input triangles as Recast reads them; `walkable` is 0 for obstacle-only triangles.
struct Geometry {
  // Borrowed pointers into the builder's arrays, which must stay unchanged while the build runs.
  const float* vertices;
  int vertexCount;
  const int* indices;
  int triangleCount;
  const unsigned char* walkable;
};

// The settings in voxel units, and the bounds of the geometry.
rcConfig makeConfig(const NavBuildSettings& s, const Geometry& g) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlopeDegrees;
  // Height and radius round up and climb rounds down, so voxel rounding does not favour the agent.
  // With cellHeight 0.25, a height of 1.8 gives 7.2 and so 8 cells, while a climb of 0.9 gives 3.6
  // and so 3. Recast needs a walkable height of at least 3.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  // Region sizes are side lengths in cells and Recast wants areas: a size of 8 becomes 64 cells.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // The distance is given in cells and converted to world units: 6 at cellSize 0.25 is 1.5. Zero
  // turns off the extra height sampling.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  // The grid size is derived from these bounds, so they must be computed first.
  rcCalcBounds(g.vertices, g.vertexCount, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Voxelises the triangles, keeps the spans an agent can stand in (away from walls by its radius)
// and cuts them into regions. "" or what failed.
std::string buildRegions(BuildContext& ctx, const rcConfig& cfg, const Geometry& g, CompactField& chf) {
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return "navigation build: out of memory for the height field";

  // Starts with no triangle walkable; the slope test below only raises those that are flat enough.
  std::vector<unsigned char> areas(static_cast<std::size_t>(g.triangleCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices, g.vertexCount, g.indices, g.triangleCount,
                          areas.data());
  // Must follow the slope test, which would otherwise mark these triangles walkable again. They
  // are still rasterised, so they take up space and block the agent.
  for (int i = 0; i < g.triangleCount; ++i)
    if (!g.walkable[i]) areas[static_cast<std::size_t>(i)] = RC_NULL_AREA;
  if (!rcRasterizeTriangles(&ctx, g.vertices, g.vertexCount, g.indices, areas.data(), g.triangleCount, *solid,
                            cfg.walkableClimb))
    return "navigation build: rasterising failed";

  // This filter can make spans walkable, while the next two only take that away. Run after them,
  // it could bring back spans they had removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  chf.reset(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return "navigation build: compacting the height field failed";
  // The compact field replaces it from here on, so its memory is released before the later stages
  // allocate theirs.
  solid.reset();
  // Shrinking the area by the radius lets later queries treat the agent as a point. It has to
  // happen before regions are cut from what is left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    return "navigation build: eroding by the agent radius failed";
  // Region building reads the distance field, so that comes first. The border is 0 because the
  // mesh is one tile with no neighbours.
  if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return "navigation build: building regions failed";
  return {};
}

// Region outlines into polygons, with the height detail paths are placed on. "" or what failed.
std::string buildPolygons(BuildContext& ctx, const rcConfig& cfg, rcCompactHeightfield& chf, PolyMesh& pmesh,
                          DetailMesh& dmesh) {
  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return "navigation build: tracing contours failed";
  pmesh.reset(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return "navigation build: building polygons failed";
  dmesh.reset(rcAllocPolyMeshDetail());
  // Heights are sampled from the compact field, so the caller keeps it alive until this stage is
  // done.
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return "navigation build: building surface detail failed";
  return {};
}

// Packs the polygons into a Detour mesh ready for queries. "" or what failed.
std::string packMesh(rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh, const rcConfig& cfg, const NavBuildSettings& s,
                     dtNavMesh*& out) {
  for (int i = 0; i < pmesh.npolys; ++i) pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params;
  // Fields not set below stay zero, which means no off-mesh connections and tile position 0, 0.
  std::memset(&params, 0, sizeof(params));
  params.verts = pmesh.verts;
  params.vertCount = pmesh.nverts;
  params.polys = pmesh.polys;
  params.polyAreas = pmesh.areas;
  params.polyFlags = pmesh.flags;
  params.polyCount = pmesh.npolys;
  params.nvp = pmesh.nvp;
  params.detailMeshes = dmesh.meshes;
  params.detailVerts = dmesh.verts;
  params.detailVertsCount = dmesh.nverts;
  params.detailTris = dmesh.tris;
  params.detailTriCount = dmesh.ntris;
  // Detour takes these in world units, so they come from the settings and not from the rounded
  // voxel counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh.bmin);
  rcVcopy(params.bmax, pmesh.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return "navigation build: packing the mesh failed";
  dtNavMesh* nav = dtAllocNavMesh();
  if (!nav) {
    dtFree(data);
    return "navigation build: out of memory";
  }
  // The flag hands the buffer to the mesh, so it must not be freed here after init succeeds. On
  // failure both are released and `out` stays untouched.
  if (dtStatusFailed(nav->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(nav);
    return "navigation build: the mesh could not be loaded";
  }
  out = nav;
  return {};
}

}  // namespace

// Leaves the builder unchanged, so the same geometry can be built again with other settings.
NavBuildResult NavMeshBuilder::build(const NavBuildSettings& s) const {
  if (!inputError_.empty()) return failure("navigation geometry: " + inputError_);
  if (const std::string e = settingsError(s); !e.empty()) return failure("navigation settings: " + e);
  if (areas_.empty()) return failure("navigation geometry: no triangles");

  const Geometry geometry{vertices_.data(), static_cast<int>(vertices_.size() / 3), indices_.data(),
                          static_cast<int>(areas_.size()), areas_.data()};
  const rcConfig cfg = makeConfig(s, geometry);
  // The product is taken in 64 bits because two int sizes could overflow, and it is checked before
  // the grid is allocated. At cellSize 0.25, an area of 2000 by 2000 units is 8000 x 8000 =
  // 64,000,000 cells and is refused.
  if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells)
    return failure("navigation geometry: area of " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                   " cells is too large for cellSize " + std::to_string(s.cellSize));

  BuildContext ctx;
  CompactField chf;
  if (std::string e = buildRegions(ctx, cfg, geometry, chf); !e.empty()) return failure(std::move(e), &ctx);
  PolyMesh pmesh;
  DetailMesh dmesh;
  if (std::string e = buildPolygons(ctx, cfg, *chf, pmesh, dmesh); !e.empty()) return failure(std::move(e), &ctx);
  // Recast does not treat an empty result as an error, so it is caught here with a clearer message
  // than a packing failure would give.
  if (pmesh->npolys == 0) return failure("navigation geometry: no walkable surface wide enough for the agent");
  if (pmesh->nverts >= 0xffff) return failure("navigation geometry: too many polygon vertices for one mesh");
  dtNavMesh* nav = nullptr;
  // No context is passed on failure, since Detour does not log to it.
  if (std::string e = packMesh(*pmesh, *dmesh, cfg, s, nav); !e.empty()) return failure(std::move(e));

  // On the mesh: within what the radius erodes along walls plus a voxel; within a step (plus
  // rounding) vertically.
  const float horizontal = (cfg.walkableRadius + 1) * cfg.cs;
  // With a climb of 0.5 and cell height 0.25 this is 0.5 + 0.5 = 1.0.
  const float vertical = std::max(s.agentMaxClimb, cfg.ch) + 2.0f * cfg.ch;
  NavBuildResult result;
  result.mesh = NavMesh::adopt(nav, s.maxSearchNodes, horizontal, vertical, result.error);
  if (!result.mesh) result.error = "navigation build: " + result.error;
  return result;
}

}  // namespace engine
