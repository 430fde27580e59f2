// Navigation at level scale: a 100 x 100 m floor with a grid of pillars and long walls.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "engine/NavMesh.hpp"
#include "engine/NavMeshBuilder.hpp"

namespace {

using namespace engine;

// Each box is a centre and half extents. The floor's top is at y = 0, the height pointsOnMesh
// samples. Pillars and walls are centred at 1.5 with half height 1.5, so they stand on it.
NavMeshBuilder levelGeometry() {
  NavMeshBuilder b;
  b.addBox({0, -0.1f, 0}, {50, 0.1f, 50});
  for (int x = -4; x <= 4; ++x)
    for (int z = -4; z <= 4; ++z) b.addBox({x * 10.0f + 5, 1.5f, z * 10.0f + 5}, {1, 1.5f, 1}, {}, false);
  // Long walls with gaps, so paths have to weave.
  for (int i = -2; i <= 2; ++i) {
    // The first set of walls runs along z from -45 to 5, and the second along x over the same
    // span, yawed by -10 to 10 degrees.
    b.addBox({i * 20.0f, 1.5f, -20}, {0.25f, 1.5f, 25}, {}, false);
    b.addBox({-20, 1.5f, i * 20.0f + 10}, {25, 1.5f, 0.25f}, angleAxis(5.0f * i, Vec3::up()), false);
  }
  return b;
}

// Built once, on the first call, and then shared. A failed build aborts, since no path benchmark
// can run without a mesh.
const NavMesh& levelMesh() {
  static const std::unique_ptr<NavMesh> mesh = [] {
    NavBuildResult r = levelGeometry().build();
    if (!r) std::abort();
    return std::move(r.mesh);
  }();
  return *mesh;
}

std::vector<Vec3> pointsOnMesh(const NavMesh& mesh, int count, std::uint64_t seed) {
  std::mt19937_64 gen(seed);
  // The top 24 bits of each draw divided by 2^24 give a fraction below 1, so coordinates run from
  // -48 up to just under 48, inside the floor's edge at 50.
  auto coord = [&] { return -48.0f + 96.0f * static_cast<float>(gen() >> 40) / 16777216.0f; };
  std::vector<Vec3> out;
  while (static_cast<int>(out.size()) < count) {
    // Rejected points are redrawn, so this loops until count points are accepted. It would never
    // end on a mesh that accepts none.
    const Vec3 p{coord(), 0, coord()};
    if (mesh.isOnMesh(p)) out.push_back(p);
  }
  return out;
}

void BM_NavBuildLevel100m(benchmark::State& state) {
  const NavMeshBuilder b = levelGeometry();
  for (auto _ : state) {
    NavBuildResult r = b.build();
    benchmark::DoNotOptimize(r.mesh);
  }
  // Read after the loop, because the first levelMesh() call builds a mesh of its own that must not
  // be timed.
  state.counters["polygons"] = levelMesh().polygonCount();
}
BENCHMARK(BM_NavBuildLevel100m)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NavFindPathLevel100m(benchmark::State& state) {
  const NavMesh& mesh = levelMesh();
  const auto from = pointsOnMesh(mesh, 256, 3);
  const auto to = pointsOnMesh(mesh, 256, 5);
  NavPathResult path;
  path.corners.reserve(256);
  std::size_t i = 0, corners = 0;
  for (auto _ : state) {
    // The mask wraps the index over the 256 pairs, so query 256 reuses pair 0. It works only while
    // the count is a power of two.
    mesh.findPath(from[i & 255], to[i & 255], path);
    ++i;
    corners += path.corners.size();
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["corners"] = benchmark::Counter(static_cast<double>(corners) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_NavFindPathLevel100m)->Unit(benchmark::kMicrosecond);

// The hearing check's case: a short walk within about 23 m.
void BM_NavFindPathNearby(benchmark::State& state) {
  const NavMesh& mesh = levelMesh();
  const auto from = pointsOnMesh(mesh, 256, 9);
  std::vector<Vec3> to;
  for (const Vec3& p : from) {
    const auto q = mesh.nearestPoint(p + Vec3{12, 0, 9}, {3, 1, 3});
    // Without a mesh point near the target, the start stands in, which keeps both lists at 256
    // entries.
    to.push_back(q ? *q : p);
  }
  NavPathResult path;
  path.corners.reserve(256);
  std::size_t i = 0;
  for (auto _ : state) {
    mesh.findPath(from[i & 255], to[i & 255], path);
    ++i;
    benchmark::DoNotOptimize(path.corners.data());
  }
}
BENCHMARK(BM_NavFindPathNearby)->Unit(benchmark::kMicrosecond);

}  // namespace
