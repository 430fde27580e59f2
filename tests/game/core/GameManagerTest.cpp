// The gameplay manager: pause, restart, home, the alert music, death and completed games.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameManager.hpp"
#include "game/levels/FlowTestWorld.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;
using testing_support::logCount;
using testing_support::logHas;

namespace {

// Runs the static GameManager calls and the game events against a whole simulated game, then
// checks the recorded event lines, the state, the time scale, the sounds and the saved values.
// SetUp brings the world to home and empties the recorder, and goTo does the same for a chosen
// level. Delayed effects and scene loads show after flow has run for a while; the others are
// checked straight after the call. recorder->take() also empties the list, so its place in a test
// decides which events a comparison covers.
class GameManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    flow.startToHome();
    ASSERT_EQ(flow.state(), "Home_000") << flow.log();
    flow.recorder->take();
  }
  // The 0.25 s lets the scene load finish, and the last take() drops the lines of the move itself.
  // A failed ASSERT leaves this helper but not the calling test, which then runs on in the wrong
  // state.
  void goTo(const std::string& state) {
    LevelManager::GoToLevel(state);
    flow.runSeconds(0.25);
    ASSERT_EQ(flow.state(), state) << flow.log();
    flow.recorder->take();
  }
  float timeScale() { return flow.world->time().timeScale(); }
  bool pausePanelShown() { return flow.pausePanel->object().activeSelf(); }

  flow_test::FlowTestWorld flow;
};

// The event and the paused flag change within the call, while the freeze and the panel wait 0.5 s.
// The two runs bracket that moment: 0.46875 s is just short of it, 0.46875 + 0.0625 = 0.53125 s
// just past it.
TEST_F(GameManagerTest, PauseAnnouncesAtOnceAndFreezesAfterHalfASecond) {
  goTo("Level1_100");
  GameManager::PauseGame(true, false);
  // The first digit is the pause argument and the second the forced argument, so PauseGame(false,
  // true) is recorded as PAUSED 0 1.
  EXPECT_EQ(flow.recorder->take(), std::vector<std::string>{"PAUSED 1 0"});
  EXPECT_TRUE(GameManager::IsGamePaused());
  flow.runSeconds(0.46875);
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(pausePanelShown());
  flow.runSeconds(0.0625);
  flow.step();
  EXPECT_FLOAT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(pausePanelShown());

  GameManager::PauseGame(true, false);  // already paused: nothing at all
  EXPECT_TRUE(flow.recorder->take().empty());

  GameManager::PauseGame(false, false);
  EXPECT_EQ(flow.recorder->take(), std::vector<std::string>{"PAUSED 0 0"});
  flow.step();
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(pausePanelShown());
  GameManager::PauseGame(false, false);
  EXPECT_TRUE(flow.recorder->take().empty());
}

TEST_F(GameManagerTest, ResumeDuringThePauseDelayNeverFreezesTheGame) {
  goTo("Level1_100");
  GameManager::PauseGame(true, false);
  flow.runSeconds(0.25);
  GameManager::PauseGame(false, true);  // forced, as a restart or the end of gameplay does
  flow.runSeconds(1.0);
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(pausePanelShown());
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);

  // Pause, resume, pause within the delay: one freeze, 0.5 s after the last pause.
  GameManager::PauseGame(true, false);
  flow.runSeconds(0.25);
  GameManager::PauseGame(false, false);
  GameManager::PauseGame(true, false);
  // By now 0.25 + 0.375 = 0.625 s have passed since the first pause but 0.375 s since the last, so
  // a delay left over from the first would already have frozen the game. Another 0.25 s takes the
  // last pause past its own delay.
  flow.runSeconds(0.375);
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(pausePanelShown());
  flow.runSeconds(0.25);
  EXPECT_FLOAT_EQ(timeScale(), 0.0f);
  EXPECT_TRUE(pausePanelShown());
  EXPECT_EQ(flow.recorder->take(),
            (std::vector<std::string>{"PAUSED 1 0", "PAUSED 0 1", "PAUSED 1 0", "PAUSED 0 0", "PAUSED 1 0"}));
}

TEST_F(GameManagerTest, ResumeKeepsAPlayerStateThatChangedWhilePaused) {
  goTo("Level1_100");
  GameManager::PauseGame(true, false);
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_PAUSED);
  flow.runSeconds(0.25);
  flow.completeCurrentGroup();  // the next sub-level starts while paused
  ASSERT_EQ(flow.state(), "Level1_101");
  GameManager::PauseGame(false, false);
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);
}

