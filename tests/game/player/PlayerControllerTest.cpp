// Player controller: per-state switches and handlers, walking speed and direction, footsteps.
#include <gtest/gtest.h>

#include "PlayerTestRig.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;
using engine::Vec3;
using engine::vr::Controller;
using player_testing::PlayerRig;
using player_testing::RigOptions;
using Lines = std::vector<std::string>;

namespace {

// Presses regions of a simulated touchpad, steps the rig a counted number of frames, and reads
// handler, speed, velocity and footsteps back from the player controller. Player states are set
// through PlayerManager and reach the controller as events, which decide whether it walks at all.
// A step lasts 1/64 s, so with a gain or loss of 1 unit/s each second the speed changes by 1/64
// per frame, which floats hold exactly. Counts of frames therefore translate directly into the
// speeds expected.
constexpr std::string_view kNoFootsteps =
    "Soundmanager::StopAudioSrcWithID:: Cannot find audio source with ID: 'AudSrc_PlayerFootsteps'";

// The rig announces this state when it initializes, so a test that starts in movement can walk
// from its first step.
RigOptions startIn(PLAYER_STATE state) {
  RigOptions o;
  o.startState = state;
  return o;
}

// Needs both a finger position and a click. (0, 0.9) is the top region, (0.9, 0) the right one and
// (0, -0.9) the bottom one.
void holdRegion(PlayerRig& rig, engine::Vec2 p) {
  rig.input().setTouchpad(Controller::RightRemote, p);
  rig.input().setTouchpadClick(Controller::RightRemote, true);
}

// Takes away the click and the touch together, so the next frame finds an untouched pad.
void releasePad(PlayerRig& rig) {
  rig.input().setTouchpadClick(Controller::RightRemote, false);
  rig.input().releaseTouchpad(Controller::RightRemote);
}

bool footstepsPlaying(PlayerRig& rig) { return rig.sound->getCurrentlyPlayingAudSrc("AudSrc_PlayerFootsteps") != nullptr; }

}  // namespace

TEST(PlayerControllerTest, EachStateSetsHandlerLaserCrosshairFootstepsAndRecentre) {
  // SAME marks a switch that the state has to leave as it was, so its expected value is the one
  // set beforehand.
  enum Tri { OFF, ON, SAME };
  struct Row {
    PLAYER_STATE state;
    bool handler;
    Tri laser, crosshair;
    bool footstepsStopped;
    Tri recentre;
  };
  // The last row, 42, is none of the named values: it has to remove the handler and leave every
  // other switch and the footsteps alone.
  const Row rows[] = {
      {PLAYER_STATE::NO_INTERACTION, false, OFF, SAME, true, OFF},
      {PLAYER_STATE::MENU_SELECTION, true, ON, OFF, true, ON},
      {PLAYER_STATE::IN_GAME_MOVEMENT, true, ON, ON, false, OFF},
      {PLAYER_STATE::IN_GAME_HALTED, false, ON, ON, true, OFF},
      {PLAYER_STATE::IN_GAME_PAUSED, false, OFF, SAME, true, OFF},
      {PLAYER_STATE::IN_GAME_PARALYSED, true, OFF, OFF, true, OFF},
      {PLAYER_STATE::CINEMATIC, false, OFF, SAME, true, ON},
      {static_cast<PLAYER_STATE>(42), false, SAME, SAME, false, SAME},
  };
  engine::World world;
  PlayerRig rig(world);
  rig.mountWithRightRemote();
  for (const Row& row : rows) {
    // Starting from both off and on shows that a switch is really set. From off alone, a laser
    // expected to be OFF would pass even if the state did nothing.
    for (bool before : {false, true}) {
      for (bool walking : {false, true}) {
        const std::string label = std::string(engine::enumName(row.state)) + (before ? " from on" : " from off") +
                                  (walking ? ", walking" : ", standing");
        // Forced, because the state may already be IN_GAME_MOVEMENT from the row before, and then
        // an unforced call would send no event.
        PlayerManager::SetPlayerState(PLAYER_STATE::IN_GAME_MOVEMENT, true);  // a handler to replace
        if (walking) {
          // One frame of walking starts the footsteps. The pad is let go without another step, so
          // no glide can end them before the state under test is set.
          holdRegion(rig, {0, 0.9f});
          rig.step();
          releasePad(rig);
          ASSERT_TRUE(footstepsPlaying(rig)) << label;
        } else if (footstepsPlaying(rig)) {
          PlayerManager::SetPlayerState(PLAYER_STATE::IN_GAME_HALTED, true);
          PlayerManager::SetPlayerState(PLAYER_STATE::IN_GAME_MOVEMENT, true);
        }
        // Set only now, because entering movement above changes the laser, the crosshair and the
        // recentre switch itself.
        ControllerManager::ToggleLaser(before);
        rig.pointer->setPointerAsCrosshair(before);
        rig.input().setRecenterReorientsView(before);

        PlayerManager::SetPlayerState(row.state, true);
        auto expect = [&](Tri t) { return t == SAME ? before : t == ON; };
        EXPECT_EQ(rig.controller->hasStateHandler(), row.handler) << label;
        EXPECT_EQ(ControllerManager::IsLaserActive(), expect(row.laser)) << label;
        EXPECT_EQ(rig.crosshair->enabled(), expect(row.crosshair)) << label;
        // The cursor image is the opposite of the crosshair, so one column of the table covers
        // both.
        EXPECT_EQ(rig.uiCursor->enabled(), !expect(row.crosshair)) << label;
        EXPECT_EQ(rig.input().recenterReorientsView(), expect(row.recentre)) << label;
        EXPECT_EQ(footstepsPlaying(rig), walking && !row.footstepsStopped) << label;
      }
    }
  }
  // Footsteps are stopped only once started: standing still, no stop looks for a missing voice.
  EXPECT_EQ(testing_support::logCount(world, kNoFootsteps), 0u) << testing_support::logDump(world);
}

