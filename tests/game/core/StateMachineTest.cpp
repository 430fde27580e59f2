// The generic state machine and the game state machine's announcements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameStateMachine.hpp"
#include "core/ManagedState.hpp"
#include "core/StateMachine.hpp"
#include "engine/World.hpp"
#include "game/levels/FlowTestWorld.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;
using testing_support::logHas;

namespace {

// Tests a generic state machine, which tracks states by name and may have an object behind a name,
// and the game state machine built around announcements and scene loads. For the generic one,
// state objects write their enter and exit calls to this list. The game tests start a whole flow
// world and read its recorder instead; take() hands over the lines so far and empties it, so it is
// called before the step under test to discard the startup lines.
std::vector<std::string> g_calls;

struct RecordingState : ManagedState {
  void onStateEnter(const std::string& a_strOldState) override {
    // The base call writes the "Entered ... Exited" log line that a test looks for, so it must
    // stay.
    ManagedState::onStateEnter(a_strOldState);
    g_calls.push_back("enter " + m_strStateID + " from " + a_strOldState);
  }
  void onStateExit(const std::string& a_strNewState) override {
    g_calls.push_back("exit " + m_strStateID + " to " + a_strNewState);
  }
};

class StateMachineTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing_support::registerAllTypes();
    g_calls.clear();
    machine = &world.createObject("Machine").addComponent<StateMachine>();
    // "main" equals "Main" when case is ignored and is registered last, so lookups can show that
    // the first match wins.
    for (const char* id : {"Main", "Options", "main"}) {
      auto& s = world.createObject(id).addComponent<RecordingState>();
      s.m_strStateID = id;
      machine->m_lstRegisteredManagedStates.emplace_back(&s);
    }
  }
  engine::World world;
  StateMachine* machine = nullptr;
};

TEST_F(StateMachineTest, LooksUpStatesIgnoringCaseAndTakesTheFirstMatch) {
  ASSERT_NE(machine->getRegisteredManagedState("MAIN"), nullptr);
  EXPECT_EQ(machine->getRegisteredManagedState("MAIN")->StateID(), "Main");
  EXPECT_EQ(machine->getRegisteredManagedState("Plain"), nullptr);
}

// "Plain" has no object behind it: moving there only exits Main, and leaving it calls nothing.
// With false as the second argument the names still advance, but Options is not entered.
TEST_F(StateMachineTest, EntersAndExitsStateObjectsAndKeepsPlainNames) {
  EXPECT_TRUE(machine->transition("Main", true));
  EXPECT_TRUE(machine->transition("Plain", true));
  EXPECT_TRUE(machine->transition("Options", false));  // entering is left to the caller
  EXPECT_EQ(machine->CurrentState(), "Options");
  EXPECT_EQ(machine->LastState(), "Plain");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"enter Main from ", "exit Main to Plain"}));
  EXPECT_TRUE(logHas(world, "<color=BLUE> ManagedState::onStateEnter :: </color> Entered: Main   , Exited : "));
}

// A refused transition changes nothing: no hooks run and the last state stays empty. Once allowed,
// the state is exited before it is entered again.
TEST_F(StateMachineTest, SelfTransitionIsRefusedInAnyCaseUnlessAllowed) {
  machine->transition("Main", true);
  g_calls.clear();
  EXPECT_FALSE(machine->transition("mAIN", true));
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(machine->CurrentState(), "Main");
  EXPECT_EQ(machine->LastState(), "");

  machine->m_bAllowTransitionToSelf = true;
  EXPECT_TRUE(machine->transition("Main", true));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"exit Main to Main", "enter Main from Main"}));
}

TEST(GameStateMachineTest, EmptyTargetIsRefusedWithAnError) {
  flow_test::FlowTestWorld flow;
  flow.startToHome();
  flow.recorder->take();
  GameStateMachine::Transition("", "Home", "Home");
  EXPECT_TRUE(logHas(*flow.world, "GameStateMachine::Transition:: ID of game state to transition to is empty."));
  EXPECT_TRUE(flow.recorder->take().empty());
  EXPECT_EQ(flow.state(), "Home_000");
}

// The target lies in the active scene, so the announcements arrive before Transition returns and
// no loading screen appears.
TEST(GameStateMachineTest, SameSceneTransitionAnnouncesEndAndStartWithinTheCallAndLoadsNothing) {
  flow_test::FlowTestWorld flow;
  flow.startToHome();
  LevelManager::GoToLevel("Level1_100");
  // Gives the level's own scene load time to finish, so that the transitions below start from an
  // active Level1.
  flow.runSeconds(0.5);
  ASSERT_EQ(flow.world->activeSceneName(), "Level1");
  flow.recorder->take();

  GameStateMachine::Transition("Level1_101", "Level1", "");
  EXPECT_EQ(flow.recorder->take(),
            (std::vector<std::string>{"ENDED Level1_100->Level1_101", "BEGIN Level1_101", "STARTED Level1_101<-Level1_100"}));
  EXPECT_FALSE(flow.loadingShown());

  // Restarting the current state is a transition to itself.
  GameStateMachine::Transition("Level1_101", "Level1", "Level1");
  // Passing a level name as the third argument adds the LEVEL line between ENDED and BEGIN; the
  // empty one above left it out.
  EXPECT_EQ(flow.recorder->take(), (std::vector<std::string>{"ENDED Level1_101->Level1_101", "LEVEL Level1",
                                                             "BEGIN Level1_101", "STARTED Level1_101<-Level1_101"}));
}

// With a state object registered for Home, the machine calls its onStateEnter and sends no STARTED
// announcement.
TEST(GameStateMachineTest, StateWithAnObjectIsEnteredInsteadOfAnnounced) {
  flow_test::FlowOptions options;
  options.registerHomeState = true;
  flow_test::FlowTestWorld flow(options);
  flow.world->start("Init");
  flow.runSeconds(4.0);
  ASSERT_EQ(flow.state(), "Home_000");
  const auto lines = flow.recorder->take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "LEVEL Home"), 1);
  // rfind with position 0 can match only at the start of the line, so this rejects lines that
  // begin with STARTED.
  for (const auto& line : lines) EXPECT_NE(line.rfind("STARTED", 0), 0u) << line;
  EXPECT_TRUE(logHas(*flow.world, "<color=BLUE> ManagedState::onStateEnter :: </color> Entered: Home_000   , Exited : INIT"));
}

}  // namespace
