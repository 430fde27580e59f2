// Routines: their first segment runs inside start, they wait in scaled time and stop by handle,
// with their owner or its activity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "ProbeComponents.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using engine_test::Probe;
using testing_support::kFrame;

namespace {

class RoutineTest : public engine_test::ProbeTest {};

// Adds one to `hits` in each of its three segments: at the start, after the wait, and one frame
// later. The coroutine keeps a reference, so the caller's int must live as long as the routine can
// still be resumed.
Routine counter(int& hits, float wait) {
  ++hits;
  co_await WaitSeconds{wait};
  ++hits;
  co_await NextFrame{};
  ++hits;
}

// Counts frames against a 0.5 s wait, which takes 32 steps of `kFrame` at normal scale. 31 are
// taken before the pause and one after it, and the 100 paused frames between them must add
// nothing.
TEST_F(RoutineTest, RoutinesWaitInScaledTime) {
  World world;
  auto& o = world.createObject("o");
  auto& owner = o.addComponent<Probe>();
  int hits = 0;
  auto h = world.routines().start(owner, counter(hits, 0.5f));
  EXPECT_EQ(hits, 1) << "first segment runs inside start";
  world.stepFrames(31, kFrame);
  EXPECT_EQ(hits, 1);
  world.time().setTimeScale(0);
  world.stepFrames(100, kFrame);
  EXPECT_EQ(hits, 1) << "paused";
  world.time().setTimeScale(1);
  world.step(kFrame);  // scale applies from this frame: time reaches 0.5 exactly
  EXPECT_EQ(hits, 2);
  // `NextFrame` lasts one step; the third segment then runs to the end, and the handle reads as
  // finished.
  world.step(kFrame);
  EXPECT_EQ(hits, 3);
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, RoutinesStopByHandleAndWithInactiveOwner) {
  World world;
  auto& o = world.createObject("o");
  auto& owner = o.addComponent<Probe>();
  int a = 0, b = 0;
  // A wait of 0 still suspends, so the first segment has run and the rest can be stopped before
  // any step.
  auto ha = world.routines().start(owner, counter(a, 0.0f));
  world.routines().stop(ha);
  world.stepFrames(3, kFrame);
  EXPECT_EQ(a, 1);
  world.routines().start(owner, counter(b, 0.1f));
  // Turning the owner off ends the routine for good. Turning it on again does not resume it: 20
  // steps are far more than its 0.1 s, yet `b` stays at 1.
  o.setActive(false);
  o.setActive(true);
  world.stepFrames(20, kFrame);
  EXPECT_EQ(b, 1);
  o.setActive(false);
  int c = 0;
  auto hc = world.routines().start(owner, counter(c, 0.1f));
  EXPECT_FALSE(hc.running());
  // An inactive owner refuses the routine before its first segment. Calling `counter` alone runs
  // none of its body, so `c` is untouched.
  EXPECT_EQ(c, 0);
  EXPECT_TRUE(testing_support::logHas(world, "cannot start a routine"));
}

}  // namespace
