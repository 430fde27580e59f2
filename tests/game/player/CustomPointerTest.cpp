// The laser and cursor: reach, the far-hit rule, the pull-back and the switches.
#include <gtest/gtest.h>

#include "PlayerTestRig.hpp"
#include "engine/Physics.hpp"
#include "engine/Pointer.hpp"

using namespace ns_Brindle;
using engine::Vec3;
using player_testing::PlayerRig;

namespace {

// Checks where the laser ends and which of line, cursor and crosshair are shown. The fixture puts
// a ray object at (1, 2, 3) in a world with a player rig; frame() hands the pointer that ray and
// perhaps a hit, and rig.step() lets it work out the end point. The end is then read from the
// pointer, the line and the cursor object, which have to agree. The last test leaves the fixture
// aside and lets a PointerModule feed the pointer.
class CustomPointerTest : public ::testing::Test {
protected:
  CustomPointerTest() : rig(world) {
    ray = &world.createObject("Ray");
    ray->transform().setPosition({1, 2, 3});  // default rotation: forward is +z
    ControllerManager::ToggleLaser(true);
  }
  // What the pointer module does each frame, then the frame's late step.
  void frame(std::optional<Vec3> hit) {
    rig.pointer->SetCursorRay(ray->transform());
    // The hit is optional: passing the ray alone has to bring back the full reach, even if the
    // frame before had a hit.
    if (hit) rig.pointer->SetCursorStartDest(ray->transform().position(), *hit, {0, 0, -1});
    rig.step();
  }

  // Declared before rig because members are built in declaration order and rig is constructed from
  // this world.
  engine::World world;
  PlayerRig rig;
  engine::SceneObject* ray = nullptr;
};

}  // namespace

TEST_F(CustomPointerTest, WithoutAHitTheLaserIsExactlyNineUnitsAlongTheRay) {
  frame(std::nullopt);
  EXPECT_EQ(rig.pointer->v3LaserStartPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(rig.pointer->v3LaserEndPosition(), (Vec3{1, 2, 12}));
  EXPECT_TRUE(rig.line->enabled());
  EXPECT_EQ(rig.line->position(0), (Vec3{1, 2, 3}));
  EXPECT_EQ(rig.line->position(1), (Vec3{1, 2, 12}));
  EXPECT_TRUE(rig.cursor->activeSelf());
  EXPECT_EQ(rig.cursor->transform().position(), (Vec3{1, 2, 12}));
}

TEST_F(CustomPointerTest, AHitBeyondReachCountsAsNoHit) {
  // The hit lies at 15 - 3 = 12 units, more than the reach of 9, so the end falls back to z = 3 +
  // 9 = 12 and not to 15.
  frame(Vec3{1, 2, 15});  // 12 units away
  EXPECT_EQ(rig.pointer->v3LaserEndPosition(), (Vec3{1, 2, 12}));
}

TEST_F(CustomPointerTest, AHitWithinReachPullsTheCursorBackOneMillimetre) {
  frame(Vec3{1, 2, 5});  // 2 units away
  const Vec3 end = rig.pointer->v3LaserEndPosition();
  // 5 - 0.001 = 4.999. The hit normal points straight back along the ray, so only z moves here.
  EXPECT_FLOAT_EQ(end.z, 5.0f - 0.001f);
  EXPECT_EQ(end.x, 1.0f);
  EXPECT_EQ(end.y, 2.0f);
  EXPECT_EQ(rig.cursor->transform().position(), end);

  frame(std::nullopt);  // a new ray without a hit forgets the old one
  EXPECT_EQ(rig.pointer->v3LaserEndPosition(), (Vec3{1, 2, 12}));
}

TEST_F(CustomPointerTest, InactiveLaserDrawsNothingAndLineSwitchHidesOnlyTheLine) {
  ControllerManager::ToggleLaser(false);
  // This hit is within reach, so it is the switch and not a missing hit that hides the line and
  // the cursor.
  frame(Vec3{1, 2, 5});
  EXPECT_FALSE(rig.line->enabled());
  EXPECT_FALSE(rig.cursor->activeSelf());
  EXPECT_FALSE(ControllerManager::IsLineRendererOn());

  ControllerManager::ToggleLaser(true);
  // The laser stays on, so the cursor still has to land on the end point, with only the line gone.
  rig.controllers->m_bIsLineRendererOn = false;
  frame(std::nullopt);
  EXPECT_FALSE(rig.line->enabled());
  EXPECT_TRUE(rig.cursor->activeSelf());
  EXPECT_EQ(rig.cursor->transform().position(), (Vec3{1, 2, 12}));
}

TEST_F(CustomPointerTest, CrosshairAndCursorAreShownOneAtATime) {
  rig.pointer->setPointerAsCrosshair(true);
  EXPECT_TRUE(rig.crosshair->enabled());
  EXPECT_FALSE(rig.uiCursor->enabled());
  rig.pointer->setPointerAsCrosshair(false);
  EXPECT_FALSE(rig.crosshair->enabled());
  EXPECT_TRUE(rig.uiCursor->enabled());
}

TEST(CustomPointerModuleTest, ThePointerModuleDrivesTheCursorAndThePointedObjectFollows) {
  engine::World world;
  PlayerRig rig(world);
  ControllerManager::ToggleLaser(true);
  engine::SceneObject& moduleObject = world.createObject("InputModule");
  auto& module = moduleObject.addComponent<engine::PointerModule>();
  module.setCursor(rig.pointer);
  // The module's ray reaches 20 units, farther than the pointer's own 9; the door at 1 unit is
  // within both.
  module.setRaycast(engine::kAllLayers, 20.0f);
  rig.controllers->m_InputModule = &module;
  EXPECT_EQ(ControllerManager::RayTransform(), &moduleObject.transform());

  engine::SceneObject& door = world.createObject("Door");
  door.transform().setPosition({0, 0, 1.1f});
  door.addComponent<engine::BoxCollider>().setSize({1, 1, 0.2f});  // face at z = 1.0
  auto& over = door.addComponent<player_testing::PointerTarget>();
  rig.input().mount();
  rig.step();
  EXPECT_FLOAT_EQ(rig.pointer->v3LaserEndPosition().z, 1.0f - 0.001f);
  EXPECT_EQ(rig.cursor->transform().position(), rig.pointer->v3LaserEndPosition());
  rig.step();  // the interaction ray aims at the cursor of the frame before
  EXPECT_EQ(ControllerManager::GetPointerOverObject(), &over);
  EXPECT_EQ(over.enters, 1);
}
