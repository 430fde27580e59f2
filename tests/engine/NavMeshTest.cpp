/*
 * Builds small navigation meshes from boxes and triangles and checks the paths, point queries and
 * build errors that come out. Most path tests share one walled level, where a route has to go
 * round an end of the wall and some targets cannot be reached. The later tests cover an L-shaped
 * floor, repeatable builds, rejected input and triangle winding. The last one needs no mesh: it
 * feeds each advanceAlong result into the next call, the way a walker would.
 */
#include "engine/NavMesh.hpp"
#include "engine/NavMeshBuilder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// 20 x 20 floor (top at y = 0) split by a wall along z from -6 to 6 at x = 0, and a separate
// platform beyond a gap at x 14..18.
std::unique_ptr<NavMesh> wallLevel() {
  NavMeshBuilder b;
  // Boxes are given by centre and half size, so a centre at y = -0.1 with half height 0.1 puts the
  // top at 0.
  b.addBox({0, -0.1f, 0}, {10, 0.1f, 10});
  // The final false makes the box an obstacle: it blocks the floor, but its top is not walkable.
  b.addBox({0, 1.5f, 0}, {0.25f, 1.5f, 6}, Quat::identity(), false);
  b.addBox({16, -0.1f, 0}, {2, 0.1f, 2});
  NavBuildResult r = b.build();
  EXPECT_TRUE(r) << r.error;
  // The mesh is a member of a local object, which a return statement does not move by itself.
  return std::move(r.mesh);
}

// The mesh is built once and shared by the tests of this suite, so they must not change it. It is
// held by a raw static pointer that TearDownTestSuite deletes, while path is new for each test.
class NavWall : public ::testing::Test {
protected:
  static void SetUpTestSuite() { mesh = wallLevel().release(); }
  static void TearDownTestSuite() {
    delete mesh;
    mesh = nullptr;
  }
  static NavMesh* mesh;
  NavPathResult path;
};
NavMesh* NavWall::mesh = nullptr;

TEST_F(NavWall, PathGoesAroundTheWall) {
  ASSERT_EQ(mesh->findPath({-5, 0, 0}, {5, 0, 0}, path), NavPathStatus::Complete);
  ASSERT_GT(path.corners.size(), 2u);
  EXPECT_TRUE(approxEqual(path.corners.front(), {-5, 0, 0}, 0.2f));
  EXPECT_TRUE(approxEqual(path.corners.back(), {5, 0, 0}, 0.2f));
  // Around an end of the wall: at least the two legs to z = +-6.
  const float around = 2 * std::sqrt(25.0f + 36.0f);
  // From (-5, 0) to the wall's end at (0, 6) is sqrt(61), about 7.81, so both legs make 15.62. The
  // upper bound leaves room for the agent margin.
  EXPECT_GT(pathLength(path.corners), around - 0.1f);
  EXPECT_LT(pathLength(path.corners), around + 1.5f);
  // Skips the first and last corner, which are the start and the target. Writing i + 1 < size
  // avoids an unsigned wrap if the list is empty.
  for (std::size_t i = 1; i + 1 < path.corners.size(); ++i) EXPECT_GT(std::fabs(path.corners[i].z), 5.0f);
  // Between the corners the path never crosses the wall line inside the wall.
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    const Vec3 a = path.corners[i - 1], b = path.corners[i];
    if ((a.x < 0) != (b.x < 0)) {
      // Finds z where the leg meets x = 0. The signs of a.x and b.x differ here, so the divisor
      // cannot be zero.
      const float zAtWall = a.z + (b.z - a.z) * (0 - a.x) / (b.x - a.x);
      EXPECT_GT(std::fabs(zAtWall), 6.0f);
    }
  }
}

