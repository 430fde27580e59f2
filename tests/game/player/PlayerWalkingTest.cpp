// Walking, gravity and teleports through the character controller against level geometry.
#include <gtest/gtest.h>

#include "PlayerTestRig.hpp"
#include "engine/Physics.hpp"

using namespace ns_Brindle;
using engine::Vec3;
using engine::vr::Controller;
using player_testing::PlayerRig;
using player_testing::RigOptions;

namespace {

// The world is declared before the rig, so it exists when the rig is built and is destroyed after
// it.
class PlayerWalkingTest : public ::testing::Test {
protected:
  explicit PlayerWalkingTest(PLAYER_STATE start = PLAYER_STATE::IN_GAME_MOVEMENT) : rig(world, options(start)) {}

  static RigOptions options(PLAYER_STATE start) {
    RigOptions o;
    o.startState = start;
    // Start-up waits for SetUp(), which first has to give the player controller its character
    // controller.
    o.initialize = false;
    return o;
  }

  void SetUp() override {
    engine::SceneObject& floor = world.createObject("Floor");
    // The box is 1 high and centred at -0.5, which puts the floor's surface at y = 0.
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().setSize({40, 1, 40});
    wall = &world.createObject("Wall");
    wall->transform().setPosition({0, 2, 3});
    wall->addComponent<engine::BoxCollider>().setSize({40, 4, 1});  // near face at z = 2.5

    // A layer of its own lets a ray be limited to the player.
    rig.playerObject->setLayer(kPlayerLayer);
    rig.playerObject->transform().setPosition({0, 1, 0});
    body = &rig.playerObject->addComponent<engine::CharacterController>();
    body->setShape(0.5f, 2.0f, Vec3::zero());  // feet at y = 0
    rig.controller->m_CharacterController = body;
    rig.controller->m_v3GravityModifier = {0, -9.8f, 0};
    rig.initialize();
    rig.mountWithRightRemote();
  }

  // The touch and the click stay set until changed, so one call keeps the player walking through
  // all later steps.
  void hold(engine::Vec2 p) {
    rig.input().setTouchpad(Controller::RightRemote, p);
    rig.input().setTouchpadClick(Controller::RightRemote, true);
  }
  Vec3 position() const { return rig.playerObject->transform().position(); }

  static constexpr int kPlayerLayer = 8;
  engine::World world;
  PlayerRig rig;
  engine::SceneObject* wall = nullptr;
  engine::CharacterController* body = nullptr;
};

}  // namespace

TEST_F(PlayerWalkingTest, WalkingStopsAtTheWallAndStaysOnTheFloor) {
  hold({0, 0.9f});
  rig.step(64);  // 1 s: half a unit covered
  EXPECT_NEAR(position().z, 0.5f, 0.05f);
  EXPECT_NEAR(position().y, 1.0f, 0.05f);
  rig.step(256);  // far enough to reach the wall many times over
  // The near face at 2.5 less the radius of 0.5 stops the centre at z = 2.0. The lower bound below
  // proves that the player got there and did not stop early.
  EXPECT_LE(position().z, 2.0f + 1e-3f);
  EXPECT_GT(position().z, 1.9f);
  EXPECT_NEAR(position().y, 1.0f, 0.05f);
  EXPECT_NEAR(position().x, 0.0f, 1e-3f);
  EXPECT_TRUE(body->isGrounded());
}

TEST_F(PlayerWalkingTest, LookingDownStillWalksAlongTheFloor) {
  rig.camera->transform().setEulerAngles({40, 0, 0});  // pitched towards the ground
  hold({0, 0.9f});
  rig.step(96);
  // The 96 frames are 1.5 s. At half a unit a second that is 0.75 units, or about 0.57 if the
  // pitch of 40 degrees shortens the step, so both pass 0.5.
  EXPECT_GT(position().z, 0.5f);
  EXPECT_NEAR(position().y, 1.0f, 0.05f);
}

TEST_F(PlayerWalkingTest, TeleportMovesThroughTheControllerAndRaysFindThePlayerThere) {
  PlayerManager::SetPosition({5, 1, -4});
  EXPECT_EQ(PlayerManager::GetPosition(), (Vec3{5, 1, -4}));
  EXPECT_TRUE(body->enabled());
  EXPECT_TRUE(body->isInWorld());
  auto& physics = world.service<engine::PhysicsWorld>();
  // The ray starts above the new place and sees only the player's layer, so the floor cannot be
  // the hit. No frame runs in between, so physics must know the new position at once.
  auto hit = physics.raycast({{5, 10, -4}, {0, -1, 0}}, 20, engine::PhysicsWorld::maskOf({kPlayerLayer}));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->object(), rig.playerObject);
  EXPECT_TRUE(engine::approxEqual(PlayerManager::GetForward(), Vec3::forward()));

  rig.step(4);  // walking on from there keeps to the floor
  EXPECT_NEAR(position().y, 1.0f, 0.05f);
}

class ParalysedTest : public PlayerWalkingTest {
protected:
  ParalysedTest() : PlayerWalkingTest(PLAYER_STATE::IN_GAME_PARALYSED) {}
};

TEST_F(ParalysedTest, GravityMovesThePlayerByTheWholeVectorEachFrame) {
  PlayerManager::SetPosition({0, 5, 0});
  rig.controller->m_v3GravityModifier = {0, -0.25f, 0};
  hold({0, 0.9f});  // ignored while paralysed
  rig.step(4);
  // Four frames of 0.25 take the height from 5 to 4. Scaled by a frame time of 1/64 s, the drop
  // would be under 0.02.
  EXPECT_NEAR(position().y, 4.0f, 1e-3f);
  EXPECT_NEAR(position().z, 0.0f, 1e-4f);
  // The remaining 3 units take 12 frames, and the other 28 check that the player stays put.
  rig.step(40);  // lands and stays on the floor
  EXPECT_NEAR(position().y, 1.0f, 0.05f);
}
