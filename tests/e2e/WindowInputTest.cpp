// The live window's input: keyboard and mouse become script lines, and the lines run become a
// script that parses back.
#include <gtest/gtest.h>

#include <sstream>

#include "app/InputScript.hpp"
#include "app/WindowInput.hpp"

namespace {

using app::WindowInput;
using app::WindowKey;

// Every queued line, up to the first idle frame.
std::vector<std::string> drain(WindowInput& in) {
  // next() answers "frames 1" when nothing is waiting. That line ends the loop and is used up
  // without being returned.
  std::vector<std::string> lines;
  for (std::string l = in.next(); l != "frames 1"; l = in.next()) lines.push_back(l);
  return lines;
}

// Headset and remote are both there from the start, so no set-up lines are queued and a test sees
// only the lines of its own input.
WindowInput live() {
  WindowInput in;
  in.begin(true, true, WindowInput::Hand::Right, 0, 0, 0, 0);
  return in;
}

TEST(WindowInputTest, PutsOnTheHeadsetAndTakesTheRemoteWhenNeitherIsThere) {
  WindowInput in;
  in.begin(false, false, WindowInput::Hand::Right, 0, 0, 0, 0);
  EXPECT_EQ(drain(in), (std::vector<std::string>{"mount", "connect right"}));
  WindowInput ready = live();
  EXPECT_TRUE(drain(ready).empty());
  // H then takes it off and puts it on again.
  ready.key(WindowKey::H, true);
  // Only a press of H switches the headset; this release adds no line, so three events give two.
  ready.key(WindowKey::H, false);
  ready.key(WindowKey::H, true);
  EXPECT_EQ(drain(ready), (std::vector<std::string>{"unmount", "mount"}));
}

TEST(WindowInputTest, WalkingKeysHoldThePadAtTheirEdge) {
  WindowInput in = live();
  in.key(WindowKey::W, true);
  in.key(WindowKey::D, true);
  in.key(WindowKey::W, true);  // a repeat changes nothing
  in.key(WindowKey::W, false);
  in.key(WindowKey::D, false);
  in.key(WindowKey::S, true);
  in.key(WindowKey::A, true);
  in.key(WindowKey::D, true);  // A and D cancel out
  // With S gone, A and D leave no direction at all, which gives a release. Letting go of A then
  // leaves D alone and gives a new press.
  in.key(WindowKey::S, false);
  in.key(WindowKey::A, false);
  in.key(WindowKey::D, false);
  // Two keys together stay at the same distance from the centre: 0.9 times 0.707 is 0.64 on each
  // axis.
  EXPECT_EQ(drain(in), (std::vector<std::string>{"press 0.00 0.90", "press 0.64 0.64", "press 0.90 0.00", "release",
                                                 "press 0.00 -0.90", "press -0.64 -0.64", "press 0.00 -0.90", "release",
                                                 "press 0.90 0.00", "release"}));
}

TEST(WindowInputTest, QuickPressesBetweenTwoFramesAreNotLost) {
  WindowInput in = live();
  in.trigger(true);
  in.trigger(false);
  in.key(WindowKey::E, true);
  in.key(WindowKey::E, false);
  in.key(WindowKey::Escape, true);
  in.key(WindowKey::Escape, false);
  // Press and release are queued as separate lines, so neither is lost when both come before the
  // next frame. Escape gives one line for the pair.
  EXPECT_EQ(drain(in), (std::vector<std::string>{"trigger down", "trigger up", "press 0.00 0.00", "release", "back"}));
}

TEST(WindowInputTest, SwipesAndHandChangesLetGoOfWhatIsHeldFirst) {
  WindowInput in = live();
  in.key(WindowKey::W, true);
  in.key(WindowKey::Left, true);
  in.trigger(true);
  in.key(WindowKey::L, true);
  // W is still down, so the pad is pressed again after the swipe and after the hand change. The
  // trigger is let go for the change and not pulled again.
  EXPECT_EQ(drain(in), (std::vector<std::string>{"press 0.00 0.90", "release", "swipe left", "press 0.00 0.90",
                                                 "trigger down", "release", "trigger up", "connect left",
                                                 "press 0.00 0.90"}));
  in.key(WindowKey::L, false);
  in.key(WindowKey::L, true);
  // L switches back to the right hand. No "trigger up" comes this time, because the trigger was
  // already let go.
  EXPECT_EQ(drain(in), (std::vector<std::string>{"release", "connect right", "press 0.00 0.90"}));
}

TEST(WindowInputTest, MouseMotionAimsTheRemoteOrTurnsTheHeadOnceAFrame) {
  WindowInput in;
  // The angles are the aim's yaw and pitch, then the head's.
  in.begin(true, true, WindowInput::Hand::Right, 170, 10, -30, 0);
  EXPECT_FALSE(in.pending());
  in.mouseMove(30, 0, false);   // +6 degrees: past 180 wraps round
  in.mouseMove(20, -50, false); // +4 more, and 10 up
  in.mouseMove(-100, 1000, true);
  EXPECT_TRUE(in.pending());
  // Both aim moves end up in one line at 0.2 degrees a pixel: yaw 170 + 6 + 4 = 180, written as
  // -180, and pitch 10 + 10 = 20.
  EXPECT_EQ(in.next(), "aim -180.00 20.00");
  EXPECT_EQ(in.next(), "look -50.00 -89.00");  // pitch stops short of straight down
  EXPECT_EQ(in.next(), "frames 1");
  in.mouseMove(0.01, 0, false);  // less than the recorded precision: nothing to send
  EXPECT_EQ(in.next(), "frames 1");
}

TEST(WindowInputTest, TheRecordingIsAScriptOfTheLinesRun) {
  WindowInput in;
  in.begin(false, false, WindowInput::Hand::Right, 0, 0, 0, 0);
  std::ostringstream out;
  app::ScriptRecording rec(out, {"recorded by a test"});
  std::vector<std::string> run;
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      run.push_back(in.next());
      rec.line(run.back());
    }
  };
  step(5);
  in.key(WindowKey::W, true);
  in.mouseMove(10, 10, false);
  step(40);
  in.key(WindowKey::W, false);
  in.key(WindowKey::Up, true);
  step(3);
  // Passing true records that the game quit by itself; the closing "until quit" line makes
  // expectsQuit() true below.
  rec.finish(true);
  rec.line("frames 1");  // nothing after the end
  // Idle frames in a row are joined: the first 5 lines are two set-up lines and "frames 3", and
  // the next 40 are two inputs and "frames 38".
  EXPECT_EQ(out.str(),
            "# recorded by a test\nmount\nconnect right\nframes 3\npress 0.00 0.90\naim 2.00 -2.00\nframes 38\n"
            "release\nswipe up\nframes 1\n# the game quit by itself here\nuntil quit within 1\n");
  std::string error;
  auto script = app::InputScript::parse(out.str(), error);
  ASSERT_TRUE(script) << error;
  EXPECT_TRUE(script->expectsQuit());
  // Every line the input made is one the language reads.
  for (const std::string& line : run) EXPECT_TRUE(app::InputScript::parse(line, error)) << line << ": " << error;
}

}  // namespace
