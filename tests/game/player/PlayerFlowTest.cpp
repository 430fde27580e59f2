// The player inside the real game flow: death fades and restarts the section; the back button
// pauses only while walking.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerTestRig.hpp"
#include "game/levels/FlowTestWorld.hpp"
#include "ui/UI_ScreenFader.hpp"

using namespace ns_Brindle;
using engine::vr::Controller;

namespace {

// Puts the player into real level changes, deals damage or presses the back button, and reads the
// outcome from the game flow, the fader and the recorded events. SetUp() first brings the game to
// its home state and only then subscribes the recorder. goTo() jumps to a level, checks that it
// was reached and empties both records, so later counts cover only what the test does there.
class PlayerFlowTest : public ::testing::Test {
protected:
  void SetUp() override {
    flow.startToHome();
    ASSERT_EQ(flow.state(), "Home_000") << flow.log();
    events.subscribe();
  }
  // Runs before the fixture's members are destroyed, so the recorder unsubscribes while flow is
  // still alive.
  void TearDown() override { events.unsubscribe(); }
  void goTo(const std::string& state) {
    LevelManager::GoToLevel(state);
    // The jump takes some frames, so the state is compared only after a quarter of a second.
    flow.runSeconds(0.25);
    ASSERT_EQ(flow.state(), state) << flow.log();
    flow.recorder->take();
    events.take();
  }
  void pressBack() {
    // Down for one frame and up for the next, so each call is one complete press and a second call
    // starts from a released button.
    testing_support::fakeVrInput(*flow.world).setBack(Controller::HeadsetTouchpad, true);
    flow.step();
    testing_support::fakeVrInput(*flow.world).setBack(Controller::HeadsetTouchpad, false);
    flow.step();
  }
  bool faderShown() { return UI_ScreenFader::s_Instance && UI_ScreenFader::s_Instance->object().activeSelf(); }

  flow_test::FlowTestWorld flow;
  player_testing::EventRecorder events;
};

}  // namespace

TEST_F(PlayerFlowTest, DeathIsAnnouncedOnceFadesAndRestartsTheSection) {
  LevelManager::SetLastCheckpointLevel("Level1_100");
  goTo("Level1_100");
  ASSERT_EQ(PlayerManager::HealthMeter(), 90);
  // 90 - 50 leaves 40, so this blow must neither announce a death nor start the fade.
  PlayerManager::InflictDamage(50, DAMAGE_INFLICTION_TYPE::STRIKE);
  EXPECT_EQ(events.count("ON_PLAYER_KILLED"), 0u);
  EXPECT_FALSE(faderShown());

  PlayerManager::InflictDamage(60, DAMAGE_INFLICTION_TYPE::GUNFIRE);
  EXPECT_EQ(PlayerManager::HealthMeter(), 0);
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_PARALYSED);
  EXPECT_TRUE(faderShown());
  // Half of the 2 s fade: the section must not have restarted yet.
  flow.runSeconds(1.0);
  PlayerManager::InflictDamage(10, DAMAGE_INFLICTION_TYPE::GUNFIRE);  // still dead: no second death
  EXPECT_EQ(flow.state(), "Level1_100");

  // Together 2.25 s since the killing blow, a quarter of a second more than the fade needs.
  flow.runSeconds(1.25);  // the fade takes 2 s, then the section restarts
  EXPECT_EQ(events.count("ON_PLAYER_KILLED"), 1u);
  const auto& flowLines = flow.recorder->lines;
  // One restart shows that the blow during the fade did not start a second one.
  EXPECT_EQ(std::count(flowLines.begin(), flowLines.end(), "RESTARTED Level1_100"), 1) << flow.log();
  EXPECT_EQ(PlayerManager::HealthMeter(), 90);
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);

  // Alive again: the next killing blow is a death of its own.
  PlayerManager::InflictDamage(100, DAMAGE_INFLICTION_TYPE::BLAST);
  // The count runs on from the first death, so 2 means exactly one more.
  EXPECT_EQ(events.count("ON_PLAYER_KILLED"), 2u);
}

TEST_F(PlayerFlowTest, BackButtonPausesWhileWalkingButNotInMenus) {
  ASSERT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::MENU_SELECTION);
  pressBack();
  EXPECT_FALSE(GameManager::IsGamePaused());

  goTo("Level1_100");
  ASSERT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);
  pressBack();
  EXPECT_TRUE(GameManager::IsGamePaused());
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_PAUSED);
  // The state from before the pause has to return by itself; the test does not set it.
  GameManager::PauseGame(false, false);
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);
}
