// The task engine: lists, hooks, running and retiring sequences, pools.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/scripting/ScriptingTestWorld.hpp"
#include "scripting/SequenceBase.hpp"
#include "scripting/TaskWait.hpp"
#include "engine/Json.hpp"

using namespace ns_Brindle;
using namespace scripting_test;

namespace {

// Names of the probe tasks that have run, in running order, held in a static that probes of
// different sequences share. The tests compare the whole vector, so they rely on it being empty
// when each test begins.
const std::vector<std::string>& runs() { return ProbeTask::runs; }

class TaskManagerTest : public ScriptingTest {};

// ExecuteSequence runs on from task to task while each one finishes at once, so all three probes
// are done before it returns. Retiring is a separate step: until the next frame the finished
// sequence sits both on the ended stack and in the running list, and only then do its tasks go
// back to their pool.
TEST_F(TaskManagerTest, InstantSequenceHasEndedWhenExecuteReturnsAndLeavesAtNextFrame) {
  writeTaskList("Common.json", taskList("COMMON_LIST", {sequence("Burst", {probe("a"), probe("b"), probe("c")})}));
  start();
  TaskManager::ExecuteSequence("Burst");
  EXPECT_EQ(runs(), (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(tasks->endedStack().size(), 1u);
  ASSERT_EQ(tasks->runningSequences().size(), 1u);
  // Both containers hold the same pointer, so code that walks the running list in this frame can
  // still meet a sequence that has already ended.
  EXPECT_EQ(tasks->endedStack()[0], tasks->runningSequences()[0]);
  EXPECT_TRUE(logHas("<color=BLUE>TaskManager::ExecuteSequence:: Executing sequence with ID : 'Burst'</color>"));

  step();
  EXPECT_TRUE(tasks->runningSequences().empty());
  EXPECT_TRUE(tasks->endedStack().empty());
  TaskPool* pool = tasks->taskPoolManager()->findTaskPool("ProbeTask");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->getActiveObjectCount(), 0u);
  // With no probe active the pool holds 10 free objects, although the sequence needed just three.
  EXPECT_EQ(pool->getPooledObjectCount(), 10u);
  SequencePool* sequences = tasks->taskPoolManager()->findSequencePool("SimpleSequence");
  ASSERT_NE(sequences, nullptr);
  EXPECT_EQ(sequences->getActiveObjectCount(), 0u);
  EXPECT_EQ(errorCount(), 0u) << log();
}

// With no task there is nothing whose finish could end the sequence in a later update, so
// ExecuteSequence has to end it itself. The test takes no step for that reason.
TEST_F(TaskManagerTest, EmptySequenceCompletesInsideExecute) {
  writeTaskList("Common.json", taskList("COMMON_LIST", {sequence("Nothing", {})}));
  start();
  TaskManager::ExecuteSequence("Nothing");
  EXPECT_EQ(tasks->endedStack().size(), 1u);
}

// The level's list is searched first and the common list second: "Shared" is in both and gives
// "level", "OnlyCommon" falls through to the common list, and "Nowhere" is in neither and is
// reported. The common list is recognised here with its name in lower case, and "Level1" is found
// although its file is called B_Level1.json.
TEST_F(TaskManagerTest, LevelListWinsOverCommonListAndMissingIdsAreReported) {
  writeTaskList("A_Common.json", taskList("common_list", {sequence("Shared", {probe("common")}),
                                                          sequence("OnlyCommon", {probe("only-common")})}));
  writeTaskList("B_Level1.json", taskList("Level1", {sequence("Shared", {probe("level")})}));
  start();
  levelChanged("Level1");
  EXPECT_TRUE(logHas("<color=BLUE>TaskManager::setTaskList:: Setting task list 'Level1'</color>"));
  TaskManager::ExecuteSequence("Shared");
  TaskManager::ExecuteSequence("OnlyCommon");
  TaskManager::ExecuteSequence("Nowhere");
  TaskManager::ExecuteSequence("");
  EXPECT_EQ(runs(), (std::vector<std::string>{"level", "only-common"}));
  EXPECT_TRUE(logHas("<color=ORANGE>TaskManager::ExecuteSequence::</color> Failed to find a sequence with ID: "
                     "'Nowhere' in task list"));
  // An empty id is announced and then ignored.
  EXPECT_TRUE(logHas("Executing sequence with ID : ''"));
  EXPECT_FALSE(logHas("Failed to find a sequence with ID: ''"));
}

// A missing sequence is logged but does not count as an error, whether there is no list at all or
// a current list without that id. "Here" exists in the Level1 file, yet it fails because the level
// has not been set at that point.
TEST_F(TaskManagerTest, WithoutCommonListMissingSequencesAreOnlyReported) {
  writeTaskList("Level1.json", taskList("Level1", {sequence("Here", {probe("here")})}));
  start();
  EXPECT_EQ(tasks->commonTaskList(), nullptr);
  TaskManager::ExecuteSequence("Here");  // no current list yet
  levelChanged("Level1");
  TaskManager::ExecuteSequence("Elsewhere");
  EXPECT_TRUE(runs().empty());
  EXPECT_EQ(logCount("Failed to find a sequence with ID: 'Here'"), 1u);
  EXPECT_EQ(logCount("Failed to find a sequence with ID: 'Elsewhere'"), 1u);
  EXPECT_EQ(errorCount(), 0u) << log();
}

// A level's list is read when the level is set, so its problems are reported then, once; a file
// whose name only a whole read gives is read at start, with the document's own rules.
TEST_F(TaskManagerTest, LevelListsAreReadWhenTheirLevelIsSet) {
  // Level1 carries an unknown sequence type and Level2 a duplicate key, so the moment at which
  // each error appears shows when each file was read.
  writeTaskList("Common.json", taskList("COMMON_LIST", {sequence("Shared", {probe("common")})}));
  writeTaskList("Level1.json", taskList("Level1", {sequence("Odd", {probe("odd")}, "ParallelSequence"),
                                                    sequence("Here", {probe("here")})}));
  std::string twice = taskList("Level2", {sequence("There", {probe("there")})}).dump();
  // Position 1 is just behind the opening brace, so the wrong name comes before the real one. The
  // last value counts, and the list is still found as "Level2" later on.
  twice.insert(1, R"("m_strName": "Wrong", )");
  writeRaw("Resources/TaskListAssets/Level2.json", twice);
  start();
  ASSERT_NE(tasks->commonTaskList(), nullptr);
  EXPECT_EQ(errorCount(), 1u) << log();
  EXPECT_TRUE(logHas("Level2.json: m_strName: duplicate key (the last value is used)")) << log();
  TaskManager::ExecuteSequence("Shared");

  levelChanged("Level1");
  // The second error arrives only with the level change. The faulty sequence does not take the
  // rest of the list with it, since "Here" still runs.
  EXPECT_EQ(errorCount(), 2u) << log();
  EXPECT_TRUE(logHas("Level1.json: m_lstSequences[0].m_strSequenceType: sequence type 'ParallelSequence'")) << log();
  TaskManager::ExecuteSequence("Here");
  levelChanged("Level2");
  TaskManager::ExecuteSequence("There");
  // Going back to Level1 must not report its problem again, so the error count stays at 2 to the
  // end of the test.
  levelChanged("Level1");
  TaskManager::ExecuteSequence("Here");
  EXPECT_EQ(runs(), (std::vector<std::string>{"common", "here", "there", "here"}));
  EXPECT_EQ(errorCount(), 2u) << log();
}

// A change of list runs the old list's end hook before the new list's start hook. The hooks are
// ordinary sequences whose id is the list name plus "_OnListStart" or "_OnListEnd", and a list may
// leave one out.
TEST_F(TaskManagerTest, ListHooksRunOnLevelChangeButNotForTheSameListInOtherCase) {
  writeTaskList("Common.json", taskList("COMMON_LIST", {sequence("Shared", {probe("common")})}));
  writeTaskList("Level1.json", taskList("Level1", {sequence("Level1_OnListStart", {probe("L1 start")}),
                                                   sequence("Level1_OnListEnd", {probe("L1 end")})}));
  writeTaskList("Level2.json", taskList("Level2", {sequence("Level2_OnListStart", {probe("L2 start")})}));
  start();
  levelChanged("Level1");
  // The name differs only in case, so this is the same list: neither hook runs, and the current
  // list keeps the name from its file.
  levelChanged("LEVEL1");
  EXPECT_EQ(runs(), (std::vector<std::string>{"L1 start"}));
  EXPECT_EQ(tasks->currentTaskList()->m_strName, "Level1");

  levelChanged("Level2");
  EXPECT_EQ(runs(), (std::vector<std::string>{"L1 start", "L1 end", "L2 start"}));

  // A level without a list: the old list's end hook runs, nothing starts, only the common list answers.
  levelChanged("Level2");
  levelChanged("Nowhere");
  EXPECT_TRUE(logHas("<color=ORANGE>TaskManager::setTaskList:: Task list for level type 'Nowhere' does not exist</color>"));
  EXPECT_EQ(tasks->currentTaskList(), nullptr);
  EXPECT_TRUE(logHas("Executing sequence with ID : 'Level2_OnListEnd'"));
  TaskManager::ExecuteSequence("Shared");
  EXPECT_EQ(runs().back(), "common");
}

// The order inside the state's end matters: everything running is stopped first and the end hook
// is started afterwards. In the opposite order the hook would be stopped along with the rest.
TEST_F(TaskManagerTest, LeavingAStateStopsEveryRunThenStartsItsOnEndHook) {
  writeTaskList("Common.json",
                taskList("COMMON_LIST", {sequence("Long", {wait("10"), probe("never")}),
                                         sequence("Level1_100_OnBegin", {wait("10"), probe("never either")}),
                                         sequence("Level1_100_OnEnd", {wait("0.5"), probe("end hook")})}));
  start();
  TaskManager::ExecuteSequence("Long");
  step();
  stateStarted("Level1_100");  // starts in the same frame as the state ends
  stateEnded("Level1_100");
  // The two stopped sequences stay in the running list until the next frame, which makes three
  // with the new end hook. After one step only the hook is left.
  ASSERT_EQ(tasks->runningSequences().size(), 3u);
  step();
  ASSERT_EQ(tasks->runningSequences().size(), 1u);
  EXPECT_EQ(tasks->runningSequences()[0]->getSequenceID(), "Level1_100_OnEnd");
  // The hook waits 0.5 s, which is 32 frames of 1/64 s, and one step has already been taken. The
  // two other probes sit behind waits of 10 s and must not run when their sequences are stopped.
  step(32);
  EXPECT_EQ(runs(), (std::vector<std::string>{"end hook"}));
}

// A state's end hook pairs with its start: the machine's first move (from no state) and a state
// served by its own state object announce no start, so their ends look up nothing.
TEST_F(TaskManagerTest, OnlyAStateThatStartedRunsItsOnEndHook) {
  writeTaskList("Common.json", taskList("COMMON_LIST", {sequence("Long", {wait("10")}),
                                                        sequence("Level1_100_OnEnd", {probe("end hook")})}));
  start();
  TaskManager::ExecuteSequence("Long");
  stateEnded("");
  stateEnded("INIT");
  // Only one sequence was started, but it stays in the running list until a frame passes, so each
  // of the two ends puts an entry for it on the ended stack.
  EXPECT_EQ(tasks->endedStack().size(), 2u);  // still stops what runs
  EXPECT_FALSE(logHas("'_OnEnd'"));
  EXPECT_FALSE(logHas("'INIT_OnEnd'"));

  stateStarted("Level1_100");
  stateEnded("Level1_100");
  // The first end used up the pairing with the start, so a repeated end finds no started state and
  // the hook's probe is recorded just once.
  stateEnded("Level1_100");  // ended once already
  EXPECT_EQ(runs(), (std::vector<std::string>{"end hook"}));
  stateStarted("Level1_101");
  stateEnded("Level1_100");  // not the state that started
  EXPECT_EQ(runs(), (std::vector<std::string>{"end hook"}));
}

// Two runs of the same id are started so that the event has to stop every run, not just the first
// one that matches.
TEST_F(TaskManagerTest, GameplayEndStopsEverything) {
  writeTaskList("Common.json", taskList("COMMON_LIST", {sequence("Long", {wait("10")})}));
  start();
  TaskManager::ExecuteSequence("Long");
  TaskManager::ExecuteSequence("Long");
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_GAMEPLAY_ENDED, EventManager::GetEventHashtable());
  step();
  EXPECT_TRUE(tasks->runningSequences().empty());
}

// Each run gets its own task objects even though both come from one definition. With shared tasks,
// the second start would disturb the first run's wait, and stopping one would affect the other.
TEST_F(TaskManagerTest, TwoRunsOfOneIdHaveTheirOwnTasksAndStopSequenceStopsTheEarlierOnly) {
  writeTaskList("Common.json", taskList("COMMON_LIST", {sequence("Timed", {wait("1"), probe("done")})}));
  start();
  TaskManager::ExecuteSequence("Timed");
  step(32);
  TaskManager::ExecuteSequence("Timed");
  // This is a copy of the list, so the two pointers can still be compared after the manager has
  // removed the first run from its own list.
  const auto running = tasks->runningSequences();
  ASSERT_EQ(running.size(), 2u);
  auto* first = dynamic_cast<SequenceBase*>(running[0]);
  auto* second = dynamic_cast<SequenceBase*>(running[1]);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->tasks()[0], second->tasks()[0]);
  EXPECT_NE(first->tasks()[1], second->tasks()[1]);

