/*
 * Checks that input set on the fake stays pending until latch() and then holds steady until the
 * next latch. Most tests therefore follow one pattern: call a setter, see the old value, latch,
 * see the new one. Button edges come from comparing one latch with the one before, so a change
 * undone in between leaves no trace. Mount changes are queued instead, and a latch delivers each
 * of them in order. Listeners may change the list or queue further changes while they are being
 * called.
 */
#include "engine/VrInput.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::vr;

namespace {

TEST(FakeVrInput, StartsUnmountedWithOnlyTheHeadsetTouchpad) {
  FakeVrInput input;
  input.latch();
  EXPECT_FALSE(input.isHeadsetMounted());
  EXPECT_FALSE(input.isConnected(Controller::LeftRemote));
  EXPECT_FALSE(input.isConnected(Controller::RightRemote));
  EXPECT_TRUE(input.isConnected(Controller::HeadsetTouchpad));
  EXPECT_EQ(input.activeController(), Controller::HeadsetTouchpad);
}

// Each button: setter, held, down, up.
struct Button {
  const char* name;
  // The setter belongs to the fake, while the three readers are members of the Input interface.
  // One table can so drive all buttons through the same sequence.
  void (FakeVrInput::*set)(Controller, bool);
  bool (Input::*held)(Controller) const;
  bool (Input::*down)(Controller) const;
  bool (Input::*up)(Controller) const;
};

TEST(FakeVrInput, ButtonEdgesHoldOnlyInTheFrameOfTheChange) {
  const Button buttons[] = {
      {"trigger", &FakeVrInput::setTrigger, &Input::triggerHeld, &Input::triggerDown, &Input::triggerUp},
      {"back", &FakeVrInput::setBack, &Input::backHeld, &Input::backDown, &Input::backUp},
      {"click", &FakeVrInput::setTouchpadClick, &Input::touchpadClickHeld, &Input::touchpadClickDown,
       &Input::touchpadClickUp},
  };
  // This remote is never connected in the test; its buttons are latched all the same.
  const Controller c = Controller::RightRemote;
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    // A new fake for each button, so no state is carried over from the one before.
    FakeVrInput input;
    const Input& in = input;
    // Packs the three answers into one string: "HD-" means held and just pressed, "--U" just
    // released. One comparison then also catches a flag that should not be set.
    auto state = [&] {
      return std::string((in.*b.held)(c) ? "H" : "-") + ((in.*b.down)(c) ? "D" : "-") + ((in.*b.up)(c) ? "U" : "-");
    };
    (input.*b.set)(c, true);
    EXPECT_EQ(state(), "---") << "visible before the latch";
    input.latch();
    EXPECT_EQ(state(), "HD-");
    EXPECT_FALSE((in.*b.held)(Controller::LeftRemote));
    // Nothing was set since the last latch: the button stays held, but the press is no longer new.
    input.latch();
    EXPECT_EQ(state(), "H--");
    (input.*b.set)(c, false);
    EXPECT_EQ(state(), "H--");
    input.latch();
    EXPECT_EQ(state(), "--U");
    input.latch();
    EXPECT_EQ(state(), "---");
    // Pressed and released again before a latch: no change is seen.
    (input.*b.set)(c, true);
    (input.*b.set)(c, false);
    input.latch();
    EXPECT_EQ(state(), "---");
  }
}

TEST(FakeVrInput, TouchpadReadsExactlyZeroWhenUntouched) {
  FakeVrInput input;
  const Controller c = Controller::LeftRemote;
  input.setTouchpad(c, {0.25f, -0.5f});
  EXPECT_EQ(input.touchpadPosition(c), (Vec2{0, 0}));
  input.latch();
  EXPECT_EQ(input.touchpadPosition(c), (Vec2{0.25f, -0.5f}));
  // Each axis is limited to -1..1 on its own, so 3 becomes 1 and -2 becomes -1.
  input.setTouchpad(c, {3.0f, -2.0f});
  input.latch();
  EXPECT_EQ(input.touchpadPosition(c), (Vec2{1.0f, -1.0f}));
  // Releasing must give exact zeros, not the last position touched.
  input.releaseTouchpad(c);
  input.latch();
  EXPECT_EQ(input.touchpadPosition(c), (Vec2{0, 0}));
  EXPECT_FALSE(input.pendingTouching(c));
}