TEST(PlayerControllerTest, SpeedRampsToTheMaximumAndGlidesToAStopWithFootsteps) {
  engine::World world;
  PlayerRig rig(world, startIn(PLAYER_STATE::IN_GAME_MOVEMENT));
  rig.mountWithRightRemote();
  rig.takePlays();

  holdRegion(rig, {0, 0.9f});
  // 64 frames are one second, so the speed goes from 0 to 1.
  rig.step(64);
  EXPECT_FLOAT_EQ(rig.controller->CurrentMovementSpeed(), 1.0f);
  EXPECT_TRUE(rig.controller->IsMoving());
  EXPECT_EQ(rig.takePlays(), (Lines{"AudSrc_PlayerFootsteps:AudClip_PlayerFootsteps"}));  // started once
  // 64 + 192 = 256 frames make 4 s, just enough to reach the maximum of 4; the 64 after that must
  // not exceed it.
  rig.step(192);
  EXPECT_FLOAT_EQ(rig.controller->CurrentMovementSpeed(), 4.0f);
  rig.step(64);
  EXPECT_FLOAT_EQ(rig.controller->CurrentMovementSpeed(), 4.0f);
  const Vec3 heading = engine::normalized(rig.controller->MovementVelocity());
  EXPECT_TRUE(engine::approxEqual(heading, Vec3::forward())) << heading.x << "," << heading.y << "," << heading.z;
  // The velocity is the distance for one frame, not for a second: 4 units/s over 1/64 s is 0.0625.
  EXPECT_FLOAT_EQ(engine::length(rig.controller->MovementVelocity()), 4.0f / 64.0f);

  // Released: the player glides on in the same direction, slowing by 1 unit/s each second.
  releasePad(rig);
  rig.step(64);
  EXPECT_FLOAT_EQ(rig.controller->CurrentMovementSpeed(), 3.0f);
  EXPECT_FALSE(rig.controller->IsMoving());
  EXPECT_TRUE(engine::approxEqual(engine::normalized(rig.controller->MovementVelocity()), Vec3::forward()));
  // 3 - 191/64 leaves 1/64, so this is the last frame in which the player still moves.
  rig.step(191);
  EXPECT_TRUE(footstepsPlaying(rig));  // running on during the glide
  // With 1/64 s frames the speed lands exactly on 0: the footsteps must stop in that frame.
  rig.step();
  EXPECT_EQ(rig.controller->CurrentMovementSpeed(), 0.0f);
  EXPECT_FALSE(footstepsPlaying(rig));
  rig.step(10);
  // The list was last emptied right after the start, so an empty one now shows that the footsteps
  // were not started again during the run, the glide or the stop.
  EXPECT_TRUE(rig.takePlays().empty());
}