TEST_F(GameManagerTest, RestartGoesToTheCheckpointInTheFirstLevelAndToTheSubLevelElsewhere) {
  goTo("Level1_101");
  GameManager::RestartLevel();  // no checkpoint yet: a new game
  flow.runSeconds(0.25);
  EXPECT_EQ(flow.state(), "Cinematic1_000");
  const auto lines = flow.recorder->take();
  // std::find compares whole lines, so this matches a restart recorded with no level name, unlike
  // the Training_100 entry below.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "RESTARTED "), lines.end());

  goTo("Training_100");
  GameManager::RestartLevel();
  flow.runSeconds(0.25);
  EXPECT_EQ(flow.state(), "Training_100");
  const auto again = flow.recorder->take();
  EXPECT_NE(std::find(again.begin(), again.end(), "RESTARTED Training_100"), again.end());

  LevelManager::SetLastCheckpointLevel("Level1_102");
  // Moving straight to Level1_103 leaves the checkpoint alone, so the restart target differs from
  // both the current sub-level and the start of a new game.
  goTo("Level1_103");
  GameManager::RestartLevel();
  flow.runSeconds(0.25);
  EXPECT_EQ(flow.state(), "Level1_102");
}

TEST_F(GameManagerTest, GoingHomeFromAnyStateEndsGameplayAndNeverBeginsIt) {
  goTo("Level1_100");
  GameManager::PauseGame(true, false);
  flow.recorder->take();
  // The 0.5 s pause delay is still running here, so going home has to drop the pending freeze as
  // well as the paused flag, or the time scale could still fall to 0 later.
  GameManager::GoToHome();
  flow.runSeconds(0.5);
  EXPECT_EQ(flow.state(), "Home_000");
  EXPECT_FALSE(GameManager::IsGamePaused());
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
  const auto lines = flow.recorder->take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "GAMEPLAY_ENDED"), 1);
  // With position 0, rfind can match at index 0 alone, which makes this a prefix test: "BEGIN
  // Training_100" gives 0 and fails, a line without the prefix gives npos and passes.
  for (const auto& line : lines) EXPECT_NE(line.rfind("BEGIN", 0), 0u) << line;
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::MENU_SELECTION);
}

TEST_F(GameManagerTest, AlertCountSwitchesBetweenAlertAndLevelAmbient) {
  goTo("Level1_100");
  ASSERT_EQ(flow.ambientClip(), "AmbientAudio");
  struct Step {
    int from, to;
    const char* clip;
  };
  const Step steps[] = {{0, 2, "AudClip_AlertAmbient"}, {2, 3, "AudClip_AlertAmbient"}, {3, 0, "AmbientAudio"}};
  for (const Step& s : steps) {
    EventHash& args = EventManager::GetEventHashtable();
    args.AddInt(GameEventTypeConst::ID_OLD_ENEMY_ALERT_COUNT, s.from);
    args.AddInt(GameEventTypeConst::ID_NEW_ENEMY_ALERT_COUNT, s.to);
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_ENEMY_ALERT_COUNT_CHANGED, args);
    EXPECT_EQ(flow.ambientClip(), s.clip) << s.from << "->" << s.to;
  }

  // A sub-level without ambient sound: calming down plays the empty clip, which cannot play.
  LevelManager::GoToLevel("Level1_103");
  flow.runSeconds(0.25);
  EXPECT_EQ(GameManager::CurrentLvlAmbientAudio(), "");
  for (const Step& s : {Step{0, 1, "AudClip_AlertAmbient"}, Step{1, 0, ""}}) {
    EventHash& args = EventManager::GetEventHashtable();
    args.AddInt(GameEventTypeConst::ID_OLD_ENEMY_ALERT_COUNT, s.from);
    args.AddInt(GameEventTypeConst::ID_NEW_ENEMY_ALERT_COUNT, s.to);
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_ENEMY_ALERT_COUNT_CHANGED, args);
    EXPECT_EQ(flow.ambientClip(), s.clip);
  }
  EXPECT_TRUE(logHas(*flow.world, "SoundManager::PlayAudio:: Cannot Play Audio Data with id : ''")) << flow.log();
}

