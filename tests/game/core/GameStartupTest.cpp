// The road from program start to home, and the login failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameStateMachine.hpp"
#include "engine/Platform.hpp"
#include "game/levels/FlowTestWorld.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;
using testing_support::kFrame;
using testing_support::logHas;

namespace {

// Follows the game from the Init scene through the login to home, along the successful path, both
// ways a login can fail, and a second start on saved data. The fake platform and the key-value
// store stand in for the outside services, and the tests advance time in small runs to land just
// before or after each timed step. Player data is initialized after a successful login, so a
// missing checkpoint key shows that this point was not reached.
TEST(GameStartupTest, StartsAtInitShowsTheCompanyPageThenLogsInAndGoesHome) {
  flow_test::FlowTestWorld flow;
  flow.world->start("Init");
  // The first move, inside the state machine's initialization: nothing to load.
  EXPECT_EQ(flow.recorder->take(), (std::vector<std::string>{"ENDED ->INIT", "LEVEL INIT"}));
  EXPECT_EQ(flow.state(), "INIT");
  EXPECT_TRUE(logHas(*flow.world, "<color=BLUE> ManagedState::onStateEnter :: </color> Entered: INIT   , Exited : "));

  flow.runSeconds(0.125);  // the page appears after 0.1 s
  EXPECT_TRUE(flow.loadingShown());
  EXPECT_EQ(flow.loading->shownPageID(), "LoadingCompany");
  flow.runSeconds(2.875);  // 3.0 s: still waiting
  EXPECT_EQ(flow.platform->requestCount(), 0);
  EXPECT_FALSE(flow.prefs->hasKey("u1_VELDRUN_CHECKPOINT_LEVEL"));
  flow.runSeconds(0.125);  // 3.125 s: the user was requested at 3.1 s
  EXPECT_EQ(flow.platform->requestCount(), 1);

  flow.runSeconds(1.0);
  EXPECT_TRUE(logHas(*flow.world, "<color=green> System Success </color> Username retrieved"));
  EXPECT_TRUE(flow.prefs->hasKey("u1_VELDRUN_CHECKPOINT_LEVEL"));
  EXPECT_EQ(flow.state(), "Home_000");
  EXPECT_EQ(flow.world->activeSceneName(), "Home");
  EXPECT_EQ(flow.recorder->take(),
            (std::vector<std::string>{"GAMEPLAY_ENDED", "ENDED INIT->Home_000", "SCENE Init->Home", "LEVEL Home",
                                      "STARTED Home_000<-INIT"}));
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::MENU_SELECTION);
  EXPECT_FALSE(flow.loadingShown());
}

// One way for the login to fail: requestFails selects a request that cannot be made over one that
// is answered with an error. Both must end in the same notification and differ in the log line.
struct LoginFailure {
  const char* name;
  bool requestFails;
  const char* logLine;
};

TEST(GameStartupTest, LoginFailureShowsTheNotificationForFiveSecondsThenQuits) {
  const LoginFailure cases[] = {
      {"request cannot be made", true, "GameState_Init::initializeGame:: Failed to request the logged in user."},
      {"answer reports an error", false, "GameState_Init::onRetrievedLoggedInUser:: Failed to retrieve the logged in user."},
  };
  for (const LoginFailure& c : cases) {
    SCOPED_TRACE(c.name);
    flow_test::FlowTestWorld flow;
    if (c.requestFails)
      flow.platform->failRequests(true);
    else
      flow.platform->answerWithError("no user");
    flow.world->start("Init");
    flow.runSeconds(3.25);
    EXPECT_TRUE(logHas(*flow.world, c.logLine)) << flow.log();
    EXPECT_TRUE(flow.notification->object().activeSelf());
    EXPECT_EQ(flow.notificationTitle->text(), "ERROR : LOGIN FAILURE!");
    EXPECT_EQ(flow.notificationMsg->text(), "Failed to retrieve the users login information.");

    // The request goes out at about 3.1 s, so five seconds of notification end shortly after 8.1
    // s. This run stops at 3.25 + 4.75 = 8.0 s, before the quit, and the next one at 8.25 s, after
    // it.
    flow.runSeconds(4.75);
    EXPECT_FALSE(flow.world->quitRequested());
    flow.runSeconds(0.25);
    EXPECT_TRUE(flow.world->quitRequested());
    EXPECT_EQ(flow.state(), "INIT");
    EXPECT_FALSE(flow.prefs->hasKey("u1_VELDRUN_CHECKPOINT_LEVEL"));  // player data never initialized
    EXPECT_FALSE(logHas(*flow.world, "Username retrieved"));
  }
}

TEST(GameStartupTest, SecondStartOnTheSameStoreWritesNothingAndKeepsUsersApart) {
  auto store = std::make_shared<engine::InMemoryKeyValueStore>();
  {
    flow_test::FlowOptions options;
    options.prefs = store;
    flow_test::FlowTestWorld flow(options);
    flow.startToHome();
    PlayerDataManager::SetString(PLAYER_KEYS::_VELDRUN_CHECKPOINT_LEVEL, "Level1_102");
  }
  // Taken once the first world has been destroyed, so anything it wrote while running or closing
  // is already in the number and the difference belongs to the second start.
  const std::size_t writes = store->writeCount();
  {
    flow_test::FlowOptions options;
    options.prefs = store;
    flow_test::FlowTestWorld flow(options);
    flow.startToHome();
    EXPECT_EQ(LevelManager::LastCheckpointLevel(), "Level1_102");
  }
  // The restore writes the checkpoint back through its setter; nothing else is written.
  EXPECT_EQ(store->writeCount(), writes + 1);
  {
    // Another user on the same store must not see the checkpoint saved for the first one. This
    // start comes after the write count is checked, so its own writes cannot disturb that
    // comparison.
    flow_test::FlowOptions options;
    options.prefs = store;
    options.user = "u2";
    flow_test::FlowTestWorld flow(options);
    flow.startToHome();
    EXPECT_EQ(LevelManager::LastCheckpointLevel(), "");
  }
}

}  // namespace
