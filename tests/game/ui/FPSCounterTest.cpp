/*
 * Checks that the counter counts frames and writes the number once a full second has passed, then
 * starts again from zero.
 */
#include <gtest/gtest.h>

#include "game/ui/UITestWorld.hpp"
#include "ui/UI_FPSCounterPanel.hpp"

using namespace ns_Brindle;

namespace {

struct FPSCounterTest : ::testing::Test {
  FPSCounterTest() {
    counter = &t.addPanel<UI_FPSCounterPanel>("FPS", UI_TYPE::FPS_COUNTER, UI_CATEGORY::UI_SYSTEM);
    counter->m_txtFPS = &t.addText(counter->object(), "Text");
    t.manager->initialize();
    UIManager::ToggleUI(UI_TYPE::FPS_COUNTER, true, "");
  }
  const std::string& text() const { return counter->m_txtFPS->text(); }

  ui_test::UITestWorld t;
  UI_FPSCounterPanel* counter = nullptr;
};

TEST_F(FPSCounterTest, ShowsTheFramesOfEachSecond) {
  t.step(63);
  EXPECT_EQ(text(), "");
  t.step();
  EXPECT_EQ(text(), "64");
  EXPECT_FLOAT_EQ(counter->m_fTimer, 0.0f);
  EXPECT_EQ(counter->m_iFPS, 0);
}

TEST_F(FPSCounterTest, AfterALongStallTheTimerRestartsAtZero) {
  t.step(10);
  // Ten short frames and one long one make 11. The time beyond the second is dropped, so the next
  // count again covers 64 full frames.
  t.world.step(2.5f);
  EXPECT_EQ(text(), "11");
  EXPECT_FLOAT_EQ(counter->m_fTimer, 0.0f);
  t.step(64);
  EXPECT_EQ(text(), "64");
}

TEST_F(FPSCounterTest, KeepsCountingWhileTheGameIsPaused) {
  // The counter runs on real frame time, so a time scale of 0 does not stop it.
  t.world.time().setTimeScale(0.0f);
  t.step(64);
  EXPECT_EQ(text(), "64");
}

}  // namespace
