// Objective groups: building, trigger handling, completion, and nested triggers.
#include <gtest/gtest.h>

#include "core/GameEventTypeConst.hpp"
#include "game/scripting/ScriptingTestWorld.hpp"
#include "objectives/ObjectiveKillEnemy.hpp"
#include "objectives/ObjectiveTrigger.hpp"
#include "objectives/OrderedObjectiveGroup.hpp"
#include "engine/Json.hpp"

using namespace ns_Brindle;
using namespace scripting_test;

namespace {

// Listens to ON_OBJECTIVE_GROUP_COMPLETED like the level manager: records the id and, when told,
// moves on to the next state at once (same scene, so within the same call chain).
struct CompletionListener : engine::Component {
  // One entry per announcement, in order, so comparing the whole vector also catches a group that
  // is announced twice.
  std::vector<std::string> completed;
  std::string nextState;
  void onCompleted(const EventHash& args) {
    completed.emplace_back(args.GetText(GameEventTypeConst::ID_OLD_GAME_STATE));
    if (nextState.empty()) return;
    EventHash& next = EventManager::GetEventHashtable();
    // std::exchange empties nextState before the dispatch, so a completion raised inside that
    // dispatch stops at the check above instead of entering the state again.
    next.AddText(GameEventTypeConst::ID_NEW_GAME_STATE, std::exchange(nextState, {}));
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_GAME_STATE_STARTED, next);
  }
};

// Runs the objective manager against level files written by each test. Tests drive it through
// state changes and trigger ids, then read the outcome from the listener, the current group and
// the pools.
class ObjectiveManagerTest : public ScriptingTest {
protected:
  // Call once per world, before any stateStarted. Both lists are written before start(), and the
  // listener subscribes before the level is entered, so no completion in that level can go
  // unrecorded.
  void startWith(std::vector<engine::Json> groups, std::vector<engine::Json> sequences = {}) {
    writeObjectiveList("Level1.json", objectiveList("Level1", std::move(groups)));
    writeTaskList("Level1.json", taskList("Level1", std::move(sequences)));
    start();
    listener = &world->createObject("Listener", root).addComponent<CompletionListener>();
    EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_OBJECTIVE_GROUP_COMPLETED,
                              EventCallback::Make<&CompletionListener::onCompleted>(listener));
    levelChanged("Level1");
  }
  // Looks the objective up in whichever group is current at the time of the call. Null when there
  // is no group or the index is past its end, so an index used without a check must exist in the
  // current group.
  ObjectiveBase* objectiveAt(std::size_t i) {
    ObjectiveGroupBase* g = ObjectiveManager::CurrentObjectiveGroup();
    return g && i < g->m_lstObjectives.size() ? g->m_lstObjectives[i] : nullptr;
  }
  CompletionListener* listener = nullptr;
};

// Builds a trigger objective; extra is taken by value, so adding the id leaves the caller's
// attributes alone.
engine::Json onTrigger(const std::string& id, const std::string& triggerID, Attributes extra = {}) {
  extra.emplace_back("TriggerID", triggerID);
  return objective("ObjectiveTrigger", id, extra);
}

// Follows one group through its whole life: built on state entry, completed by its only objective,
// announced, then returned to its pool.
TEST_F(ObjectiveManagerTest, GroupOfTheEnteredStateIsBuiltAndCompletionCarriesItsId) {
  startWith({group("Level1_100", "OrderedObjectiveGroup", {onTrigger("Get", "PISTOL", {{"ObjDesc", "Find it"}})})});
  stateStarted("Level1_100");
  ObjectiveGroupBase* current = ObjectiveManager::CurrentObjectiveGroup();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->getObjGroupID(), "Level1_100");
  EXPECT_EQ(objectiveAt(0)->ObjDescription(), "Find it");
  EXPECT_TRUE(objectiveAt(0)->isCompulsory());
  EXPECT_TRUE(logHas("<color=BLUE>ObjectiveManager::setCurrentObjectiveGroup::</color> Setting objective group with ID "
                     "'Level1_100'"));

  // The list says "PISTOL"; ids match without regard to case.
  ObjectiveManager::TriggerObjective("pistol");
  EXPECT_EQ(listener->completed, (std::vector<std::string>{"Level1_100"}));
  EXPECT_EQ(ObjectiveManager::CurrentObjectiveGroup(), nullptr);
  auto* pool = objectives->objectivePoolManager()->findGroupPool("OrderedObjectiveGroup");
  ASSERT_NE(pool, nullptr);
  // Both the group and its objective must be back in their pools, or every finished group would
  // leave objects marked as active.
  EXPECT_EQ(pool->getActiveObjectCount(), 0u);
  EXPECT_EQ(objectives->objectivePoolManager()->findObjectivePool("ObjectiveTrigger")->getActiveObjectCount(), 0u);
  // With no current group a trigger is ignored, so the count stays at one.
  ObjectiveManager::TriggerObjective("pistol");
  EXPECT_EQ(listener->completed.size(), 1u);
}