  // The id is matched without regard to case, and of two matching runs only the earlier one is
  // stopped.
  TaskManager::StopSequence("TIMED");
  step();
  ASSERT_EQ(tasks->runningSequences().size(), 1u);
  EXPECT_EQ(tasks->runningSequences()[0], second);
  // The later run keeps its own progress: it finishes 1 s after it started.
  step(62);
  // 63 frames have passed since the second run started, one short of a second at 1/64 s. Had it
  // taken over the first run's 32 frames of progress, its probe would have run long ago.
  EXPECT_TRUE(runs().empty());
  step(2);
  EXPECT_EQ(runs(), (std::vector<std::string>{"done"}));
}

// A wait finishes only in an update, never in the call that starts it. Even a wait of zero
// therefore puts the next task one frame later than a sequence without a wait.
TEST_F(TaskManagerTest, WaitsRunOnGameTimeAndAZeroWaitEndsOneUpdateLater) {
  writeTaskList("Common.json", taskList("COMMON_LIST", {sequence("Direct", {probe("direct")}),
                                                        sequence("AfterZero", {wait("0"), probe("after zero")}),
                                                        sequence("Half", {wait("0.5"), probe("half")})}));
  start();
  step();
  TaskManager::ExecuteSequence("Direct");
  TaskManager::ExecuteSequence("AfterZero");
  EXPECT_EQ(runs(), (std::vector<std::string>{"direct"}));
  step();
  EXPECT_EQ(runs(), (std::vector<std::string>{"direct", "after zero"}));
  EXPECT_EQ(ProbeTask::frames[1], ProbeTask::frames[0] + 1);

  TaskManager::ExecuteSequence("Half");
  world->time().setTimeScale(0);
  step(100);
  EXPECT_EQ(runs().size(), 2u);  // paused: waits stand still
  world->time().setTimeScale(1);
  // The 100 paused frames add nothing, so the 0.5 s still needs about 32 frames: after 31 the
  // probe is still due, and after 33 it has run.
  step(31);
  EXPECT_EQ(runs().size(), 2u);
  step(2);
  EXPECT_EQ(runs().back(), "half");
}

