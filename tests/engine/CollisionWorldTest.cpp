#include "engine/CollisionWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr std::uint32_t kAll = 0xffffffffu;

BodyId addBox(CollisionWorld& w, Vec3 center, Vec3 half, int layer = 0, bool trigger = false, bool movable = false,
              bool enabled = true) {
  BodyDesc d;
  d.shape = CollisionShape::box(half);
  d.pose.position = center;
  d.layer = layer;
  d.trigger = trigger;
  d.movable = movable;
  d.enabled = enabled;
  return w.add(d);
}

// --- rays ------------------------------------------------------------------

class RaycastRules : public ::testing::Test {
protected:
  void SetUp() override {
    box = addBox(world, {0, 0, 5}, {1, 1, 1});                             // faces z = 4 and 6
    BodyDesc s;
    s.shape = CollisionShape::sphere(0.5f);
    s.pose.position = {0, 0, 10};
    s.layer = 1;
    sphere = world.add(s);                                                 // front at z = 9.5
    trigger = addBox(world, {0, 0, 2}, {0.5f, 0.5f, 0.5f}, 2, true);       // front at z = 1.5
    disabled = addBox(world, {0, 0, 3}, {0.5f, 0.5f, 0.5f}, 0, false, false, false);
    BodyDesc c;
    c.shape = CollisionShape::capsule(0.5f, 2.0f);
    c.pose.position = {4, 0, 5};                                           // y from -1 to 1
    capsule = world.add(c);
  }
  CollisionWorld world;
  BodyId box, sphere, trigger, disabled, capsule;
};

TEST_F(RaycastRules, Table) {
  struct Case {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    std::uint32_t mask;
    bool triggers;
    std::optional<int> body;  // index into ids; none = no hit
    float distance;
    Vec3 normal{};            // zero: facing the ray head on
  };
  const BodyId ids[] = {box, sphere, trigger, disabled, capsule};
  const Case cases[] = {
      {"nearest solid; disabled and trigger skipped", {0, 0, 0}, {0, 0, 1}, 100, kAll, false, 0, 4},
      {"trigger when asked", {0, 0, 0}, {0, 0, 1}, 100, kAll, true, 2, 1.5f},
      {"trigger layer masked out", {0, 0, 0}, {0, 0, 1}, 100, kAll & ~(1u << 2), true, 0, 4},
      {"mask picks the farther layer", {0, 0, 0}, {0, 0, 1}, 100, 1u << 1, false, 1, 9.5f},
      {"start inside the box", {0, 0, 5}, {0, 0, 1}, 100, kAll, false, 1, 4.5f},
      {"start on the box face", {0, 0, 4}, {0, 0, 1}, 100, 1u << 0, false, std::nullopt, 0},
      {"start inside the sphere", {0, 0, 10}, {0, 0, -1}, 100, kAll, false, 0, 4},
      {"start inside the capsule", {4, 0.5f, 5}, {0, 1, 0}, 100, kAll, false, std::nullopt, 0},
      {"capsule from below", {4, -5, 5}, {0, 1, 0}, 100, kAll, false, 4, 4},
      {"capsule side", {4, 0.3f, 0}, {0, 0, 1}, 100, kAll, false, 4, 4.5f},
      {"capsule end, off axis", {4.2f, 0.8f, 0}, {0, 0, 1}, 100, kAll, false, 4, 5 - std::sqrt(0.12f),
       Vec3{0.2f, 0.3f, -std::sqrt(0.12f)} / 0.5f},
      {"reach too short", {0, 0, 0}, {0, 0, 1}, 3.9f, kAll, false, std::nullopt, 0},
      {"non-unit direction", {0, 0, 0}, {0, 0, 10}, 100, kAll, false, 0, 4},
      {"unlimited reach", {0, 0, -500}, {0, 0, 1}, CollisionWorld::kUnlimited, kAll, false, 0, 504},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, kAll, true, std::nullopt, 0},
      {"empty mask", {0, 0, 0}, {0, 0, 1}, 100, 0, true, std::nullopt, 0},
      {"pointing away", {0, 0, 0}, {0, 0, -1}, 100, kAll, true, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = world.raycast({c.origin, c.direction}, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(hit.has_value(), c.body.has_value());
    if (!hit) continue;
    EXPECT_EQ(hit->body, ids[*c.body]);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    const Vec3 dir = c.direction / length(c.direction);
    EXPECT_TRUE(approxEqual(hit->point, c.origin + dir * hit->distance, 1e-4f));
    EXPECT_TRUE(approxEqual(hit->normal, c.normal == Vec3{} ? -dir : c.normal, 1e-4f));
  }
}

TEST_F(RaycastRules, EnablingAndRemovingChangeWhatIsHit) {
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  world.setEnabled(disabled, true);
  auto hit = world.raycast(ray, 100, kAll, false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, disabled);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);

  world.setEnabled(disabled, false);
  world.remove(box);
  hit = world.raycast(ray, 100, kAll, false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, sphere);
  EXPECT_FALSE(world.contains(box));
  EXPECT_FALSE(world.setPose(box, {}));
}

