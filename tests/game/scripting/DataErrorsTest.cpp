// Bad level data: each problem is one error line naming the file or record, and the rest runs.
#include <gtest/gtest.h>

#include <functional>

#include "game/scripting/ScriptingTestWorld.hpp"
#include "engine/Json.hpp"

using namespace ns_Brindle;
using namespace scripting_test;

namespace {

// One kind of bad data. The functions take the base fixture because the derived one is declared
// further down, and they cast to it when they need its members.
struct Row {
  const char* name;
  std::function<void(ScriptingTest&)> write;  // the data files
  std::string fragment;                       // in the one error line
  std::function<void(ScriptingTest&)> play;   // runs after start; checks that the rest works
};

// The using-declarations make these fixture members public, so that the free functions and the
// lambdas of the table can call them.
class DataErrorsTest : public ScriptingTest {
public:
  using ScriptingTest::errorCount;
  using ScriptingTest::objectives;
  using ScriptingTest::registered;
  using ScriptingTest::log;
  using ScriptingTest::logHas;
  using ScriptingTest::stateStarted;
  using ScriptingTest::levelChanged;
  using ScriptingTest::step;
  using ScriptingTest::writeObjectiveList;
  using ScriptingTest::writeRaw;
  using ScriptingTest::writeTaskList;
  // The files must be written before start() for it to find them. A row without a play function
  // checks the error line alone.
  void runRow(const Row& row) {
    row.write(*this);
    start();
    if (row.play) row.play(*this);
  }
};

const std::vector<std::string>& runs() { return ProbeTask::runs; }

// Works on a copy and returns it. It can replace a field, such as a count, or add one that the
// type does not have.
engine::Json withField(engine::Json j, const char* key, engine::Json value) {
  j[key] = std::move(value);
  return j;
}

void runsGood(ScriptingTest&) {
  TaskManager::ExecuteSequence("Good");
  // The exact list matters: a dropped task, a task that should have been left out or a run left
  // over from an earlier row would all make it differ.
  EXPECT_EQ(runs(), (std::vector<std::string>{"one", "two"}));
}

// The file name and the list name are fixed here, and the expected error lines in the table quote
// them. The cast holds because runRow() passes a DataErrorsTest.
void commonList(ScriptingTest& t, std::vector<engine::Json> sequences) {
  static_cast<DataErrorsTest&>(t).writeTaskList("Common.json", taskList("COMMON_LIST", std::move(sequences)));
}

engine::Json good() { return sequence("Good", {probe("one"), probe("two")}); }

void objectives(ScriptingTest& t, std::vector<engine::Json> groups) {
  static_cast<DataErrorsTest&>(t).writeObjectiveList("Level1.json", objectiveList("Level1", std::move(groups)));
}

// The group has a single objective waiting for "T", so one trigger completes it. groupWorks()
// relies on that.
engine::Json goodGroup(const std::string& id) {
  return group(id, "UnorderedObjectiveGroup", {objective("ObjectiveTrigger", "O1", {{"TriggerID", "T"}})});
}

// The group of the state is built and completes on "T".
void groupWorks(ScriptingTest& t, const std::string& state, std::size_t objectiveCount) {
  auto& d = static_cast<DataErrorsTest&>(t);
  // The level comes first, then the state. The state's name is the id of the group that should
  // become current.
  d.levelChanged("Level1");
  d.stateStarted(state);
  ObjectiveGroupBase* g = ObjectiveManager::CurrentObjectiveGroup();
  // A failed assertion leaves this helper only, which keeps the null pointer from being used below
  // while the caller carries on.
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->m_lstObjectives.size(), objectiveCount);
  // If an objective that should have been left out were still in the group, this one trigger would
  // not complete it.
  ObjectiveManager::TriggerObjective("T");
  EXPECT_EQ(ObjectiveManager::CurrentObjectiveGroup(), nullptr);
}

