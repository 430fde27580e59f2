/*
 * Steps a test world frame by frame and checks the screen fader's alpha, its visibility and when
 * its completion action runs. The fixture registers the fader by initializing the manager, and the
 * static Show calls then find it. The default fade takes 128 steps, so alpha moves by 1/128 a
 * step. In the last step the fader reaches its end alpha and hides before it runs the action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/UITestWorld.hpp"
#include "ui/UI_ScreenFader.hpp"

using namespace ns_Brindle;

namespace {

struct ScreenFaderTest : ::testing::Test {
  ScreenFaderTest() {
    fader = &t.addPanel<UI_ScreenFader>("Fader", UI_TYPE::SCREEN_FADER, UI_CATEGORY::UI_SYSTEM);
    image = &t.addImage(fader->object(), "Black");
    image->setColor({0.1f, 0.2f, 0.3f, 0.0f});
    fader->m_imgFader = image;
    t.manager->initialize();
  }
  float alpha() const { return image->color().a; }
  bool shown() const { return fader->object().activeSelf(); }

  ui_test::UITestWorld t;
  UI_ScreenFader* fader = nullptr;
  engine::UIImage* image = nullptr;
};

TEST_F(ScreenFaderTest, TwoSecondFadeReachesBlackThenHidesAndRunsItsActionInThatFrame) {
  // Filled inside the action, so it holds what the caller's code would find at that moment.
  struct Seen {
    std::uint64_t frame;
    float alpha;
    bool shown;
  };
  std::vector<Seen> seen;
  UI_ScreenFader::ShowWithActionOnComplete([&] { seen.push_back({t.world.time().frameCount(), alpha(), shown()}); },
                                           true);
  EXPECT_TRUE(shown());
  EXPECT_FLOAT_EQ(alpha(), 0.0f);

  t.step(64);
  EXPECT_FLOAT_EQ(alpha(), 0.5f);
  // Frame 127 of 128: alpha is just below 1, and nothing may have finished yet.
  t.step(63);
  EXPECT_TRUE(shown());
  EXPECT_TRUE(seen.empty());
  // The number the next step will have; the action must run in that step, not one later.
  const std::uint64_t last = t.world.time().frameCount() + 1;
  t.step();

  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].frame, last);
  EXPECT_FLOAT_EQ(seen[0].alpha, 1.0f);
  EXPECT_FALSE(seen[0].shown);
  EXPECT_FLOAT_EQ(fader->m_fTimeTakenInFade, 0.0f);
  // The colour is kept; only the alpha moves.
  EXPECT_FLOAT_EQ(image->color().r, 0.1f);
  EXPECT_FLOAT_EQ(image->color().b, 0.3f);

  t.step(10);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ScreenFaderTest, FadeFromBlackGoesFromOneToZero) {
  UI_ScreenFader::ShowFadeToBlack(false);
  EXPECT_FLOAT_EQ(fader->m_fStartAlpha, 1.0f);
  EXPECT_FLOAT_EQ(fader->m_fEndAlpha, 0.0f);
  EXPECT_FALSE(fader->m_bIsFadeToBlack);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  // 32 of 128 frames is a quarter, so alpha is 1 - 0.25 = 0.75.
  t.step(32);
  EXPECT_FLOAT_EQ(alpha(), 0.75f);
  t.step(96);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  EXPECT_FALSE(shown());
}

TEST_F(ScreenFaderTest, StandsStillWhilePausedAndWhileHidden) {
  UI_ScreenFader::Show();
  t.step(32);
  t.world.time().setTimeScale(0.0f);
  // More frames than a whole fade needs, so progress made while paused would show.
  t.step(200);
  EXPECT_FLOAT_EQ(alpha(), 0.25f);
  EXPECT_TRUE(shown());
  t.world.time().setTimeScale(1.0f);

  // Hidden by its category: no per-frame work at all.
  UIManager::DisableUICategory(UI_CATEGORY::UI_SYSTEM);
  const float elapsed = fader->m_fTimeTakenInFade;
  t.step(200);
  EXPECT_FLOAT_EQ(fader->m_fTimeTakenInFade, elapsed);
}

TEST_F(ScreenFaderTest, ANewFadeRestartsFromItsStartAlphaAndReplacesTheAction) {
  std::vector<std::string> ran;
  UI_ScreenFader::ShowWithActionOnComplete([&] { ran.push_back("restart"); }, true);
  // 96 frames bring alpha to 0.75. If the elapsed time carried over, the new fade would end after
  // 32 more steps, well inside the 127 below.
  t.step(96);
  UI_ScreenFader::ShowWithActionOnComplete([&] { ran.push_back("cinematic"); }, true);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  t.step(127);
  EXPECT_TRUE(ran.empty());
  t.step();
  EXPECT_EQ(ran, std::vector<std::string>{"cinematic"});
}

TEST_F(ScreenFaderTest, TheCompletionActionMayStartTheNextFade) {
  bool back = false;
  UI_ScreenFader::ShowWithActionOnComplete(
      [&] { UI_ScreenFader::ShowWithActionOnComplete([&] { back = true; }, false); }, true);
  t.step(128);
  // Alpha is 1 both at the end of the first fade and at the start of the second, so it is shown()
  // that proves the second began. Hiding before the action is what lets the new show stand.
  EXPECT_TRUE(shown());
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  t.step(128);
  EXPECT_TRUE(back);
  EXPECT_FALSE(shown());
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
}

TEST_F(ScreenFaderTest, ZeroFadeTimeEndsInTheFirstFrame) {
  // A zero duration has no fraction to work out, so the first step must land on the end alpha and
  // run the action.
  fader->m_fTotalFadeTime = 0.0f;
  bool done = false;
  UI_ScreenFader::ShowWithActionOnComplete([&] { done = true; }, true);
  t.step();
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

// A plain TEST, since the fixture would add a fader. The action runs inside the call, with no
// step, so whatever waits for the fade can go on.
TEST(ScreenFaderMissingTest, WithoutAFaderTheCompletionStillRuns) {
  ui_test::UITestWorld t;
  bool done = false;
  UI_ScreenFader::ShowWithActionOnComplete([&] { done = true; }, true);
  EXPECT_TRUE(done);
  EXPECT_TRUE(testing_support::logHas(t.world, "UI_ScreenFader::ShowWithActionOnComplete:: no screen fader"));
}

}  // namespace