TEST_F(RaycastRules, SeesNewPoseAndReportsOwner) {
  int owner = 0;
  world.setOwner(box, &owner);
  world.setPose(box, {{0, 0, 7}, {}, {1, 1, 1}});
  const auto hit = world.raycast({{0, 0, 0}, {0, 0, 1}}, 100, 1u << 0, false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->owner, &owner);
  EXPECT_NEAR(hit->distance, 6, 1e-3f);
}

TEST(Raycast, EqualDistancesGoToTheLowerId) {
  CollisionWorld world;
  const BodyId first = addBox(world, {0, 0, 5}, {1, 1, 1});
  const BodyId second = addBox(world, {0, 0, 5}, {1, 1, 1});
  const BodyId third = addBox(world, {0, 0, 5}, {1, 1, 1});
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  EXPECT_EQ(world.raycast(ray, 100, kAll, false)->body, first);
  world.remove(first);
  EXPECT_EQ(world.raycast(ray, 100, kAll, false)->body, second);
  // Moving the lower id last in the broadphase does not change the winner.
  world.setPose(second, {{0, 0, 6}, {}, {1, 1, 1}});
  world.setPose(second, {{0, 0, 5}, {}, {1, 1, 1}});
  EXPECT_EQ(world.raycast(ray, 100, kAll, false)->body, second);
  world.setEnabled(second, false);
  EXPECT_EQ(world.raycast(ray, 100, kAll, false)->body, third);
}

TEST(Raycast, ShapeFollowsRotationScaleAndCenter) {
  CollisionWorld world;
  BodyDesc d;
  // Local box 1 x 1 x 1 half, stretched to 3 along local x, turned so local x runs along world z,
  // its center pushed 1 along local x (scaled: 3), i.e. world z - 3 after the turn.
  d.shape = CollisionShape::box({1, 1, 1}, {1, 0, 0});
  d.pose.position = {0, 0, 10};
  d.pose.rotation = angleAxis(90, Vec3::up());
  d.pose.scale = {3, 1, 1};
  world.add(d);
  const Vec3 centre = d.pose.position + d.pose.rotation * Vec3{3, 0, 0};
  const auto hit = world.raycast({{0, 0, -10}, {0, 0, 1}}, 100, kAll, false);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.z, centre.z - 3, 1e-4f);
  // Thin side: 1 in world x.
  EXPECT_FALSE(world.raycast({{1.5f, 0, -10}, {0, 0, 1}}, 100, kAll, false));
  // Starting in the stretched part counts as inside.
  EXPECT_FALSE(world.raycast({centre + Vec3{0, 0, 2.5f}, {0, 0, 1}}, 100, kAll, false));
}