TEST(FakeVrInput, PosesAndConnectionApplyAtTheLatch) {
  FakeVrInput input;
  Quat turned = fromEulerDegrees({0, 90, 0});
  input.setConnected(Controller::LeftRemote, true);
  input.setActiveController(Controller::LeftRemote);
  input.setOrientation(Controller::LeftRemote, turned);
  input.setAngularMotion(Controller::LeftRemote, {1, 2, 3}, {4, 5, 6});
  input.setHeadPose({0, 1.7f, 0}, turned);
  EXPECT_FALSE(input.isConnected(Controller::LeftRemote));
  EXPECT_EQ(input.headPosition(), (Vec3{0, 0, 0}));
  input.latch();
  EXPECT_TRUE(input.isConnected(Controller::LeftRemote));
  EXPECT_EQ(input.activeController(), Controller::LeftRemote);
  // Compared exactly: the rotation is handed through as given, with no rounding.
  EXPECT_EQ(input.orientation(Controller::LeftRemote), turned);
  EXPECT_EQ(input.angularVelocity(Controller::LeftRemote), (Vec3{1, 2, 3}));
  EXPECT_EQ(input.angularAcceleration(Controller::LeftRemote), (Vec3{4, 5, 6}));
  EXPECT_EQ(input.headPosition(), (Vec3{0, 1.7f, 0}));
  EXPECT_EQ(input.headRotation(), turned);
  // Unlike the poses above, this setting is read back without a latch in between.
  input.setRecenterReorientsView(false);
  EXPECT_FALSE(input.recenterReorientsView());
}

TEST(FakeVrInput, MountNotificationsAtTheLatchInOrder) {
  FakeVrInput input;
  std::vector<std::string> seen;
  // The callback asks for the state while it is being notified and writes "?" if that does not
  // match the event. The returned id is kept for unsubscribing later.
  auto mounted = input.onHeadsetMounted([&] { seen.push_back(input.isHeadsetMounted() ? "mounted" : "?"); });
  input.onHeadsetUnmounted([&] { seen.push_back(input.isHeadsetMounted() ? "?" : "unmounted"); });

  input.mount();
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(input.isHeadsetMounted());
  input.latch();
  EXPECT_EQ(seen, (std::vector<std::string>{"mounted"}));
  EXPECT_TRUE(input.isHeadsetMounted());

  input.mount();  // no change: no notification
  input.latch();
  EXPECT_EQ(seen.size(), 1u);

  // The headset ends as it began, yet both changes are reported, unlike a button pressed and
  // released between latches. The strings also show that the state follows each step while the
  // queue is worked off.
  input.unmount();
  input.mount();
  input.latch();
  EXPECT_EQ(seen, (std::vector<std::string>{"mounted", "unmounted", "mounted"}));

  input.unsubscribe(mounted);
  // An id that was never handed out is ignored.
  input.unsubscribe(12345);
  input.unmount();
  input.mount();
  input.latch();
  // The mounted listener is gone, so the last entry is "unmounted" although the headset is mounted
  // again.
  EXPECT_EQ(seen.back(), "unmounted");
  EXPECT_TRUE(input.isHeadsetMounted());
}

TEST(FakeVrInput, ListenersChangingTheListDuringANotification) {
  FakeVrInput input;
  int first = 0, second = 0, late = 0, unmounts = 0;
  // Captured by reference, because the real id is known only once the second listener is added,
  // after the first one was written. It is filled in before any notification goes out.
  FakeVrInput::Subscription secondId = 0;
  input.onHeadsetMounted([&] {
    ++first;
    input.unsubscribe(secondId);                 // removed before its turn: skipped
    input.onHeadsetMounted([&] { ++late; });     // added during: first called next time
    input.unmount();                             // goes out at the next latch
  });
  secondId = input.onHeadsetMounted([&] { ++second; });
  input.onHeadsetUnmounted([&] { ++unmounts; });

  input.mount();
  input.latch();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(unmounts, 0);
  // Delivers the unmount queued by the first listener. Had it gone out within the first latch,
  // unmounts would already have been 1 above.
  input.latch();
  EXPECT_EQ(unmounts, 1);
  EXPECT_FALSE(input.isHeadsetMounted());
}

}  // namespace