// An ordered group offers a trigger to its current objective. An optional one is passed after a
// single trigger whether or not it matched, while a compulsory one holds the group until it
// completes.
TEST_F(ObjectiveManagerTest, OrderedGroupGivesAnOptionalObjectiveExactlyOneTrigger) {
  startWith({group("Level1_100", "OrderedObjectiveGroup",
                   {onTrigger("A", "TA", {{"IsCompulsory", "False"}}), onTrigger("B", "TB")}),
             group("Level1_200", "OrderedObjectiveGroup",
                   {onTrigger("A", "TA"), onTrigger("B", "TB", {{"IsCompulsory", "false"}})})});
  stateStarted("Level1_100");
  ObjectiveManager::TriggerObjective("TB");  // checked against optional A only
  EXPECT_FALSE(objectiveAt(1)->isComplete());
  EXPECT_TRUE(listener->completed.empty());
  // The first TB was spent on A, which is now behind, so this one reaches B and finishes the
  // group.
  ObjectiveManager::TriggerObjective("TB");
  EXPECT_EQ(listener->completed, (std::vector<std::string>{"Level1_100"}));

  // [compulsory A, optional B] completes with A; B never sees a trigger.
  stateStarted("Level1_200");
  // Only the optional B is left after A, and optional objectives do not hold a group open.
  ObjectiveManager::TriggerObjective("TA");
  EXPECT_EQ(listener->completed, (std::vector<std::string>{"Level1_100", "Level1_200"}));
}

// An unordered group offers each trigger to its open objectives together, so one id can finish
// several of them, and the group is still announced once.
TEST_F(ObjectiveManagerTest, UnorderedGroupCompletesTwoObjectivesWithOneTrigger) {
  startWith({group("Level1_100", "UnorderedObjectiveGroup", {onTrigger("A", "Same"), onTrigger("B", "Same")})});
  stateStarted("Level1_100");
  ObjectiveManager::TriggerObjective("Other");
  EXPECT_TRUE(listener->completed.empty());
  ObjectiveManager::TriggerObjective("SAME");
  EXPECT_EQ(listener->completed, (std::vector<std::string>{"Level1_100"}));
}

// Completion is checked when a trigger arrives, not when the group is built. With nothing
// compulsory left to wait for, the first trigger ends the group even if its id matches no
// objective.
TEST_F(ObjectiveManagerTest, AllOptionalGroupCompletesAtItsFirstTriggerAndEmptyGroupNever) {
  startWith({group("Level1_100", "UnorderedObjectiveGroup", {onTrigger("A", "TA", {{"IsCompulsory", "False"}})}),
             group("Level1_200", "OrderedObjectiveGroup", {})});
  stateStarted("Level1_100");
  ObjectiveManager::TriggerObjective("Unrelated");
  EXPECT_EQ(listener->completed, (std::vector<std::string>{"Level1_100"}));
  stateStarted("Level1_200");
  // The empty group is built and stays current; the trigger below does not complete it.
  ASSERT_NE(ObjectiveManager::CurrentObjectiveGroup(), nullptr);
  ObjectiveManager::TriggerObjective("Unrelated");
  EXPECT_EQ(listener->completed.size(), 1u);
}