TEST(PlayerControllerTest, FootstepsStopWhenTheSpeedWouldDropBelowZero) {
  engine::World world;
  PlayerRig rig(world, startIn(PLAYER_STATE::IN_GAME_MOVEMENT));
  rig.mountWithRightRemote();
  holdRegion(rig, {0.9f, 0});
  rig.step(3);  // 3/64
  releasePad(rig);
  rig.controller->m_fMovementDeceleraion = 2.0f;  // 2/64 per frame: 3/64 -> 1/64 -> below 0
  rig.step();
  EXPECT_TRUE(footstepsPlaying(rig));
  rig.step();
  EXPECT_FALSE(footstepsPlaying(rig));
  // 1/64 - 2/64 would be -1/64; the speed is held at exactly 0, as a negative one would move the
  // player backwards.
  EXPECT_EQ(rig.controller->CurrentMovementSpeed(), 0.0f);
  const Vec3 heading = engine::normalized(rig.controller->MovementVelocity());
  EXPECT_EQ(heading, Vec3::zero());  // standing still
}

TEST(PlayerControllerTest, WalkingDirectionFollowsTheCameraAndTurnsGradually) {
  engine::World world;
  PlayerRig rig(world, startIn(PLAYER_STATE::IN_GAME_MOVEMENT));
  rig.camera->transform().setEulerAngles({0, 90, 0});  // looking along +x: right is -z
  rig.mountWithRightRemote();
  holdRegion(rig, {0.9f, 0});  // right region
  rig.step();
  // From rest the first step goes straight in the input direction.
  EXPECT_TRUE(engine::approxEqual(engine::normalized(rig.controller->MovementVelocity()), rig.camera->transform().right()));

  holdRegion(rig, {0, 0.9f});  // now forward: a quarter turn takes a while at pi rad/s
  rig.step();
  const Vec3 afterOne = engine::normalized(rig.controller->MovementVelocity());
  // Pi rad/s is 180 degrees per second, so one frame turns the heading by 180 / 64 = 2.8125
  // degrees away from the old direction.
  EXPECT_NEAR(engine::angleDegrees(afterOne, rig.camera->transform().right()), 180.0f / 64.0f, 1e-2f);
  // A quarter turn needs 90 / 2.8125 = 32 frames; with the one above, 41 have run, and the heading
  // has to stop at the target without overshooting.
  rig.step(40);
  EXPECT_TRUE(engine::approxEqual(engine::normalized(rig.controller->MovementVelocity()), rig.camera->transform().forward()));

  // Exactly opposite input does not stop the walk dead: it turns through the side.
  holdRegion(rig, {0, -0.9f});
  // Blending straight between two opposite headings could pass through zero, which is why the
  // length is checked after a single frame.
  rig.step();
  EXPECT_GT(engine::length(rig.controller->MovementVelocity()), 0.0f);
  // A half turn takes 180 / 2.8125 = 64 frames, so 91 in all leave room to finish it.
  rig.step(90);
  EXPECT_TRUE(engine::approxEqual(engine::normalized(rig.controller->MovementVelocity()), -rig.camera->transform().forward()));
}

// Without a weapon manager each category step is one error line, which shows the swipe reached it.
TEST(PlayerControllerTest, SidewaysSwipesStepTheWeaponCategoryOnlyWhileWalking) {
  constexpr std::string_view kPrevious = "WeaponManager::SetPreviousCategory:: no WeaponManager is registered";
  constexpr std::string_view kNext = "WeaponManager::SetNextCategory:: no WeaponManager is registered";
  engine::World world;
  PlayerRig rig(world, startIn(PLAYER_STATE::MENU_SELECTION));
  rig.mountWithRightRemote();
  // Touches one point, then the other, then lifts the finger, with a step after each so that every
  // stage is seen in a frame of its own. There is no click, so no region counts as pressed.
  auto stroke = [&](engine::Vec2 from, engine::Vec2 to) {
    rig.input().setTouchpad(Controller::RightRemote, from);
    rig.step();
    rig.input().setTouchpad(Controller::RightRemote, to);
    rig.step();
    rig.input().releaseTouchpad(Controller::RightRemote);
    rig.step();
  };
  // Both directions are tried in the menu first, so that the zero counts hold for previous and
  // next alike.
  stroke({0.4f, 0}, {-0.4f, 0});
  stroke({-0.4f, 0}, {0.4f, 0});
  EXPECT_EQ(testing_support::logCount(world, kPrevious), 0u);
  EXPECT_EQ(testing_support::logCount(world, kNext), 0u);

  // No force is needed, as this is a real change of state.
  PlayerManager::SetPlayerState(PLAYER_STATE::IN_GAME_MOVEMENT, false);
  stroke({0.4f, 0}, {-0.4f, 0});  // right to left: previous
  EXPECT_EQ(testing_support::logCount(world, kPrevious), 1u);
  EXPECT_EQ(testing_support::logCount(world, kNext), 0u);
  stroke({-0.4f, 0}, {0.4f, 0});  // left to right: next
  stroke({0, -0.4f}, {0, 0.4f});  // upwards: nothing
  // The counts add up over the whole test, so 1 and 1 here mean that the upward stroke added
  // nothing to either.
  EXPECT_EQ(testing_support::logCount(world, kPrevious), 1u);
  EXPECT_EQ(testing_support::logCount(world, kNext), 1u);
}

