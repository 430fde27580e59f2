// The home screen and the pause menu driven by the remote on the shipped data.
#include <gtest/gtest.h>

#include "GameSession.hpp"
#include "RunProgram.hpp"
#include "engine/Prefs.hpp"

using namespace e2e;

namespace {

TEST(MenusTest, HomeScreenAndEveryPauseChoiceWorkFromTheRemote) {
  ScratchDir dir("menus");
  SessionOptions options;
  options.prefs = dir.file("prefs.sqlite");
  GameSession game(options);
  app::RunResult r = game.play(scriptText("menus.txt"));
  ASSERT_EQ(r.status, app::RunResult::Status::Finished) << r.message;
  // The cinematic ran from its timeline, through to its end.
  EXPECT_GE(game.findLog("Entered: NewGameConfirmation"), 0);
  bool sawQuote = false, sawText = false;
  for (const std::string& line : game.panelLines()) {
    sawQuote = sawQuote || line.find("Loading LoadingQuote") != std::string::npos;
    sawText = sawText || line.find("Cinematic \"Day 14.") != std::string::npos;
  }
  EXPECT_TRUE(sawQuote);
  EXPECT_TRUE(sawText);
  // The last checkpoint choice restarted the section; both trips home came from the menu.
  EXPECT_GE(game.findLog("Entering State: Level1_100   , Old State : Level1_100"), 0);
  EXPECT_GE(game.findLog("Entering State: Training_100   , Old State : Home_000"), 0);
  EXPECT_EQ(game.state(), "Training_100");
  EXPECT_EQ(game.prefs().getString("tester_VELDRUN_CHECKPOINT_LEVEL"), "Level1_100");
  EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

}  // namespace
