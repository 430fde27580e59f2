#include "engine/NavMesh.hpp"
#include "engine/NavMeshBuilder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace engine {
namespace {

// The copied path search must find exactly the library's polygons: the agents' paths are pinned
// elsewhere, and a difference anywhere (visiting order, a rounding, the heap's ties, the node
// budget) shows up as a different corridor somewhere in a few thousand queries.
TEST(NavPathSearch, FindsTheLibrarysPolygonsOnRandomLevels) {
  struct Case {
    const char* name;
    float half;         // floor half size
    int obstacles;
    bool walkableTops;  // tall boxes with tops of their own: islands no path reaches
    int maxSearchNodes;
  };
  const Case cases[] = {
      {"obstacle floor", 40, 150, false, 4096},
      {"islands on box tops", 25, 120, true, 4096},
      {"node budget runs out", 40, 150, false, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 gen(7);
    auto range = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen); };
    NavMeshBuilder b;
    b.addBox({0, -0.1f, 0}, {c.half, 0.1f, c.half});
    for (int i = 0; i < c.obstacles; ++i) {
      const float h = c.walkableTops ? range(0.2f, 2.5f) : 2.0f;
      b.addBox({range(-c.half, c.half), h * 0.5f, range(-c.half, c.half)}, {range(0.25f, 2), h * 0.5f, range(0.25f, 2)},
               fromEulerDegrees({0, range(0, 90), 0}), c.walkableTops);
    }
    NavBuildSettings settings;
    settings.maxSearchNodes = c.maxSearchNodes;
    NavBuildResult built = b.build(settings);
    ASSERT_TRUE(built) << built.error;
    NavMesh& mesh = *built.mesh;
    ASSERT_TRUE(mesh.usesCopiedPathSearch());
    mesh.compareWithLibrarySearch();

    NavPathResult out;
    int searched = 0, partial = 0;
    for (int q = 0; q < 1500; ++q) {
      const Vec3 from{range(-c.half, c.half), range(0, 2.6f), range(-c.half, c.half)};
      const Vec3 to{range(-c.half - 3, c.half + 3), range(-0.5f, 3), range(-c.half - 3, c.half + 3)};
      const NavPathStatus status = mesh.findPath(from, to, out);
      searched += status != NavPathStatus::Invalid;
      partial += status == NavPathStatus::Partial;
    }
    EXPECT_EQ(mesh.librarySearchMismatches(), 0);
    // The queries reached the search, unreachable targets included.
    EXPECT_GT(searched, 300);
    EXPECT_GT(partial, 50);
  }
}

}  // namespace
}  // namespace engine