TEST(PlayerControllerTest, HaltedSendsTouchpadEventsButDoesNotWalk) {
  engine::World world;
  PlayerRig rig(world, startIn(PLAYER_STATE::IN_GAME_HALTED));
  rig.mountWithRightRemote();
  // Drops the events of startup and of mounting the remote, so the list below holds only what the
  // touchpad causes.
  rig.events.take();
  holdRegion(rig, {0, 0.9f});
  rig.step(10);
  releasePad(rig);
  rig.step();
  EXPECT_EQ(rig.controller->CurrentMovementSpeed(), 0.0f);
  // Ten frames of holding give one event: it reports a change of region, not a held button. It is
  // sent even though this state has no handler in the controller.
  EXPECT_EQ(rig.events.take(), (Lines{"ON_TOUCHPAD_BTN_CHANGED BTN_NOT_PRESSED->BTN_TOP_PRESSED",
                                      "ON_TOUCHPAD_BTN_CHANGED BTN_TOP_PRESSED->BTN_NOT_PRESSED"}));
  EXPECT_TRUE(ControllerManager::IsLaserActive());
  EXPECT_TRUE(rig.crosshair->enabled());
}

TEST(PlayerControllerTest, LeavingMovementFreezesSpeedAndDirectionUntilItIsEnteredAgain) {
  engine::World world;
  PlayerRig rig(world, startIn(PLAYER_STATE::IN_GAME_MOVEMENT));
  rig.mountWithRightRemote();
  holdRegion(rig, {0, 0.9f});
  // 32 frames bring the speed to 32/64 = 0.5.
  rig.step(32);
  PlayerManager::SetPlayerState(PLAYER_STATE::CINEMATIC, false);
  // The pad is released while the walk is frozen. A glide that went on would cost 20/64 in the
  // next 20 frames and leave 0.1875 instead of 0.5.
  releasePad(rig);
  rig.step(20);
  EXPECT_FLOAT_EQ(rig.controller->CurrentMovementSpeed(), 0.5f);
  PlayerManager::SetPlayerState(PLAYER_STATE::IN_GAME_MOVEMENT, false);
  rig.step();
  // The pad is no longer pressed on return, so the first frame already slows by 1/64, from the
  // kept speed and in the kept direction.
  EXPECT_FLOAT_EQ(rig.controller->CurrentMovementSpeed(), 0.5f - 1.0f / 64.0f);
  EXPECT_TRUE(engine::approxEqual(engine::normalized(rig.controller->MovementVelocity()), Vec3::forward()));
}

TEST(PlayerControllerTest, BeforeAnyStateTheFrameOnlyClassifiesTheTouchpad) {
  engine::World world;
  RigOptions o;
  // The test initializes the parts itself so that it can leave out the player manager, which would
  // announce a state.
  o.initialize = false;
  PlayerRig rig(world, o);
  // The event bus comes first, and the recorder subscribes before the other parts start, so it can
  // record the events they send.
  rig.bus->initialize();
  rig.events.subscribe();
  rig.registry->initialize();
  rig.sound->initialize();
  rig.controllers->initialize();
  rig.controller->initialize();  // without the player manager: no state event yet
  rig.mountWithRightRemote();
  rig.events.take();
  holdRegion(rig, {0, 0.9f});
  rig.step(5);
  EXPECT_FALSE(rig.controller->hasStateHandler());
  EXPECT_EQ(rig.controller->CurrentMovementSpeed(), 0.0f);
  EXPECT_EQ(rig.events.take(), (Lines{"ON_TOUCHPAD_BTN_CHANGED BTN_NOT_PRESSED->BTN_TOP_PRESSED"}));
  // Taken down in the reverse order, with the recorder unsubscribed while the bus still exists.
  rig.controller->destroy();
  rig.controllers->destroy();
  rig.sound->destroy();
  rig.registry->destroy();
  rig.events.unsubscribe();
  rig.bus->destroy();
}