TEST_F(ObjectiveManagerTest, StateWithoutGroupAndLevelChangeReleaseTheGroupSilently) {
  startWith({group("Level1_100", "UnorderedObjectiveGroup", {onTrigger("A", "TA")})});
  stateStarted("Level1_100");
  // No group is listed for this state, so the old one is released without an announcement, and the
  // TA sent below finds nothing to complete.
  stateStarted("Level1_999");
  EXPECT_EQ(ObjectiveManager::CurrentObjectiveGroup(), nullptr);
  ObjectiveManager::TriggerObjective("TA");
  EXPECT_TRUE(listener->completed.empty());

  // The same group can be built again after its release, which gives the level change something to
  // drop.
  stateStarted("Level1_100");
  levelChanged("Nowhere");
  EXPECT_TRUE(logHas("<color=ORANGE>ObjectiveManager::SetObjectiveList:: Objective list for level type 'Nowhere' does "
                     "not exist</color>"));
  EXPECT_EQ(ObjectiveManager::CurrentObjectiveGroup(), nullptr);
  EXPECT_TRUE(listener->completed.empty());
  // An unknown level still has to hand the group back to its pool.
  EXPECT_EQ(objectives->objectivePoolManager()->findGroupPool("UnorderedObjectiveGroup")->getActiveObjectCount(), 0u);
}

// The five objectives are compulsory, so the group waits for the slowest of them. Indexes 0 to 4
// follow the order of the list.
TEST_F(ObjectiveManagerTest, CountsAndTriggerIdMatching) {
  startWith({group("Level1_100", "UnorderedObjectiveGroup",
                   {onTrigger("Three", "Crate", {{"SubObjectiveCount", "3"}}), onTrigger("Absent", "Absent"),
                    onTrigger("Zero", "Zero", {{"SubObjectiveCount", "0"}}),
                    onTrigger("Negative", "Negative", {{"SubObjectiveCount", "-2"}}),
                    objective("ObjectiveKillEnemy", "Kills", {{"SubObjectiveCount", "2"}})})});
  stateStarted("Level1_100");
  // Counts after this run: "Three" has 2 of 3, from "crate" and "CRATE", and "Kills" has 1 of 2.
  // "Other" matches nothing.
  const char* sequence[] = {"crate", "Other", "CRATE", "ENEMY_OBJECTIVE_ID"};
  for (const char* id : sequence) ObjectiveManager::TriggerObjective(id);
  EXPECT_FALSE(objectiveAt(0)->isComplete());
  EXPECT_FALSE(objectiveAt(4)->isComplete());
  ObjectiveManager::TriggerObjective("Crate");
  EXPECT_TRUE(objectiveAt(0)->isComplete());
  // A missing count, a count of 0 and a count of -2 behave alike: one matching trigger completes
  // the objective.
  ObjectiveManager::TriggerObjective("absent");
  ObjectiveManager::TriggerObjective("zero");
  ObjectiveManager::TriggerObjective("negative");
  EXPECT_TRUE(objectiveAt(1)->isComplete());
  EXPECT_TRUE(objectiveAt(2)->isComplete());
  EXPECT_TRUE(objectiveAt(3)->isComplete());
  // A table without a trigger id matches nothing.
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_LEVEL_OBJECTIVE_TRIGGERED, EventManager::GetEventHashtable());
  // "Kills" is one short of its two, so a table without an id that counted as a match would have
  // completed it here.
  EXPECT_FALSE(objectiveAt(4)->isComplete());
  // Second of two kills and the last open objective, so this call also completes the group.
  ObjectiveManager::TriggerObjective("enemy_objective_id");
  EXPECT_EQ(listener->completed, (std::vector<std::string>{"Level1_100"}));
}

TEST_F(ObjectiveManagerTest, CompletionSequenceRunsInsideTheTrigger) {
  startWith({group("Level1_100", "OrderedObjectiveGroup",
                   {onTrigger("A", "TA", {{"SequenceOnComplete", "OnA"}}), onTrigger("B", "TB")})},
            {sequence("OnA", {probe("on A")})});
  stateStarted("Level1_100");
  ObjectiveManager::TriggerObjective("TA");
  // No frame is stepped in between: the sequence has already run when TriggerObjective returns.
  EXPECT_EQ(ProbeTask::runs, (std::vector<std::string>{"on A"}));
  // B runs nothing on completion, and looks nothing up.
  ObjectiveManager::TriggerObjective("TB");
  EXPECT_FALSE(logHas("Executing sequence with ID : ''")) << log();
}

