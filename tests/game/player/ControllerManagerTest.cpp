// Controller source, swipe tracker and touchpad classification.
#include <gtest/gtest.h>

#include "PlayerTestRig.hpp"
#include "engine/Physics.hpp"

using namespace ns_Brindle;
using engine::Vec2;
using engine::vr::Controller;
using player_testing::PlayerRig;
using player_testing::RigOptions;
using Lines = std::vector<std::string>;

namespace {

// Checks how raw controller input becomes player-level state: which controller is current, swipes,
// touchpad regions and the object under the pointer. Each test sets device state through the rig's
// input, steps frames so the managers read it, then looks at the static queries and the recorded
// event lines. Input counts only while the headset is mounted, so tests mount it first. Tests
// about swipe and region events start in IN_GAME_MOVEMENT, which this helper selects, and
// events.take() clears the setup's own events before the part under test.
RigOptions moving() {
  RigOptions o;
  o.startState = PLAYER_STATE::IN_GAME_MOVEMENT;
  return o;
}

// Exact on purpose: it is used for values that must be zero or passed through untouched, while
// computed swipes are compared with a tolerance.
bool sameVec(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// Building the rig announces one change even though the type stays CONTROLLER_NONE. The headset
// touchpad is already connected, but it is not picked up while the headset is off the head.
TEST(ControllerManagerTest, StartHangsThePointerUnderTheHeadsetAndAnnouncesOnce) {
  engine::World world;
  PlayerRig rig(world);
  EXPECT_EQ(rig.events.count("ON_CONTROLLER_CHANGED"), 1u);
  EXPECT_EQ(ControllerManager::CurrentControllerType(), CONTROLLER_TYPE::CONTROLLER_NONE);
  EXPECT_EQ(ControllerManager::CurrentControllerAnchor(), rig.headAnchor);
  EXPECT_EQ(rig.pointer->object().parent(), rig.headAnchor);
  EXPECT_EQ(rig.pointer->transform().localScale(), engine::Vec3::one());
  EXPECT_FALSE(ControllerManager::IsRemoteAttached());
  EXPECT_FALSE(rig.controllers->isInputActive());  // the headset starts off the head
}

TEST(ControllerManagerTest, InputIsFrozenWhileTheHeadsetIsOff) {
  engine::World world;
  PlayerRig rig(world);
  rig.events.take();
  rig.input().setConnected(Controller::RightRemote, true);
  rig.step(3);
  EXPECT_EQ(ControllerManager::CurrentControllerType(), CONTROLLER_TYPE::CONTROLLER_NONE);

  rig.input().mount();
  rig.step();
  EXPECT_EQ(ControllerManager::CurrentControllerType(), CONTROLLER_TYPE::CONTROLLER_RIGHT_REMOTE);

  // While the headset is off, the right remote is swapped for the left. The manager keeps the old
  // type and sees only the final state after mounting, so one event leads straight from right to
  // left with no CONTROLLER_NONE between them.
  rig.input().unmount();
  rig.input().setConnected(Controller::RightRemote, false);
  rig.input().setConnected(Controller::LeftRemote, true);
  rig.step(3);
  EXPECT_EQ(ControllerManager::CurrentControllerType(), CONTROLLER_TYPE::CONTROLLER_RIGHT_REMOTE);
  rig.input().mount();
  rig.step();
  EXPECT_EQ(ControllerManager::CurrentControllerType(), CONTROLLER_TYPE::CONTROLLER_LEFT_REMOTE);
  // Each line shows the old type and anchor, then the new ones.
  EXPECT_EQ(rig.events.take(),
            (Lines{"ON_CONTROLLER_CHANGED CONTROLLER_NONE(HeadAnchor)->CONTROLLER_RIGHT_REMOTE(RightAnchor)",
                   "ON_CONTROLLER_CHANGED CONTROLLER_RIGHT_REMOTE(RightAnchor)->CONTROLLER_LEFT_REMOTE(LeftAnchor)"}));
}

TEST(ControllerManagerTest, SwitchingHandsMirrorsThePointerAndBothRemotesMeanLeft) {
  engine::World world;
  PlayerRig rig(world);
  rig.mountWithRightRemote();
  rig.pointer->transform().setLocalPosition({0.3f, 0, 0});  // re-hanging resets the placement
  rig.events.take();

  // The right remote stays connected, so the change comes from precedence and not from a lost
  // device.
  rig.input().setConnected(Controller::LeftRemote, true);  // both connected: left wins
  rig.step();
  EXPECT_EQ(rig.events.take(),
            (Lines{"ON_CONTROLLER_CHANGED CONTROLLER_RIGHT_REMOTE(RightAnchor)->CONTROLLER_LEFT_REMOTE(LeftAnchor)"}));
  EXPECT_TRUE(ControllerManager::IsRemoteAttached());
  EXPECT_EQ(rig.pointer->object().parent(), rig.leftAnchor);
  // The negative x scale mirrors the pointer model for the left hand; the other anchors use a
  // scale of one.
  EXPECT_EQ(rig.pointer->transform().localScale(), (engine::Vec3{-1, 1, 1}));
  EXPECT_EQ(rig.pointer->transform().localPosition(), engine::Vec3::zero());
  // An unchanged source must not be announced again.
  rig.step(2);
  EXPECT_TRUE(rig.events.lines.empty());

  rig.input().setConnected(Controller::LeftRemote, false);
  rig.input().setConnected(Controller::RightRemote, false);
  rig.step();  // the headset touchpad is connected from the start
  EXPECT_EQ(ControllerManager::CurrentControllerType(), CONTROLLER_TYPE::CONTROLLER_HEADSET);
  EXPECT_FALSE(ControllerManager::IsRemoteAttached());
  EXPECT_EQ(rig.pointer->object().parent(), rig.headAnchor);
  EXPECT_EQ(rig.pointer->transform().localScale(), engine::Vec3::one());
  rig.input().setConnected(Controller::HeadsetTouchpad, false);
  rig.step();
  EXPECT_EQ(ControllerManager::CurrentControllerType(), CONTROLLER_TYPE::CONTROLLER_NONE);
}

TEST(ControllerManagerTest, RemoteQueriesReadTheCurrentRemoteOnly) {
  engine::World world;
  PlayerRig rig(world);
  // Any rotation other than identity would do; it lets a real reading be told apart from the
  // fallback.
  const engine::Quat tilt = engine::fromEulerDegrees({30, 0, 0});
  rig.input().setOrientation(Controller::RightRemote, tilt);
  rig.input().setAngularMotion(Controller::RightRemote, {1, 2, 3}, {4, 5, 6});
  // The touchpad gets the tilt too, so the identity expected below shows that its orientation is
  // deliberately not reported.
  rig.input().setOrientation(Controller::HeadsetTouchpad, tilt);
  rig.input().mount();
  rig.step();
  EXPECT_EQ(ControllerManager::GetControllerRotation(), engine::Quat::identity());  // headset: identity
  EXPECT_EQ(ControllerManager::GetControllerAngularVelocity(), engine::Vec3::zero());

  rig.input().setConnected(Controller::RightRemote, true);
  rig.input().setTrigger(Controller::RightRemote, true);
  rig.step();
  EXPECT_EQ(ControllerManager::GetControllerRotation(), tilt);
  EXPECT_EQ(ControllerManager::GetControllerAngularVelocity(), (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(ControllerManager::GetControllerAngularAcceleration(), (engine::Vec3{4, 5, 6}));
  // The trigger edge was latched in the same frame the remote became current.
  EXPECT_TRUE(ControllerManager::IsPrimaryTriggerBtnDownThisFrame());
  EXPECT_TRUE(ControllerManager::IsPrimaryTriggerBtnDown());
  rig.input().setTrigger(Controller::RightRemote, false);
  rig.step();
  // "Up" belongs to the frame of the release, so it is checked right after a single step.
  EXPECT_TRUE(ControllerManager::IsPrimaryTriggerBtnUp());
  EXPECT_FALSE(ControllerManager::IsPrimaryTriggerBtnDown());

  // The back button follows the input package's active controller.
  rig.input().setActiveController(Controller::HeadsetTouchpad);
  rig.input().setBack(Controller::HeadsetTouchpad, true);
  rig.step();
  rig.input().setBack(Controller::HeadsetTouchpad, false);
  rig.step();
  EXPECT_TRUE(ControllerManager::IsBackBtnUp());
  EXPECT_EQ(ControllerManager::GetPlatformControllerType(CONTROLLER_TYPE::CONTROLLER_NONE), Controller::HeadsetTouchpad);

  ControllerManager::ReorientHMDOnRecenter(false);
  EXPECT_FALSE(rig.input().recenterReorientsView());
}

// One touch gesture with its expected results. The touches are positions on the pad, and swipe is
// the last position minus the first.
struct Stroke {
  const char* name;
  std::vector<Vec2> touches;  // one frame each, then lifted
  bool clickBeforeLift;
  Vec2 swipe;                 // in the lift frame
  CONTROLLER_TOUCHPAD_SWIPE direction;
};

class StrokeTest : public ::testing::TestWithParam<Stroke> {};

// With a remote, a swipe exists for a single frame, the one in which the finger leaves the pad.
// Before and after it GetSwipe is zero, so one gesture gives at most one event.
TEST_P(StrokeTest, LiftFrameReportsTheStrokeOnce) {
  const Stroke& s = GetParam();
  engine::World world;
  PlayerRig rig(world, moving());
  rig.mountWithRightRemote();
  rig.events.take();
  for (Vec2 p : s.touches) {
    rig.input().setTouchpad(Controller::RightRemote, p);
    rig.step();
    EXPECT_TRUE(sameVec(ControllerManager::GetSwipe(), {0, 0})) << s.name;
  }
  // The click is held for one frame at the last touch position. Its release and the lift then fall
  // into the same frame, and the stroke must still be dropped.
  if (s.clickBeforeLift) {
    rig.input().setTouchpadClick(Controller::RightRemote, true);
    rig.step();
    rig.input().setTouchpadClick(Controller::RightRemote, false);
  }
  rig.input().releaseTouchpad(Controller::RightRemote);
  rig.step();
  const Vec2 got = ControllerManager::GetSwipe();
  EXPECT_NEAR(got.x, s.swipe.x, 1e-6f) << s.name;
  EXPECT_NEAR(got.y, s.swipe.y, 1e-6f) << s.name;
  EXPECT_EQ(PlayerController::getTrackPadSwipe(), s.direction) << s.name;
  rig.step();
  EXPECT_TRUE(sameVec(ControllerManager::GetSwipe(), {0, 0})) << s.name;  // only in the lift frame
  // Counted over the whole gesture and the frame after it. A stroke without a direction sends
  // nothing, even when its vector is not zero.
  const std::size_t expected = s.direction == CONTROLLER_TOUCHPAD_SWIPE::NO_SWIPE ? 0u : 1u;
  EXPECT_EQ(rig.events.count("ON_TOUCHPAD_SWIPE"), expected) << s.name;
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, StrokeTest,
    ::testing::Values(
        Stroke{"exactly 1.0 is discarded", {{-0.5f, 0}, {0.5f, 0}}, false, {0, 0}, CONTROLLER_TOUCHPAD_SWIPE::NO_SWIPE},
        Stroke{"0.99 is a swipe", {{-0.5f, 0}, {0.49f, 0}}, false, {0.99f, 0}, CONTROLLER_TOUCHPAD_SWIPE::LEFT_TO_RIGHT},
        Stroke{"right to left", {{0.6f, 0.1f}, {0.2f, 0}, {-0.3f, 0}}, false, {-0.9f, -0.1f},
               CONTROLLER_TOUCHPAD_SWIPE::RIGHT_TO_LEFT},
        Stroke{"downwards", {{0, 0.4f}, {0.1f, -0.4f}}, false, {0.1f, -0.8f}, CONTROLLER_TOUCHPAD_SWIPE::TOP_TO_BOTTOM},
        Stroke{"upwards", {{0, -0.4f}, {0, 0.4f}}, false, {0, 0.8f}, CONTROLLER_TOUCHPAD_SWIPE::BOTTOM_TO_TOP},
        Stroke{"horizontal wins", {{-0.4f, 0.4f}, {0.4f, -0.4f}}, false, {0.8f, -0.8f},
               CONTROLLER_TOUCHPAD_SWIPE::LEFT_TO_RIGHT},
        Stroke{"short stroke", {{0, 0.1f}, {0.3f, 0.2f}}, false, {0.3f, 0.1f}, CONTROLLER_TOUCHPAD_SWIPE::NO_SWIPE},
        Stroke{"click cancels", {{-0.5f, 0}, {0.4f, 0}}, true, {0, 0}, CONTROLLER_TOUCHPAD_SWIPE::NO_SWIPE}),
    [](const auto& info) {
      // gtest does not accept spaces or dots in parameter names, so "0.99 is a swipe" becomes
      // "0_99_is_a_swipe". The names must still differ after this replacement.
      std::string n = info.param.name;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// The headset touchpad bypasses the stroke tracking. Its reading is taken as the swipe itself,
// here (0.8, 0.1), without waiting for a lift.
TEST(ControllerManagerTest, WithoutARemoteTheHeadsetTouchpadPassesThroughEveryFrame) {
  engine::World world;
  PlayerRig rig(world, moving());
  rig.input().mount();
  rig.step();
  ASSERT_EQ(ControllerManager::CurrentControllerType(), CONTROLLER_TYPE::CONTROLLER_HEADSET);
  rig.events.take();
  rig.input().setTouchpad(Controller::HeadsetTouchpad, {0.8f, 0.1f});
  rig.step(3);
  EXPECT_TRUE(sameVec(ControllerManager::GetSwipe(), {0.8f, 0.1f}));
  // Three frames give three events, where a remote would send one per stroke.
  EXPECT_EQ(rig.events.take(), (Lines{"ON_TOUCHPAD_SWIPE LEFT_TO_RIGHT", "ON_TOUCHPAD_SWIPE LEFT_TO_RIGHT",
                                      "ON_TOUCHPAD_SWIPE LEFT_TO_RIGHT"}));
}

// Unmounting freezes the input right after a swipe was reported, at a point where no later frame
// with live input has replaced it. The frames that follow must not announce that swipe again.
TEST(ControllerManagerTest, TakingTheHeadsetOffInTheLiftFrameDoesNotRepeatTheSwipe) {
  engine::World world;
  PlayerRig rig(world, moving());
  rig.mountWithRightRemote();
  rig.input().setTouchpad(Controller::RightRemote, {-0.4f, 0});
  rig.step();
  rig.input().setTouchpad(Controller::RightRemote, {0.4f, 0});
  rig.step();
  rig.input().releaseTouchpad(Controller::RightRemote);
  rig.step();
  EXPECT_EQ(PlayerController::getTrackPadSwipe(), CONTROLLER_TOUCHPAD_SWIPE::LEFT_TO_RIGHT);
  rig.events.take();
  rig.input().unmount();
  rig.step(3);
  EXPECT_EQ(rig.events.count("ON_TOUCHPAD_SWIPE"), 0u);
}

TEST(ControllerManagerTest, ClickRegionsUseStrictThresholds) {
  using B = CONTROLLER_TOUCHPAD_BUTTON;
  struct Case {
    Vec2 p;
    B expected;
  };
  // An axis counts only when it is beyond 0.5, and the two axes are judged separately: (0.5, 0.5)
  // presses nothing, (-0.6, 0.5) is plain left, and (0.6, -0.6) exceeds both and becomes right
  // bottom.
  const Case cases[] = {
      {{0.5f, 0.5f}, B::BTN_NOT_PRESSED},         {{0.6f, -0.6f}, B::BTN_RIGHT_BOTTOM_PRESSED},
      {{0.6f, 0.2f}, B::BTN_RIGHT_PRESSED},       {{0.6f, 0.6f}, B::BTN_RIGHT_TOP_PRESSED},
      {{-0.6f, 0.6f}, B::BTN_LEFT_TOP_PRESSED},   {{-0.6f, -0.6f}, B::BTN_LEFT_BOTTOM_PRESSED},
      {{-0.6f, 0.5f}, B::BTN_LEFT_PRESSED},       {{0.0f, 0.51f}, B::BTN_TOP_PRESSED},
      {{0.5f, -0.51f}, B::BTN_BOTTOM_PRESSED},    {{0.0f, 0.0f}, B::BTN_NOT_PRESSED},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlayerController::classifyPress(true, c.p), c.expected) << c.p.x << "," << c.p.y;
  // Without a click the position does not matter, not even far out in a corner.
  EXPECT_EQ(PlayerController::classifyPress(false, {0.9f, 0.9f}), B::BTN_NOT_PRESSED);
}

TEST(ControllerManagerTest, ClickingAnnouncesRegionChangesNewThenOld) {
  engine::World world;
  PlayerRig rig(world, moving());
  rig.mountWithRightRemote();
  rig.events.take();
  rig.input().setTouchpad(Controller::RightRemote, {0.6f, -0.6f});
  rig.input().setTouchpadClick(Controller::RightRemote, true);
  // Two frames in the same region, but only the first one is a change.
  rig.step(2);
  // The finger slides with the click still held, so the region changes directly, with no
  // BTN_NOT_PRESSED event in between.
  rig.input().setTouchpad(Controller::RightRemote, {0.6f, 0.2f});
  rig.step();
  rig.input().setTouchpadClick(Controller::RightRemote, false);
  rig.step();
  EXPECT_EQ(rig.events.take(), (Lines{"ON_TOUCHPAD_BTN_CHANGED BTN_NOT_PRESSED->BTN_RIGHT_BOTTOM_PRESSED",
                                      "ON_TOUCHPAD_BTN_CHANGED BTN_RIGHT_BOTTOM_PRESSED->BTN_RIGHT_PRESSED",
                                      "ON_TOUCHPAD_BTN_CHANGED BTN_RIGHT_PRESSED->BTN_NOT_PRESSED"}));
}

namespace {

// Sets up a fixed ray, a door that can be pointed at and a crate that cannot. Tests move the
// objects instead of the ray and count the enter, exit and interact calls on the door's
// PointerTarget.
class PointedObjectTest : public ::testing::Test {
protected:
  PointedObjectTest() : rig(world) {}
  void SetUp() override {
    ray = &world.createObject("Ray");  // at the origin, looking along +z
    target = &world.createObject("Door");
    // The box is 0.2 deep, so its near face lies at 0.9, within the reach of 1.2.
    target->transform().setPosition({0, 0, 1.0f});
    target->addComponent<engine::BoxCollider>().setSize({1, 1, 0.2f});
    over = &target->addComponent<player_testing::PointerTarget>();
    // Has a collider but no PointerTarget. It waits behind the ray at z = -30 until a test moves
    // it into the way.
    plain = &world.createObject("Crate");
    plain->transform().setPosition({0, 0, -30});
    plain->addComponent<engine::BoxCollider>().setSize({1, 1, 0.2f});
    rig.input().mount();
    ControllerManager::ToggleLaser(true);
  }
  // The pointer module hands over the ray; the interaction raycast of the next frame aims along it.
  void frame(int n = 1) {
    // The ray is handed over again before every step. Since a raycast uses the ray from the frame
    // before, a fresh setup needs two frames to find the door, while moving an object under an
    // unchanged ray needs only one.
    for (int i = 0; i < n; ++i) {
      rig.pointer->SetCursorRay(ray->transform());
      rig.step();
    }
  }

  // Declared before the rig because the rig is constructed from it; members are built in this
  // order and destroyed in reverse.
  engine::World world;
  PlayerRig rig;
  engine::SceneObject* ray = nullptr;
  engine::SceneObject* target = nullptr;
  engine::SceneObject* plain = nullptr;
  player_testing::PointerTarget* over = nullptr;
};

}  // namespace

TEST_F(PointedObjectTest, EnterOnceWhilePointedAndExitWhenTheRayLeaves) {
  frame(3);
  EXPECT_EQ(ControllerManager::GetPointerOverObject(), over);
  // Three frames on the same object still count as one enter.
  EXPECT_EQ(over->enters, 1);
  EXPECT_EQ(over->exits, 0);

  target->transform().setPosition({0, 0, 1.5f});  // beyond the 1.2 reach (face at 1.4)
  frame();
  EXPECT_EQ(ControllerManager::GetPointerOverObject(), nullptr);
  EXPECT_EQ(over->exits, 1);

  target->transform().setPosition({0, 0, 1.0f});
  frame();
  EXPECT_EQ(over->enters, 2);
  // The crate's near face is at 0.4 and the door's at 0.9, so the crate is hit first. The ray does
  // not look past it for the door, and the door gets its exit.
  plain->transform().setPosition({0, 0, 0.5f});  // in front, but nothing to point at: no hit
  frame();
  EXPECT_EQ(ControllerManager::GetPointerOverObject(), nullptr);
  EXPECT_EQ(over->exits, 2);
}

// Switching the laser off also stops the update of the pointed object. It is kept, with no exit
// call, although the door has moved to z = 5, far out of reach.
TEST_F(PointedObjectTest, LaserOffKeepsThePointedObjectUntilTheNextMiss) {
  frame(2);
  ASSERT_EQ(ControllerManager::GetPointerOverObject(), over);
  ControllerManager::ToggleLaser(false);
  target->transform().setPosition({0, 0, 5});
  frame(3);
  EXPECT_EQ(ControllerManager::GetPointerOverObject(), over);
  EXPECT_EQ(over->exits, 0);
  ControllerManager::ToggleLaser(true);
  frame(2);  // the first frame aims along the laser drawn while off, the next one misses
  EXPECT_EQ(ControllerManager::GetPointerOverObject(), nullptr);
  EXPECT_EQ(over->exits, 1);
}

// The same pointed object is used in two ways: the trigger acts on it in menus, a downward swipe
// while walking. In each state the other gesture must have no effect.
TEST_F(PointedObjectTest, TriggerSelectsInMenusAndADownSwipeInteractsWhileWalking) {
  rig.input().setConnected(Controller::RightRemote, true);
  PlayerManager::SetPlayerState(PLAYER_STATE::MENU_SELECTION, false);
  frame(2);
  ASSERT_EQ(ControllerManager::GetPointerOverObject(), over);
  // Takes three frames; the swipe comes out in the last one, when the pad is released. Going from
  // 0.4 to -0.4 gives 0.8, long enough for a direction and below the 1.0 that is dropped.
  auto stroke = [&](Vec2 from, Vec2 to) {
    rig.input().setTouchpad(Controller::RightRemote, from);
    frame();
    rig.input().setTouchpad(Controller::RightRemote, to);
    frame();
    rig.input().releaseTouchpad(Controller::RightRemote);
    frame();
  };

  rig.input().setTrigger(Controller::RightRemote, true);
  // Acting on the held state instead of the press would count three here.
  frame(3);  // held: one selection
  rig.input().setTrigger(Controller::RightRemote, false);
  frame();
  EXPECT_EQ(over->interacts, 1);
  stroke({0, 0.4f}, {0, -0.4f});  // swipes do nothing in menus
  EXPECT_EQ(over->interacts, 1);

  // Only the player state changes; the remote and the pointed door stay as they were.
  PlayerManager::SetPlayerState(PLAYER_STATE::IN_GAME_MOVEMENT, false);
  rig.input().setTrigger(Controller::RightRemote, true);
  frame();  // the trigger is the weapon's while walking
  rig.input().setTrigger(Controller::RightRemote, false);
  EXPECT_EQ(over->interacts, 1);
  stroke({0, 0.4f}, {0, -0.4f});
  EXPECT_EQ(over->interacts, 2);
  stroke({0.4f, 0}, {-0.4f, 0});  // a sideways swipe is not an interaction
  EXPECT_EQ(over->interacts, 2);
}