TEST_F(GameManagerTest, DeathFadesThenRestartsAndACompletionDuringTheFadeRecordsNoCheckpoint) {
  LevelManager::SetLastCheckpointLevel("Level1_100");
  goTo("Level1_101");
  PlayerManager::InflictDamage(500, DAMAGE_INFLICTION_TYPE::DEFAULT);
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_PARALYSED);
  EXPECT_TRUE(GameManager::IsDeathRestartPending());

  // In the pause test this same call moves the game from Level1_100 to Level1_101. Here the
  // pending death restart blocks both the move and the new checkpoint, so the restart still goes
  // to Level1_100.
  flow.completeCurrentGroup();  // the group completes while the screen fades
  EXPECT_EQ(flow.state(), "Level1_101");
  EXPECT_EQ(LevelManager::LastCheckpointLevel(), "Level1_100");
  EXPECT_EQ(flow.prefString("u1_VELDRUN_LEVEL1_102"), "");
  EXPECT_TRUE(logHas(*flow.world, "The player was killed; the completion of 'Level1_101' is ignored"));

  flow.runSeconds(2.25);  // the fade takes 2 s
  EXPECT_EQ(flow.state(), "Level1_100");
  EXPECT_FALSE(GameManager::IsDeathRestartPending());
  EXPECT_EQ(PlayerManager::HealthMeter(), 90);
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);
}

TEST_F(GameManagerTest, CompletedGamesAreCounted) {
  for (int i = 0; i < 2; ++i) {
    EventHash& args = EventManager::GetEventHashtable();
    args.AddText(GameEventTypeConst::ID_GAME_STATE_ID, "Credits_000");
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_GAME_COMPLETED, args);
  }
  EXPECT_EQ(PlayerDataManager::GetInt(PLAYER_KEYS::_VELDRUN_GAMES_COMPLETED), 2);
  EXPECT_EQ(flow.prefs->getInt("u1_VELDRUN_GAMES_COMPLETED"), 2);
}

TEST_F(GameManagerTest, ScenesLoadBehindTheLoadingPageOneAtATime) {
  LevelManager::GoToLevel("Level1_100");
  EXPECT_TRUE(flow.loadingShown());
  EXPECT_EQ(flow.loading->shownPageID(), "LoadingGame");
  EXPECT_TRUE(flow.game->isLoadInFlight());
  LevelManager::GoToLevel("Training_100");  // asked while the first load runs: it follows
  flow.runSeconds(0.5);
  EXPECT_EQ(flow.state(), "Training_100");
  EXPECT_EQ(flow.world->activeSceneName(), "Training");
  EXPECT_FALSE(flow.loadingShown());
  const auto lines = flow.recorder->take();
  // Both state changes are recorded before either scene arrives. The Level1 scene still loads to
  // its end, but Level1_100 gets no BEGIN or STARTED line because Training_100 is already the
  // current state.
  EXPECT_EQ(lines, (std::vector<std::string>{"ENDED Home_000->Level1_100", "ENDED Level1_100->Training_100",
                                             "SCENE Home->Level1", "LEVEL Level1", "SCENE Level1->Training",
                                             "LEVEL Training", "BEGIN Training_100",
                                             "STARTED Training_100<-Level1_100"}));
}

TEST_F(GameManagerTest, ALevelWhoseSceneDoesNotExistLogsAndHidesTheLoadingPage) {
  // Entry 2 is the one used for Training_100, so this test depends on the order of the level list.
  flow.levels->m_lstLevelData[2].m_strSceneName = "NoSuchScene";
  LevelManager::GoToLevel("Training_100");
  EXPECT_FALSE(flow.loadingShown());
  EXPECT_TRUE(logHas(*flow.world, "GameManager::LoadScene:: No scene with name 'NoSuchScene' exists"));
  // A request made during a load waits for that load, so the failed one must clear the in-flight
  // flag, or the goTo below would not get its scene.
  EXPECT_FALSE(flow.game->isLoadInFlight());
  goTo("Level1_100");  // later loads still run
}

TEST_F(GameManagerTest, ClickSoundAndOutlineColours) {
  GameManager::PlayClickSound();
  PooledAudioSource* v = flow.sound->getCurrentlyPlayingAudSrc("AudSrcClick");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->AudSrc()->clip()->name, "CursorClick");
  EXPECT_FALSE(v->AudSrc()->loop());
  EXPECT_EQ(GameManager::ColOutlineHighlighterSelected(), (engine::Color{0.2f, 1.0f, 0.2f, 1.0f}));
}

}  // namespace