// The table is built on the first call and kept. Each row must cause exactly one error line in
// all, including what its play function logs, and the fragment need only be a part of that line.
const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"task count beyond its list",
       [](ScriptingTest& t) { commonList(t, {withField(good(), "m_iTaskCount", 5)}); },
       "Common.json: m_lstSequences[0].m_iTaskCount: count 5 is beyond the 2 tasks of the list; 2 are used", runsGood},
      {"negative sequence count",
       [](ScriptingTest& t) {
         // The field belongs to the list and not to a sequence, so the file is written directly
         // instead of through commonList().
         static_cast<DataErrorsTest&>(t).writeTaskList("Common.json",
                                                       withField(taskList("COMMON_LIST", {good()}), "m_iSequenceCount", -1));
       },
       "Common.json: m_iSequenceCount: negative count -1; no sequences are used",
       [](ScriptingTest&) {
         // A negative count gives an empty list, so even the well-formed sequence must not run.
         TaskManager::ExecuteSequence("Good");
         EXPECT_TRUE(runs().empty());
       }},
      {"attribute count beyond its list",
       [](ScriptingTest& t) {
         engine::Json seq = good();
         // The count claims 9 attributes where the probe has 2. The 2 must still be read, or the
         // task would not report its name "one".
         seq["m_lstTasks"][0]["m_iAttributeCount"] = 9;
         commonList(t, {seq});
       },
       "m_lstSequences[0].m_lstTasks[0].m_iAttributeCount: count 9 is beyond the 2 attributes of the list", runsGood},
      {"unknown task type",
       [](ScriptingTest& t) {
         // The bad task stands between two good ones, so the run shows that leaving it out neither
         // stops the sequence nor upsets the task after it.
         commonList(t, {sequence("Good", {probe("one"), task("TaskNope", {}, true, "Bad"), probe("two")})});
       },
       "m_lstSequences[0].m_lstTasks[1].m_strTaskType: task type 'TaskNope' of task 'Bad' of sequence 'Good' of task "
       "list 'COMMON_LIST' names no task class; the task is left out",
       runsGood},
      {"type name of a class that is no task",
       [](ScriptingTest& t) { commonList(t, {sequence("Good", {probe("one"), task("TaskManager"), probe("two")})}); },
       "task type 'TaskManager' of task #1 of sequence 'Good'", runsGood},
      {"unknown sequence type",
       [](ScriptingTest& t) { commonList(t, {sequence("Odd", {probe("odd")}, "ParallelSequence"), good()}); },
       "m_lstSequences[0].m_strSequenceType: sequence type 'ParallelSequence' of sequence 'Odd' of task list "
       "'COMMON_LIST' names no sequence class; the sequence is left out",
       [](ScriptingTest& t) {
         // A sequence that was left out cannot be found by its id. This message must not count as
         // an error, since the row still allows just the one from loading.
         TaskManager::ExecuteSequence("Odd");
         EXPECT_TRUE(static_cast<DataErrorsTest&>(t).logHas("Failed to find a sequence with ID: 'Odd'"));
         runsGood(t);
       }},
      {"duplicate sequence id",
       [](ScriptingTest& t) { commonList(t, {good(), sequence("Good", {probe("second")})}); },
       "m_lstSequences[1].m_strSequenceID: duplicate sequence id 'Good' in task list 'COMMON_LIST'; the first one is kept",
       runsGood},
      {"duplicate attribute key",
       [](ScriptingTest& t) {
         // If the second value won, the first run would read "shadow". The task has no id, so the
         // message names it by position, as '#0'.
         engine::Json p = probe("one");
         p["m_lstTaskAttributes"].push_back({{"m_strKey", "Name"}, {"m_strValue", "shadow"}});
         commonList(t, {sequence("Good", {p, probe("two")})});
       },
       "task list 'COMMON_LIST', sequence 'Good', task '#0': duplicate parameter key 'Name'; the first value is kept",
       runsGood},
      {"task reporting the pool of another class",
       [](ScriptingTest& t) {
         // The task's type is ProbeTask while its attribute says TaskWait. It must still run as a
         // probe, and the mismatch costs it only the recycling.
         engine::Json p = task("ProbeTask", {{"Name", "one"}}, false);
         p["m_lstTaskAttributes"].push_back({{"m_strKey", "TaskType"}, {"m_strValue", "TaskWait"}});
         commonList(t, {sequence("Good", {p, probe("two")})});
       },
       "the \"TaskType\" attribute 'TaskWait' of task #0 of sequence 'Good' of task list 'COMMON_LIST' differs from its "
       "type 'ProbeTask'; the task is not recycled",
       runsGood},
      {"unknown field",
       [](ScriptingTest& t) { commonList(t, {withField(good(), "m_strColour", "red")}); },
       "Common.json: m_lstSequences[0].m_strColour: unknown field of ScriptableSequence", runsGood},
      {"count of the wrong kind",
       [](ScriptingTest& t) { commonList(t, {withField(good(), "m_iTaskCount", "two")}); },
       "m_lstSequences[0].m_iTaskCount: expected an integer, found a string", runsGood},
      {"file that is not JSON",
       [](ScriptingTest& t) {
         // The text breaks off after the colon and cannot be parsed. It sits in a file of its own,
         // which shows that the other files still load. The fragment holds just the file name, so
         // the wording of the parser is not tied down.
         static_cast<DataErrorsTest&>(t).writeRaw("Resources/TaskListAssets/Broken.json", "{\"m_strName\": ");
         commonList(t, {good()});
       },
       "Broken.json", runsGood},
      {"asset that is not a list",
       [](ScriptingTest& t) {
         // This is valid JSON, so it passes the parser and fails at the check for an object at the
         // root.
         static_cast<DataErrorsTest&>(t).writeRaw("Resources/TaskListAssets/Array.json", "[1, 2]");
         commonList(t, {good()});
       },
       "Array.json: (root): expected a task list object, found an array", runsGood},
      {"two lists with one name",
       [](ScriptingTest& t) {
         commonList(t, {good()});
         // Both files carry the same list name and the same sequence id. If the second list won,
         // the run would give "shadow" instead of "one" and "two".
         static_cast<DataErrorsTest&>(t).writeTaskList("Common2.json",
                                                       taskList("COMMON_LIST", {sequence("Good", {probe("shadow")})}));
       },
       "TaskManager::initialize:: task list name 'COMMON_LIST' of ", runsGood},
      {"bad vector",
       [](ScriptingTest& t) {
         // The middle number is not one, so the whole vector falls back to the default and the
         // task stays in the sequence.
         commonList(t, {sequence("Good", {probe("one"),
                                          task("TaskSetTransform", {{"GameObject_ID", "Box"}, {"Position", "1,x,3"}},
                                               true, "Move"),
                                          probe("two")})});
       },
       "TaskSetTransform::onInitialize:: task list 'COMMON_LIST', sequence 'Good', task 'Move': the value of "
       "'Position', '1,x,3', is not a vector of three numbers; the default is used",
       [](ScriptingTest& t) {
         // The move task looks for "Box", so the object is registered before the sequence runs.
         static_cast<DataErrorsTest&>(t).registered("Box");
         runsGood(t);
       }},
      {"enumeration name that names nothing",
       [](ScriptingTest& t) {
         // An unknown name falls back to AUD_SRC_SFX. The task is kept, and "two" after it must
         // still run.
         commonList(t, {sequence("Good", {probe("one"),
                                          task("TaskAudio", {{"SrcType", "AUD_SRC_LOUD"}, {"IsPooled", "False"}}, true, "Sfx"),
                                          probe("two")})});
       },
       "TaskAudio::onInitialize:: task list 'COMMON_LIST', sequence 'Good', task 'Sfx': \"SrcType\" 'AUD_SRC_LOUD' is "
       "not an AUDIO_SRC_TYPES name; AUD_SRC_SFX is used",
       runsGood},

      {"unknown group type",
       [](ScriptingTest& t) {
         // The bad group comes first, so the good one shows that reading goes on past it.
         objectives(t, {group("Level1_100", "RandomObjectiveGroup", {}), goodGroup("Level1_200")});
       },
       "ObjectiveListAssets/Level1.json: m_lstObjectiveGroup[0].m_strType: group type 'RandomObjectiveGroup' of group "
       "'Level1_100' of objective list 'Level1' names no objective group class; the group is left out",
       [](ScriptingTest& t) {
         auto& d = static_cast<DataErrorsTest&>(t);
         d.levelChanged("Level1");
         d.stateStarted("Level1_100");
         // Entering the state of the group that was left out makes no group current. The check of
         // "Level1_200" then shows that the level itself still works.
         EXPECT_EQ(ObjectiveManager::CurrentObjectiveGroup(), nullptr);
         groupWorks(t, "Level1_200", 1);
       }},
      {"unknown objective type",
       [](ScriptingTest& t) {
         engine::Json g = goodGroup("Level1_100");
         // The unknown objective is appended to a good one, so the group must end up with 1
         // objective and complete on "T" alone.
         g["m_lstScriptibeObjective"].push_back(objective("ObjectiveWish", "Wish"));
         objectives(t, {g});
       },
       "m_lstObjectiveGroup[0].m_lstScriptibeObjective[1].m_strType: objective type 'ObjectiveWish' of objective 'Wish' "
       "of group 'Level1_100' of objective list 'Level1' names no objective class; the objective is left out",
       [](ScriptingTest& t) { groupWorks(t, "Level1_100", 1); }},
      {"objective count beyond its list",
       [](ScriptingTest& t) { objectives(t, {withField(goodGroup("Level1_100"), "m_iObjectiveCount", 4)}); },
       "m_lstObjectiveGroup[0].m_iObjectiveCount: count 4 is beyond the 1 objectives of the list; 1 are used",
       [](ScriptingTest& t) { groupWorks(t, "Level1_100", 1); }},
      {"duplicate group id",
       [](ScriptingTest& t) {
         // The second group is empty. If it replaced the first, the group would have 0 objectives
         // and the expected size of 1 would fail.
         objectives(t, {goodGroup("Level1_100"), group("Level1_100", "OrderedObjectiveGroup", {})});
       },
       "m_lstObjectiveGroup[1].m_strID: duplicate group id 'Level1_100' in objective list 'Level1'; the first one is kept",
       [](ScriptingTest& t) { groupWorks(t, "Level1_100", 1); }},
      {"objective reporting the pool of another class",
       [](ScriptingTest& t) {
         engine::Json g = goodGroup("Level1_100");
         // Index 0 must be the "Type" attribute, which the expected message quotes with this
         // value.
         g["m_lstScriptibeObjective"][0]["m_lstAttributes"][0]["m_strValue"] = "ObjectiveKillEnemy";
         objectives(t, {g});
       },
       "the \"Type\" attribute 'ObjectiveKillEnemy' of objective 'O1' of group 'Level1_100' of objective list 'Level1' "
       "differs from its type 'ObjectiveTrigger'; the objective is not recycled",
       [](ScriptingTest& t) {
         groupWorks(t, "Level1_100", 1);
         // Not recycled into the pool of the class it named.
         auto* pools = static_cast<DataErrorsTest&>(t).objectives->objectivePoolManager();
         // The group is complete by now, so a recycled objective would already have been handed
         // back. No pool may exist under the wrong name, and the objective's own pool still counts
         // it as active because it never returned.
         EXPECT_EQ(pools->findObjectivePool("ObjectiveKillEnemy"), nullptr);
         EXPECT_EQ(pools->findObjectivePool("ObjectiveTrigger")->getActiveObjectCount(), 1u);
       }},
      {"two objective lists with one name",
       [](ScriptingTest& t) {
         objectives(t, {goodGroup("Level1_100")});
         // The second list has no groups. If it won, the state would find no group.
         static_cast<DataErrorsTest&>(t).writeObjectiveList("Level1b.json", objectiveList("Level1", {}));
       },
       "ObjectiveManager::initialize:: objective list name 'Level1' of ",
       [](ScriptingTest& t) { groupWorks(t, "Level1_100", 1); }},
  };
  return table;
}

TEST_F(DataErrorsTest, EachProblemIsOneErrorLineAndTheRestRuns) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    // The framework has already called SetUp() once and calls TearDown() after the last row.
    // Tearing down first in each pass keeps the calls paired and gives each row a fresh world and
    // log.
    TearDown();
    SetUp();
    runRow(row);
    // This is checked after the play function, so an error logged while the good data runs fails
    // the row too. The whole log is printed on failure.
    EXPECT_EQ(errorCount(), 1u) << log();
    EXPECT_TRUE(logHas(row.fragment)) << log();
  }
}

}  // namespace