// A body moved by position alone after a turn, a rescale or a new shape is exactly where a body
// placed there in one go is: what the move reuses of its last placement follows those changes.
TEST(Raycast, AMovedBodyIsWhereAFreshOneWithItsLastPoseIs) {
  const CollisionShape offCentre = CollisionShape::box({1, 0.5f, 2}, {1, 0, 0.5f});
  const CollisionShape other = CollisionShape::capsule(0.5f, 3, {0, 1, -1});
  struct Step {
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
    std::optional<CollisionShape> shape;
    Vec3 move;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Quat turn = angleAxis(50, Vec3::up()) * angleAxis(20, Vec3::right());
  const std::vector<Case> cases{
      {"moves only", {{{}, {}, {}, {0.3f, 0, 0.2f}}, {{}, {}, {}, {0.1f, 0.1f, 0}}}},
      {"turn then move", {{turn, {}, {}, {0.2f, 0, 0}}, {{}, {}, {}, {0.3f, 0, -0.1f}}}},
      {"rescale then move", {{{}, Vec3{2, 1, 0.5f}, {}, {}}, {{}, {}, {}, {0.4f, 0, 0.1f}}}},
      {"mirror then move", {{{}, Vec3{-1, 1, 1}, {}, {}}, {{}, {}, {}, {0.4f, 0, 0.1f}}}},
      {"new shape then move", {{{}, {}, other, {}}, {{}, {}, {}, {-0.2f, 0, 0.3f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionWorld moved;
    BodyDesc d;
    d.shape = offCentre;
    d.pose.position = {0, 0, 5};
    d.pose.rotation = angleAxis(30, Vec3::up());
    d.movable = true;
    const BodyId id = moved.add(d);
    const BodyId zone = addBox(moved, {0, 0, 5}, {4, 4, 4}, 0, true);
    for (const Step& s : c.steps) {
      if (s.shape) {
        d.shape = *s.shape;
        moved.setShape(id, d.shape);
      }
      if (s.rotation) d.pose.rotation = *s.rotation;
      if (s.scale) d.pose.scale = *s.scale;
      d.pose.position = d.pose.position + s.move;
      moved.setPose(id, d.pose);
      moved.raycast({{0, 0, 0}, {0, 0, 1}}, 100, kAll, false);  // applies the pose
    }
    CollisionWorld fresh;
    fresh.add(d);
    addBox(fresh, {0, 0, 5}, {4, 4, 4}, 0, true);
    for (const Vec3 from : {Vec3{0, 0, -5}, Vec3{0.7f, 0.2f, -5}, Vec3{-6, 0.1f, 5.2f}, Vec3{0.3f, 8, 5.1f}}) {
      const Ray ray{from, Vec3{0, 0, 5.3f} - from};
      const auto a = moved.raycast(ray, 100, kAll, false), b = fresh.raycast(ray, 100, kAll, false);
      ASSERT_EQ(a.has_value(), b.has_value());
      if (!a) continue;
      EXPECT_EQ(a->distance, b->distance);
      EXPECT_EQ(a->point, b->point);
      EXPECT_EQ(a->normal, b->normal);
    }
    std::vector<BodyId> nearA, nearB;
    moved.solidsInBox({-1, -1, 2}, {1, 1, 8}, nearA);
    fresh.solidsInBox({-1, -1, 2}, {1, 1, 8}, nearB);
    EXPECT_EQ(nearA.size(), nearB.size());
    std::vector<TriggerPair> pairs;
    moved.computeTriggerOverlaps(pairs);
    EXPECT_EQ(pairs, (std::vector<TriggerPair>{{zone, id}}));
  }
}

// A crowd piled in one spot (many bodies in a few columns, walked through a finer grid of their
// own) answers every ray as the bodies would one by one: the nearest, by layer mask, also after
// the crowd moved and some changed layer.
TEST(Raycast, ThroughACrowdFindsTheNearestBodyOfTheMask) {
  CollisionWorld world;
  addBox(world, {0, -0.5f, 0}, {50, 0.5f, 50});  // floor, layer 0
  addBox(world, {0, 1, 8}, {4, 1, 0.2f});        // wall behind the crowd, layer 0
  // Posts far away make the level wide, so the crowd fills a few columns.
  for (int i = 0; i < 100; ++i) addBox(world, {-45.0f + 0.9f * static_cast<float>(i), 1, -40}, {0.2f, 1, 0.2f});
  struct Member {
    BodyId id;
    BodyDesc desc;
  };
  std::vector<Member> crowd;
  for (int i = 0; i < 60; ++i) {
    BodyDesc d;
    d.shape = CollisionShape::capsule(0.35f, 1.8f, {0, 0.9f, 0});
    const float a = 2.39996f * static_cast<float>(i), r = 2.0f * std::sqrt((static_cast<float>(i) + 0.5f) / 60.0f);
    d.pose.position = {r * std::cos(a), 0, r * std::sin(a)};
    d.layer = 3;
    d.movable = true;
    crowd.push_back({world.add(d), d});
  }
  // The nearest crowd member, the wall or nothing, found one body at a time.
  auto expected = [&](const Ray& ray, float reach, std::uint32_t mask) {
    std::optional<std::pair<float, std::uint32_t>> best;
    auto consider = [&](const BodyDesc& d, std::uint32_t id) {
      if (!((mask >> d.layer) & 1u)) return;
      CollisionWorld single;
      single.add(d);
      const auto hit = single.raycast(ray, reach, kAll, false);
      if (hit && (!best || hit->distance < best->first)) best = std::make_pair(hit->distance, id);
    };
    for (const Member& m : crowd) consider(m.desc, m.id.value);
    BodyDesc wall;
    wall.shape = CollisionShape::box({4, 1, 0.2f});
    wall.pose.position = {0, 1, 8};
    consider(wall, 1);
    return best;
  };
  auto checkRays = [&](const char* when) {
    for (int k = 0; k < 48; ++k) {
      const float a = 0.1309f * static_cast<float>(k);
      const Vec3 from{6 * std::cos(a), 0.3f + 0.03f * static_cast<float>(k), 6 * std::sin(a)};
      const Vec3 to{0, 1.2f, 7.5f};
      const Ray ray{from, normalized(to - from)};
      const float reach = length(to - from) + 1;
      // Rays rise from 0.3 m: none reaches the floor or the posts, left out of the reference.
      for (const std::uint32_t mask : {kAll & ~1u, 1u << 0 | 1u << 4}) {
        const auto hit = world.raycast(ray, reach, mask, false);
        const auto want = expected(ray, reach, mask);
        ASSERT_EQ(hit.has_value(), want.has_value()) << when << " ray " << k << " mask " << mask;
        if (!hit) continue;
        EXPECT_EQ(hit->body.value, want->second) << when << " ray " << k << " mask " << mask;
        EXPECT_FLOAT_EQ(hit->distance, want->first) << when << " ray " << k << " mask " << mask;
      }
    }
  };
  checkRays("piled");
  for (Member& m : crowd) {
    m.desc.pose.position = m.desc.pose.position * 0.8f + Vec3{0.3f, 0, 0.5f};
    world.setPose(m.id, m.desc.pose);
  }
  for (std::size_t i = 0; i < crowd.size(); i += 3) {
    crowd[i].desc.layer = 4;
    world.setLayer(crowd[i].id, 4);
  }
  checkRays("moved");
}

// A floor far larger than the rest is tested with the columns' boxes, nearest first: it is still
// found when every column the ray walks lists only other layers, or when the ray starts off the
// columns, and a nearer post still wins over it.
TEST(Raycast, ALevelFloorIsFoundWhateverTheColumnsList) {
  CollisionWorld world;
  const BodyId floor = addBox(world, {0, -0.5f, 0}, {50, 0.5f, 50});  // top at y = 0
  BodyId post;
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) {
      const BodyId id = addBox(world, {-10 + 2.5f * static_cast<float>(i), 1, -10 + 2.5f * static_cast<float>(j)},
                               {0.2f, 1, 0.2f}, 1);
      if (i == 0 && j == 4) post = id;  // at (-10, 0)
    }
  struct Case {
    const char* name;
    Vec3 origin, direction;
    std::uint32_t mask;
    BodyId body;
    float distance;
    Vec3 normal;
  };
  const Case cases[] = {
      {"straight down between posts", {1.25f, 1, 1.25f}, {0, -1, 0}, kAll, floor, 1, {0, 1, 0}},
      {"down a lane of posts, floor layer", {1.25f, 1, 1.25f}, {1, -0.1f, 0}, 1u << 0, floor, std::sqrt(1.01f) * 10, {0, 1, 0}},
      {"down a lane of posts, all layers", {1.25f, 1, 1.25f}, {1, -0.1f, 0}, kAll, floor, std::sqrt(1.01f) * 10, {0, 1, 0}},
      {"far off the posts", {40, 1, 40}, {0, -1, 0}, kAll, floor, 1, {0, 1, 0}},
      {"a post before the floor", {-11, 1, 0}, {1, -0.05f, 0}, kAll, post, 0.8f * std::sqrt(1.0025f), {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = world.raycast({c.origin, c.direction}, 30, c.mask, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, c.body);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_TRUE(approxEqual(hit->normal, c.normal, 1e-4f));
  }
}

// --- triggers --------------------------------------------------------------

TEST(TriggerOverlaps, PairsNeedAMovableSideAnEnabledBodyAndCollidingLayers) {
  CollisionWorld world;
  const BodyId zone = addBox(world, {0, 0, 0}, {2, 2, 2}, 1, true);
  const BodyId wall = addBox(world, {1, 0, 0}, {0.5f, 3, 3});                 // static, inside
  const BodyId player = addBox(world, {0.5f, 0, 0}, {0.3f, 0.9f, 0.3f}, 4, false, true);
  const BodyId away = addBox(world, {10, 0, 0}, {0.3f, 0.3f, 0.3f}, 4, false, true);
  std::vector<TriggerPair> pairs;

  world.computeTriggerOverlaps(pairs);
  EXPECT_EQ(pairs, (std::vector<TriggerPair>{{zone, player}}));

  world.setEnabled(player, false);
  world.computeTriggerOverlaps(pairs);
  EXPECT_TRUE(pairs.empty());
  world.setEnabled(player, true);

  world.setLayersCollide(1, 4, false);
  world.computeTriggerOverlaps(pairs);
  EXPECT_TRUE(pairs.empty());
  world.setLayersCollide(4, 1, true);

  // Becoming movable counts at once, though the boxes have not moved.
  world.setMovable(wall, true);
  world.computeTriggerOverlaps(pairs);
  EXPECT_EQ(pairs, (std::vector<TriggerPair>{{zone, wall}, {zone, player}}));
  world.setMovable(wall, false);

  world.setPose(player, {{5, 0, 0}, {}, {1, 1, 1}});
  world.setPose(away, {{-1, 0, 0}, {}, {1, 1, 1}});
  world.computeTriggerOverlaps(pairs);
  EXPECT_EQ(pairs, (std::vector<TriggerPair>{{zone, away}}));

  world.setEnabled(zone, false);
  world.computeTriggerOverlaps(pairs);
  EXPECT_TRUE(pairs.empty());
}

TEST(TriggerOverlaps, BoxesThatOnlyShareAnAabbCornerDoNotPair) {
  CollisionWorld world;
  BodyDesc d;
  d.shape = CollisionShape::sphere(1);
  d.trigger = true;
  const BodyId zone = world.add(d);
  const BodyId corner = addBox(world, {1.3f, 1.3f, 0}, {0.5f, 0.5f, 0.5f}, 0, false, true);
  std::vector<TriggerPair> pairs;
  world.computeTriggerOverlaps(pairs);
  EXPECT_TRUE(pairs.empty());
  world.setPose(corner, {{1.2f, 0, 0}, {}, {1, 1, 1}});
  world.computeTriggerOverlaps(pairs);
  EXPECT_EQ(pairs, (std::vector<TriggerPair>{{zone, corner}}));
}

TEST(TriggerOverlaps, TwoTriggersPairBothWaysAndOutputIsSorted) {
  CollisionWorld world;
  const BodyId a = addBox(world, {0, 0, 0}, {1, 1, 1}, 0, true);
  const BodyId b = addBox(world, {0.5f, 0, 0}, {1, 1, 1}, 0, true, true);
  const BodyId c = addBox(world, {-0.5f, 0, 0}, {1, 1, 1}, 0, false, true);
  std::vector<TriggerPair> pairs;
  world.computeTriggerOverlaps(pairs);
  EXPECT_EQ(pairs, (std::vector<TriggerPair>{{a, b}, {a, c}, {b, a}, {b, c}}));

  world.setTrigger(b, false);  // a solid movable body now: only the zone reports it
  world.computeTriggerOverlaps(pairs);
  EXPECT_EQ(pairs, (std::vector<TriggerPair>{{a, b}, {a, c}}));
}

TEST(TriggerOverlaps, AMovingTriggerSeesStaticSolids) {
  CollisionWorld world;
  const BodyId blade = addBox(world, {0, 0, 0}, {0.5f, 0.1f, 0.1f}, 0, true, true);
  const BodyId crate = addBox(world, {0.8f, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, false, false);
  addBox(world, {5, 0, 0}, {0.5f, 0.5f, 0.5f});
  std::vector<TriggerPair> pairs;
  world.computeTriggerOverlaps(pairs);
  EXPECT_EQ(pairs, (std::vector<TriggerPair>{{blade, crate}}));
  world.setPose(blade, {{-1, 0, 0}, {}, {1, 1, 1}});
  world.computeTriggerOverlaps(pairs);
  EXPECT_TRUE(pairs.empty());
  world.setPose(blade, {{0.2f, 0, 0}, {}, {1, 1, 1}});
  world.computeTriggerOverlaps(pairs);
  EXPECT_EQ(pairs, (std::vector<TriggerPair>{{blade, crate}}));
  world.setMovable(blade, false);  // two static bodies never pair
  world.computeTriggerOverlaps(pairs);
  EXPECT_TRUE(pairs.empty());
}

// Hundreds of pairs at once (a crowd among zones): balls deep inside a zone, partly in it and
// clearly outside, against the plain geometry of a ball and a box, before and after the crowd
// moves. Both sides' ids run past a byte, so every pass of the sort counts.
TEST(TriggerOverlaps, ACrowdAmongZonesGivesExactlyTheOverlappingPairsSorted) {
  CollisionWorld world;
  std::vector<std::pair<BodyId, Vec3>> zones;  // made among the balls: ids of all sizes on both sides
  for (int x = 0; x < 8; ++x)
    for (int z = 0; z < 8; ++z) zones.push_back({BodyId{}, {3.0f * static_cast<float>(x), 0, 3.0f * static_cast<float>(z)}});
  // The pair test sees a box with its edges rounded by its 4 cm margin: a ball meets it when its
  // centre is nearer than radius + margin to the box less the margin.
  constexpr float kRadius = 0.5f, kMargin = 0.04f, kCore = 1 - kMargin, kReach = kRadius + kMargin;
  std::uint32_t seed = 12345;
  auto next = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  // Distance from the ball's centre to the nearest zone's core box, and that zone.
  auto nearest = [&](Vec3 p) {
    std::pair<float, std::size_t> best{1e9f, 0};
    for (std::size_t k = 0; k < zones.size(); ++k) {
      const Vec3 d = p - zones[k].second;
      const Vec3 out{std::max(std::fabs(d.x) - kCore, 0.0f), std::max(std::fabs(d.y) - kCore, 0.0f),
                     std::max(std::fabs(d.z) - kCore, 0.0f)};
      best = std::min(best, std::make_pair(length(out), k));
    }
    return best;
  };
  // A place whose answer is plain: the ball clearly in one zone or clearly apart from all.
  auto place = [&]() {
    while (true) {
      const Vec3 p{next(-1.5f, 22.5f), next(-1.5f, 1.5f), next(-1.5f, 22.5f)};
      if (std::fabs(nearest(p).first - kReach) > 0.02f) return p;
    }
  };
  struct Ball {
    BodyId id;
    Vec3 at;
  };
  std::vector<Ball> crowd;
  for (int i = 0; i < 400; ++i) {
    BodyDesc d;
    d.shape = CollisionShape::sphere(kRadius);
    d.pose.position = place();
    d.movable = true;
    crowd.push_back({world.add(d), d.pose.position});
    if (i % 6 == 5 && static_cast<std::size_t>(i / 6) < zones.size())
      zones[static_cast<std::size_t>(i / 6)].first = addBox(world, zones[static_cast<std::size_t>(i / 6)].second, {1, 1, 1}, 0, true);
  }
  auto check = [&](const char* when) {
    std::vector<TriggerPair> want;
    for (const Ball& b : crowd)
      if (const auto [gap, k] = nearest(b.at); gap < kReach) want.push_back({zones[k].first, b.id});
    std::sort(want.begin(), want.end());
    ASSERT_GT(want.size(), 256u) << when;
    std::vector<TriggerPair> pairs;
    world.computeTriggerOverlaps(pairs);
    EXPECT_EQ(pairs, want) << when;
  };
  check("placed");
  for (Ball& b : crowd) {
    b.at = place();
    world.setPose(b.id, {b.at, {}, {1, 1, 1}});
  }
  check("moved");
}

// --- character -------------------------------------------------------------

class Character : public ::testing::Test {
protected:
  void SetUp() override {
    addBox(world, {0, -0.5f, 0}, {20, 0.5f, 20});        // floor, top at y = 0
    wall = addBox(world, {2.5f, 1.5f, 0}, {0.5f, 1.5f, 20}, 3);  // face at x = 2
    BodyDesc d;
    d.shape = CollisionShape::capsule(kRadius, 1.8f, {0, 0.9f, 0});  // pose at the feet
    d.pose.position = {0, 0.5f, 0};
    d.layer = 5;
    d.movable = true;
    player = world.add(d);
  }
  static constexpr float kRadius = 0.3f;
  CollisionWorld world;
  BodyId wall, player;
};

TEST_F(Character, FallsOntoTheFloorAndStops) {
  const CharacterMove m = world.moveCharacter(player, {0, -2, 0});
  EXPECT_TRUE(m.below());
  EXPECT_FALSE(m.sides());
  EXPECT_GE(m.position.y, 0.0f);
  EXPECT_LE(m.position.y, 2 * world.skinWidth());
  EXPECT_EQ(world.body(player)->pose.position, m.position);
  // Standing still under gravity keeps it there.
  for (int i = 0; i < 10; ++i) {
    const CharacterMove again = world.moveCharacter(player, {0, -0.16f, 0});
    EXPECT_TRUE(again.below());
    EXPECT_NEAR(again.position.y, m.position.y, 1e-3f);
  }
}

TEST_F(Character, StopsAtAWallAndSlidesAlongIt) {
  world.moveCharacter(player, {0, -1, 0});
  CharacterMove m = world.moveCharacter(player, {5, 0, 0});
  EXPECT_TRUE(m.sides());
  EXPECT_NEAR(m.position.x, 2 - kRadius, 2 * world.skinWidth());
  EXPECT_LT(m.position.x, 2 - kRadius);

  m = world.moveCharacter(player, {3, 0, 4});
  EXPECT_TRUE(m.sides());
  EXPECT_LT(m.position.x, 2 - kRadius);
  EXPECT_NEAR(m.position.z, 4, 0.05f);  // the blocked part is lost, the parallel part kept
}

TEST_F(Character, WalksAlongTheFloorUnderGravity) {
  world.moveCharacter(player, {0, -1, 0});
  CharacterMove m;
  for (int i = 0; i < 64; ++i) m = world.moveCharacter(player, {0, -9.81f / 64, -0.1f});
  EXPECT_TRUE(m.below());
  EXPECT_NEAR(m.position.z, -6.4f, 0.01f);
  EXPECT_NEAR(m.position.y, 0, 2 * world.skinWidth());
}

TEST_F(Character, LayersTriggersAndDisabledBodiesDoNotBlock) {
  world.moveCharacter(player, {0, -1, 0});
  world.setLayersCollide(5, 3, false);
  EXPECT_NEAR(world.moveCharacter(player, {5, 0, 0}).position.x, 5, 1e-4f);
  world.moveCharacter(player, {-5, 0, 0});

  world.setLayersCollide(5, 3, true);
  world.setTrigger(wall, true);
  EXPECT_NEAR(world.moveCharacter(player, {5, 0, 0}).position.x, 5, 1e-4f);
  world.moveCharacter(player, {-5, 0, 0});

  world.setTrigger(wall, false);
  world.setEnabled(wall, false);
  EXPECT_NEAR(world.moveCharacter(player, {5, 0, 0}).position.x, 5, 1e-4f);
}

// Poses wait for the next query and the wall's collision object follows its pose only when a
// sweep needs it: the sweep must still meet the wall where it was last put, and a body removed
// or reshaped right after a pose must not be left behind in the waiting poses.
TEST_F(Character, SweepsAgainstWallsWhereTheirLastPosePutThem) {
  world.moveCharacter(player, {0, -1, 0});
  world.setPose(wall, {{4.5f, 1.5f, 0}, {}, {1, 1, 1}});  // face at x = 4
  world.setPose(wall, {{3.5f, 1.5f, 0}, {}, {1, 1, 1}});  // face at x = 3
  CharacterMove m = world.moveCharacter(player, {5, 0, 0});
  EXPECT_TRUE(m.sides());
  EXPECT_NEAR(m.position.x, 3 - kRadius, 2 * world.skinWidth());
  world.moveCharacter(player, {-3, 0, 0});

  world.setPose(wall, {{2.5f, 1.5f, 0}, {}, {2, 1, 1}});  // twice as thick: face at x = 1.5
  world.setShape(wall, CollisionShape::box({0.5f, 1.5f, 20}));
  m = world.moveCharacter(player, {5, 0, 0});
  EXPECT_NEAR(m.position.x, 1.5f - kRadius, 2 * world.skinWidth());

  world.setPose(wall, {{9, 1.5f, 0}, {}, {1, 1, 1}});
  world.remove(wall);
  EXPECT_NEAR(world.moveCharacter(player, {3, 0, 0}).position.x, m.position.x + 3, 1e-4f);
  EXPECT_EQ(world.body(wall), nullptr);
}

TEST_F(Character, IsPushedOutOfGeometryItStartsIn) {
  world.setPose(player, {{0, -0.25f, 0}, {}, {1, 1, 1}});
  const CharacterMove m = world.moveCharacter(player, {0, 0, 0});
  EXPECT_TRUE(m.below());
  EXPECT_GE(m.position.y, 0.0f);
  EXPECT_LE(m.position.y, 2 * world.skinWidth());
}

TEST_F(Character, HitsACeilingAbove) {
  addBox(world, {0, 3.5f, 0}, {5, 0.5f, 5});  // underside at y = 3
  const CharacterMove m = world.moveCharacter(player, {0, 3, 0});
  EXPECT_TRUE(m.above());
  EXPECT_NEAR(m.position.y, 3 - 1.8f, 2 * world.skinWidth());
}

TEST_F(Character, DisabledOrUnknownBodiesDoNotMove) {
  world.setEnabled(player, false);
  EXPECT_EQ(world.moveCharacter(player, {1, 0, 0}).position, (Vec3{0, 0.5f, 0}));
  EXPECT_EQ(world.moveCharacter(BodyId{}, {1, 0, 0}).collisions, kCollidedNone);
}

}  // namespace
}  // namespace engine