TEST_F(NavWall, StatusTable) {
  struct Case {
    const char* name;
    Vec3 from, to;
    NavPathStatus status;
  };
  // The two ends are treated differently: a start with no mesh near it makes the request Invalid,
  // while a target that cannot be reached only lowers it to Partial.
  const Case cases[] = {
      {"same side", {-5, 0, -3}, {-3, 0, 3}, NavPathStatus::Complete},
      {"target beside the wall, inside the agent margin", {-5, 0, 0}, {-0.5f, 0, 0}, NavPathStatus::Complete},
      {"target off the mesh", {-5, 0, 0}, {40, 0, 0}, NavPathStatus::Partial},
      {"target above the floor", {-5, 0, 0}, {5, 3, 0}, NavPathStatus::Partial},
      {"target on an unreachable platform", {-5, 0, 0}, {16, 0, 0}, NavPathStatus::Partial},
      {"start off the mesh", {40, 0, 0}, {-5, 0, 0}, NavPathStatus::Invalid},
      {"start inside the wall", {0, 0, 0}, {-5, 0, 0}, NavPathStatus::Invalid},
      {"start high above the floor", {-5, 2, 0}, {-3, 0, 0}, NavPathStatus::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mesh->findPath(c.from, c.to, path), c.status);
    EXPECT_EQ(path.status, c.status);
    if (c.status == NavPathStatus::Invalid) {
      // path is reused from row to row, so this also proves that corners from an earlier row are
      // cleared.
      EXPECT_TRUE(path.corners.empty());
    } else {
      ASSERT_GE(path.corners.size(), 2u);
      EXPECT_TRUE(mesh->isOnMesh(path.corners.back()));
    }
  }
}

TEST_F(NavWall, PartialPathEndsAtTheReachablePointNearestTheTarget) {
  ASSERT_EQ(mesh->findPath({-5, 0, 0}, {40, 0, 0}, path), NavPathStatus::Partial);
  const Vec3 end = path.corners.back();
  EXPECT_NEAR(end.x, 10 - 0.45f, 0.3f);  // floor edge less the agent margin
  EXPECT_NEAR(end.z, 0, 0.3f);
}

TEST_F(NavWall, PointQueries) {
  EXPECT_TRUE(mesh->isOnMesh({-5, 0, 0}));
  EXPECT_TRUE(mesh->isOnMesh({16, 0, 0}));
  EXPECT_FALSE(mesh->isOnMesh({-5, 2, 0}));
  EXPECT_FALSE(mesh->isOnMesh({12, 0, 0}));  // in the gap
  EXPECT_FALSE(mesh->isOnMesh({0, 0, 0}));   // inside the wall

  const auto p = mesh->nearestPoint({-5, 1, 2}, {1, 2, 1});
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, -5, 1e-3f);
  EXPECT_NEAR(p->z, 2, 1e-3f);
  EXPECT_NEAR(p->y, 0, 0.25f);
  // The box is too small to reach the floor from y = 5, so there is no answer.
  EXPECT_FALSE(mesh->nearestPoint({-5, 5, 0}, {1, 1, 1}));
}

TEST(NavMesh, LShapedFloorTurnsAtTheInnerCorner) {
  NavMeshBuilder b;
  b.addBox({5, -0.1f, 1}, {5, 0.1f, 1});  // x 0..10, z 0..2
  b.addBox({9, -0.1f, 6}, {1, 0.1f, 4});  // x 8..10, z 2..10
  const NavBuildResult r = b.build();
  ASSERT_TRUE(r) << r.error;
  NavPathResult path;
  ASSERT_EQ(r.mesh->findPath({1, 0, 1}, {9, 0, 9}, path), NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u);
  // A corner near the inner corner (8, 2), pulled in by the agent margin.
  bool turned = false;
  // The margin moves the turn into the floor on both axes: 8 + 0.45 = 8.45 and 2 - 0.45 = 1.55.
  for (const Vec3& c : path.corners) turned |= std::fabs(c.x - 8.45f) < 0.35f && std::fabs(c.z - 1.55f) < 0.35f;
  EXPECT_TRUE(turned);
}

TEST(NavMesh, BuildsAreRepeatable) {
  const auto a = wallLevel();
  const auto b = wallLevel();
  NavPathResult pa, pb;
  a->findPath({-5, 0, -2}, {6, 0, 3}, pa);
  b->findPath({-5, 0, -2}, {6, 0, 3}, pb);
  ASSERT_EQ(pa.corners.size(), pb.corners.size());
  // Exact equality, because the same input must give the same mesh down to the last bit.
  for (std::size_t i = 0; i < pa.corners.size(); ++i) EXPECT_EQ(pa.corners[i], pb.corners[i]);
}