// One step is enough for both sequences only because the update pass also reaches entries added
// while it runs. If it worked on a list fixed at the start, "second" would come a frame later.
TEST_F(TaskManagerTest, SequenceStartedDuringTheUpdatePassIsUpdatedInIt) {
  // The first wait ends in the update pass and its sequence starts the second one, whose zero wait
  // gets its first update in the same pass.
  writeTaskList("Common.json",
                taskList("COMMON_LIST", {sequence("First", {wait("0"), task("TaskFunctionCall", {{"ClassName", "TaskManager"},
                                                                                                  {"FunctionName", "ExecuteSequence"},
                                                                                                  {"Parameters", "Second"}})}),
                                         sequence("Second", {wait("0"), probe("second")})}));
  start();
  TaskManager::ExecuteSequence("First");
  step();
  EXPECT_EQ(runs(), (std::vector<std::string>{"second"}));
  EXPECT_EQ(errorCount(), 0u) << log();
}

// A retired task goes back to the pool named by its "TaskType" attribute, and only if it belongs
// there. One probe has no such attribute and the other names the wait pool, so neither is taken
// back.
TEST_F(TaskManagerTest, TasksThatReportNoOrAnotherPoolAreNotRecycled) {
  engine::Json noType = task("ProbeTask", {{"Name", "untyped"}}, false);
  engine::Json otherType = task("ProbeTask", {{"Name", "disguised"}}, false);
  otherType["m_lstTaskAttributes"].push_back({{"m_strKey", "TaskType"}, {"m_strValue", "TaskWait"}});
  writeTaskList("Common.json", taskList("COMMON_LIST", {sequence("Odd", {noType, otherType, wait("0")})}));
  start();
  // Task numbers in the message count from 0, so #1 is the second task, the probe that claims to
  // be a wait.
  EXPECT_TRUE(logHas("the \"TaskType\" attribute 'TaskWait' of task #1 of sequence 'Odd'")) << log();
  TaskManager::ExecuteSequence("Odd");
  step(2);
  EXPECT_EQ(runs(), (std::vector<std::string>{"untyped", "disguised"}));
  TaskPool* probes = tasks->taskPoolManager()->findTaskPool("ProbeTask");
  TaskPool* waits = tasks->taskPoolManager()->findTaskPool("TaskWait");
  ASSERT_TRUE(probes && waits);
  // Both probes stay out of use; the wait pool takes back only its own task.
  EXPECT_EQ(probes->getActiveObjectCount(), 2u);
  EXPECT_EQ(waits->getActiveObjectCount(), 0u);
  EXPECT_EQ(waits->getPooledObjectCount(), 10u);
  for (int i = 0; i < 10; ++i) {
    TaskManager::ExecuteSequence("Odd");
    step(2);
  }
  // Ten more runs would swell the wait pool if it accepted the disguised probe, or drain it if it
  // lost its own task. It stays at 10, while the probes add up to 2 + 10 * 2 = 22 runs.
  EXPECT_EQ(waits->getPooledObjectCount(), 10u);
  EXPECT_EQ(runs().size(), 22u);
}

}  // namespace