// A task triggers A; A's completion sequence sends a second trigger, which completes the group; the level
// manager's listener then enters the next state at once, whose group comes from the same pool
// object. The outer call must neither announce twice nor hand the old trigger to the new group.
TEST_F(ObjectiveManagerTest, NestedTriggerCompletingTheGroupAnnouncesOnceAndLeavesTheNextGroupAlone) {
  for (const char* kind : {"UnorderedObjectiveGroup", "OrderedObjectiveGroup"}) {
    SCOPED_TRACE(kind);
    // gtest has already called SetUp for the first pass, so each pass tears that world down and
    // builds a fresh one. The SetUp of the last pass is matched by gtest's own TearDown.
    TearDown();
    SetUp();
    startWith({group("Level1_100", kind,
                     {onTrigger("A", "TA", {{"SequenceOnComplete", "OnA"}}), onTrigger("B", "TB", {{"IsCompulsory", "False"}})}),
               // Would complete at once (all optional) or count TA again if the old trigger reached it.
               group("Level1_200", kind,
                     {onTrigger("C", "TA", {{"IsCompulsory", "False"}}), onTrigger("D", "TA", {{"SequenceOnComplete", "OnD"}})})},
              {sequence("Start", {trigger("TA")}), sequence("OnA", {trigger("TB")}), sequence("OnD", {probe("D done")})});
    stateStarted("Level1_100");
    // Kept only to compare addresses later; by then the object holds the next group's data.
    ObjectiveGroupBase* first = ObjectiveManager::CurrentObjectiveGroup();
    listener->nextState = "Level1_200";
    // The calls nest: Start sends TA, A completes and runs OnA, OnA sends TB, the group completes,
    // and the listener enters Level1_200. Only then does the handling of TA resume, with the group
    // object already refilled.
    TaskManager::ExecuteSequence("Start");

    EXPECT_EQ(listener->completed, (std::vector<std::string>{"Level1_100"})) << log();
    ObjectiveGroupBase* next = ObjectiveManager::CurrentObjectiveGroup();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, first);  // the pooled object is reused
    EXPECT_EQ(next->getObjGroupID(), "Level1_200");
    EXPECT_FALSE(next->IsComplete());
    EXPECT_FALSE(objectiveAt(0)->isComplete());
    EXPECT_FALSE(objectiveAt(1)->isComplete());
    // "D done" would appear here if the old TA had been counted for D.
    EXPECT_TRUE(ProbeTask::runs.empty());
    if (auto* ordered = dynamic_cast<OrderedObjectiveGroup*>(next)) {
      // Had the old TA been offered to the new group, the optional C would have used it up and the
      // index would be 1.
      EXPECT_EQ(ordered->m_iCurrentObjectiveIndex, 0);
    }
  }
}

// An objective whose completion sequence sends its own trigger again is not completed twice.
TEST_F(ObjectiveManagerTest, CompletedObjectiveIgnoresANestedRepeatOfItsTrigger) {
  // A has to count as complete before its sequence starts; otherwise the TA sent by OnA would
  // complete A again and the two would call each other without end.
  startWith({group("Level1_100", "OrderedObjectiveGroup",
                   {onTrigger("A", "TA", {{"SequenceOnComplete", "OnA"}}), onTrigger("B", "TB")})},
            {sequence("OnA", {probe("on A"), trigger("TA")})});
  stateStarted("Level1_100");
  ObjectiveManager::TriggerObjective("TA");
  EXPECT_EQ(ProbeTask::runs, (std::vector<std::string>{"on A"}));
  // The group is still waiting for B, so the nested TA neither completed B nor ended the group.
  ObjectiveManager::TriggerObjective("TB");
  EXPECT_EQ(listener->completed, (std::vector<std::string>{"Level1_100"}));
}

}  // namespace