TEST(NavMeshBuilder, ReportsBadInput) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*fill)(NavMeshBuilder&);
    NavBuildSettings settings;
    const char* message;
  };
  NavBuildSettings badCell;
  badCell.cellSize = 0;
  const Case cases[] = {
      {"nothing", [](NavMeshBuilder&) {}, {}, "no triangles"},
      {"index out of range",
       [](NavMeshBuilder& b) {
         const Vec3 v[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
         // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
         const int i[] = {0, 1, 3};
         b.addTriangles(v, i);
       },
       {}, "vertex index 3 out of range"},
      {"not finite",
       [](NavMeshBuilder& b) {
         const Vec3 v[] = {{0, 0, 0}, {0, 0, 1}, {1, NAN, 0}};
         const int i[] = {0, 1, 2};
         b.addTriangles(v, i);
       },
       {}, "vertex 2 is not finite"},
      {"bad settings", [](NavMeshBuilder& b) { b.addBox({}, {5, 0.1f, 5}); }, badCell, "cellSize"},
      {"only obstacles", [](NavMeshBuilder& b) { b.addBox({}, {5, 0.1f, 5}, {}, false); }, {}, "no walkable surface"},
      {"floor narrower than the agent", [](NavMeshBuilder& b) { b.addBox({}, {0.3f, 0.1f, 5}); }, {},
       "no walkable surface"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshBuilder b;
    c.fill(b);
    const NavBuildResult r = b.build(c.settings);
    EXPECT_FALSE(r);
    // message only has to occur somewhere in the error, so the wording around it is free to
    // change.
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}

TEST(NavMeshBuilder, TriangleWindingDecidesTheWalkableSide) {
  const Vec3 v[] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // For the first triangle b - a is (10, 0, 10) and c - a is (10, 0, 0), so the y of the cross
  // product is 10 * 10 - 10 * 0 = 100 and it faces up.
  const int up[] = {0, 2, 1, 0, 3, 2};    // cross(b - a, c - a).y > 0
  const int down[] = {0, 1, 2, 0, 2, 3};  // facing down: a ceiling
  NavMeshBuilder b;
  b.addTriangles(v, up);
  EXPECT_TRUE(b.build());
  // Without this the upward triangles would still be there and the second build would succeed.
  b.clear();
  b.addTriangles(v, down);
  EXPECT_FALSE(b.build());
}

TEST(PathStepping, AdvancesAtConstantSpeedThroughCorners) {
  const std::vector<Vec3> corners{{0, 0, 0}, {3, 0, 0}, {3, 0, 4}};
  EXPECT_FLOAT_EQ(pathLength(corners), 7);
  EXPECT_FLOAT_EQ(pathLength(std::span(corners).first(1)), 0);

  // The index names the corner being walked towards, so a walk begins with 1. Two units along x
  // leave 1 to the corner and 4 after it, the 5 checked below.
  PathProgress p = advanceAlong(corners, 1, corners[0], 2);
  EXPECT_EQ(p.position, (Vec3{2, 0, 0}));
  EXPECT_EQ(p.nextCorner, 1u);
  EXPECT_FLOAT_EQ(remainingDistance(corners, p.nextCorner, p.position), 5);

  // One unit reaches (3, 0, 0) and the other is spent on the next leg, ending at z = 1.
  p = advanceAlong(corners, p.nextCorner, p.position, 2);  // turns the corner
  EXPECT_TRUE(approxEqual(p.position, {3, 0, 1}));
  EXPECT_EQ(p.nextCorner, 2u);
  EXPECT_FALSE(p.arrived);

  p = advanceAlong(corners, p.nextCorner, p.position, 10);  // never overshoots
  EXPECT_EQ(p.position, (Vec3{3, 0, 4}));
  EXPECT_TRUE(p.arrived);
  EXPECT_FLOAT_EQ(remainingDistance(corners, p.nextCorner, p.position), 0);

  // A negative distance does not walk backwards.
  p = advanceAlong(corners, 1, {1, 0, 0}, -1);
  EXPECT_EQ(p.position, (Vec3{1, 0, 0}));
  // An empty path counts as arrived and leaves the position alone.
  p = advanceAlong({}, 0, {1, 0, 0}, 1);
  EXPECT_TRUE(p.arrived);
  EXPECT_EQ(p.position, (Vec3{1, 0, 0}));
}

}  // namespace
}  // namespace engine
