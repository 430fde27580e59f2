// The level scenes as the engine builds them: floors to walk on and a navigation mesh that
// joins each level's rooms, so enemies placed later can reach the player.
#include <gtest/gtest.h>

#include "engine/Log.hpp"
#include "engine/Navigation.hpp"
#include "engine/Physics.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

namespace {

TEST(SceneDataTest, EveryLevelSceneHasAFloorUnderTheStartAndANavigationMeshAcrossItsRooms) {
  struct Case {
    const char* scene;
    engine::Vec3 start;  // the player's start, at floor level
    engine::Vec3 far;    // the far end of the level
  };
  const Case cases[] = {
      {"Home", {0, 0, 0}, {2.5f, 0, 2.5f}},
      {"Cinematic1", {0, 0, 0}, {4, 0, 4}},
      {"Training", {0, 0, 0}, {0, 0, 14.5f}},
      {"Level1", {0, 0, 1}, {0, 0, 41}},
      {"Credits", {0, 0, 0}, {4, 0, -4}},
      {"TESTING1", {0, 0, 0}, {9, 0, 24}},
  };
  testing_support::registerAllTypes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    engine::WorldConfig config;
    config.dataRoot = VELDRUN_DATA_DIR;
    engine::World world(config);
    ASSERT_TRUE(world.start(c.scene));

    // A ray down from the player's eye meets the floor at y = 0.
    auto& physics = world.service<engine::PhysicsWorld>();
    const engine::LayerMask ground = engine::PhysicsWorld::maskOf({world.nameToLayer("GROUND")});
    auto hit = physics.raycast({c.start + engine::Vec3{0, 1.6f, 0}, {0, -1, 0}}, 5, ground);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);

    auto& navigation = world.service<engine::NavigationWorld>();
    ASSERT_TRUE(navigation.rebuild()) << testing_support::logDump(world);
    engine::NavPath path;
    ASSERT_TRUE(navigation.findPath(c.start, c.far, path));
    EXPECT_EQ(path.status(), engine::NavPathStatus::Complete);
    world.shutdown();
  }
}

}  // namespace
