// The scene task kinds, run through real sequences.
#include <gtest/gtest.h>

#include <mutex>

#include "audio/PooledAudioSource.hpp"
#include "audio/SoundManager.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "engine/Animation.hpp"
#include "engine/Audio.hpp"
#include "engine/Json.hpp"
#include "engine/Physics.hpp"
#include "engine/Registration.hpp"
#include "game/scripting/ScriptingTestWorld.hpp"
#include "ui/AbsUISingleton.hpp"
#include "ui/UIManager.hpp"

namespace ns_Brindle {

// A component level scripts call through TaskFunctionCall.
struct CallTarget : engine::Component {
  // Puts the object's name in front, so a test can see which instance was called: 'x,y' on
  // "Target" gives "Target:x+y".
  void Record(std::string a, std::string b) { calls.push_back(object().name() + ":" + a + "+" + b); }
  void Overloaded(std::string) {}
  // Registered under the name "Overloaded" as well, so that one name stands for two methods.
  void Overloaded2(std::string, std::string) {}
  // Gives a method whose parameter is not text, so that an argument such as 'ten' makes the call
  // itself fail.
  void TakesInt(int value) { calls.push_back("int " + std::to_string(value)); }
  static void StaticRecord(std::string a) { calls.push_back("static:" + a); }
  // Static, so that calls to the static method and to any instance land in one list in order.
  // SetUp clears it for every test.
  static inline std::vector<std::string> calls;
};

// A listed panel that records what it is asked to show.
struct ProbePanel : AbsUISingleton {
  void initialize() override {}
  void destroy() override {}
  // Notes the code and then passes it on, so the ordinary showing of the panel still takes place.
  void show(std::string_view code) override {
    shown.emplace_back(code);
    AbsUISingleton::show(code);
  }
  std::vector<std::string> shown;
};

}  // namespace ns_Brindle

using namespace ns_Brindle;
using namespace scripting_test;

namespace {

// Adds CallTarget to the process-wide registry once, however many tests run. Two different
// functions share the name "Overloaded", which is what the overload case of the bad calls needs.
void registerTestTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& r = engine::TypeRegistry::global();
    auto builder = engine::registerType<CallTarget>(r, "ns_Brindle.CallTarget");
    builder.method("Record", &CallTarget::Record)
        .method("Overloaded", &CallTarget::Overloaded)
        .method("Overloaded", &CallTarget::Overloaded2)
        .method("TakesInt", &CallTarget::TakesInt)
        .staticMethod("StaticRecord", &CallTarget::StaticRecord);
  });
}

// Each test hands its task records to startWith(), adds the scene objects they name, calls run()
// and looks at the result. The objects come after startWith() because that call creates the world,
// and before run() because the tasks look them up.
class TaskKindsTest : public ScriptingTest {
protected:
  void SetUp() override {
    ScriptingTest::SetUp();
    registerTestTypes();
    CallTarget::calls.clear();
  }
  // One sequence "Run" of the given tasks, then a probe "after".
  void startWith(std::vector<engine::Json> taskRecords) {
    // The closing probe runs only if every task before it has completed.
    taskRecords.push_back(probe("after"));
    // The file has to be on disk before start() brings up the managers that read it.
    writeTaskList("Common.json", taskList("COMMON_LIST", {sequence("Run", std::move(taskRecords))}));
    start();
  }
  void run() { TaskManager::ExecuteSequence("Run"); }
  // The check for an empty list comes first, since back() must not be called on an empty vector.
  bool finished() { return !ProbeTask::runs.empty() && ProbeTask::runs.back() == "after"; }
};

// "Ghost" is never registered, so the last task finds nothing and still has to let the sequence go
// on.
TEST_F(TaskKindsTest, GameObjectTaskFindsAnInactiveRegisteredObjectAndActivatesIt) {
  startWith({task("TaskGameObject", {{"GameObject_ID", "Crate"}, {"IsActive", "TRUE"}}),
             task("TaskGameObject", {{"GameObject_ID", "Door"}}), task("TaskGameObject", {{"GameObject_ID", "Ghost"}})});
  engine::SceneObject& crate = registered("Crate", false);
  engine::SceneObject& door = registered("Door", true);
  ASSERT_FALSE(crate.activeSelf());
  run();
  EXPECT_TRUE(crate.activeSelf());
  EXPECT_FALSE(door.activeSelf());  // "IsActive" absent: false
  EXPECT_TRUE(finished());
}

// The wait holds the transform task back until the next step, which leaves a gap after run() in
// which the box can be moved. The rotation goes from 90 to 10 and must return to 90, and the scale
// goes from 2 to 7 and must return to 2: the values were read when the sequence started, not at
// the task's turn. The position is given and simply becomes 1,2,3.
TEST_F(TaskKindsTest, SetTransformReadsOmittedValuesWhenTheSequenceStarts) {
  startWith({wait("0"), task("TaskSetTransform", {{"GameObject_ID", "Box"}, {"Position", "1,2,3"}})});
  engine::SceneObject& box = registered("Box");
  box.transform().setPosition({5, 5, 5});
  box.transform().setEulerAngles({0, 90, 0});
  box.transform().setLocalScale({2, 2, 2});
  run();
  // Moved before the task's turn: every omitted value goes back to its start value.
  box.transform().setEulerAngles({0, 10, 0});
  box.transform().setLocalScale({7, 7, 7});
  // One step is enough for the wait of 0 seconds, the transform task and the probe.
  step();
  ASSERT_TRUE(finished());
  const engine::Vec3 p = box.transform().position();
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_FLOAT_EQ(p.z, 3);
  EXPECT_NEAR(box.transform().eulerAngles().y, 90, 1e-3);
  EXPECT_FLOAT_EQ(box.transform().localScale().x, 2);
}

// With no "Position" the task falls back on the world position but writes it as the local one. The
// child starts at local 1 under a parent at 10, so its world position is 11; that 11 becomes the
// local position, and the world position ends at 10 + 11 = 21.
TEST_F(TaskKindsTest, SetTransformLocalWithDefaultsCopiesTheWorldPositionIntoTheLocalOne) {
  startWith({task("TaskSetTransform", {{"GameObject_ID", "Child"}, {"IsLocal", "True"}})});
  engine::SceneObject& parent = world->createObject("Parent");
  parent.transform().setPosition({10, 0, 0});
  engine::SceneObject& child = registered("Child");
  // With false the child does not keep its world placement, so its local values count from the
  // parent.
  child.transform().setParent(&parent.transform(), false);
  child.transform().setLocalPosition({1, 0, 0});
  run();
  EXPECT_FLOAT_EQ(child.transform().localPosition().x, 11);
  EXPECT_FLOAT_EQ(child.transform().position().x, 21);
}

// "Position" is a world position even though the parent changes. The seat is at x = 4 and the
// player is sent to x = 0, so its local x becomes 0 - 4 = -4.
TEST_F(TaskKindsTest, SetTransformReparentsKeepingPlacementAndTakesACharacterOutWhileMoving) {
  startWith({task("TaskSetTransform",
                  {{"GameObject_ID", "Player"}, {"ParentGameObject_ID", "Seat"}, {"Position", "0,1,0"}})});
  engine::SceneObject& seat = registered("Seat");
  seat.transform().setPosition({4, 0, 0});
  engine::SceneObject& player = registered("Player");
  auto& controller = player.addComponent<engine::CharacterController>();
  run();
  EXPECT_EQ(player.parent(), &seat);
  EXPECT_FLOAT_EQ(player.transform().position().y, 1);
  EXPECT_FLOAT_EQ(player.transform().localPosition().x, -4);
  // The controller has to be on again once the move is over.
  EXPECT_TRUE(controller.enabled());
}

// The second object has no animator, so its task has nothing to set and must still complete.
TEST_F(TaskKindsTest, AnimationTaskSetsTheAnimatorBool) {
  startWith({task("TaskAnimation", {{"GameObject_ID", "Shutter"}, {"TriggerBool", "true"}, {"TriggerBoolID", "IsOpen"}}),
             task("TaskAnimation", {{"GameObject_ID", "NoAnimator"}, {"TriggerBool", "true"}, {"TriggerBoolID", "IsOpen"}})});
  auto& animator = registered("Shutter").addComponent<engine::Animator>();
  registered("NoAnimator");
  run();
  EXPECT_TRUE(animator.getBool("IsOpen"));
  EXPECT_TRUE(finished());
}

// Covers a call on an instance, a static call that needs no object, and a call on an object
// without the component. The last one adds no entry to the calls and is the single error counted.
TEST_F(TaskKindsTest, FunctionCallReachesComponentAndStaticMethodsWithTextArguments) {
  startWith({task("TaskFunctionCall",
                  {{"ClassName", "CallTarget"}, {"FunctionName", "Record"}, {"Parameters", "x,y"}, {"GameObject_ID", "Target"}}),
             task("TaskFunctionCall", {{"ClassName", "CallTarget"}, {"FunctionName", "StaticRecord"}, {"Parameters", "s"}}),
             task("TaskFunctionCall",
                  {{"ClassName", "CallTarget"}, {"FunctionName", "Record"}, {"Parameters", "x,y"}, {"GameObject_ID", "Bare"}})});
  registered("Target").addComponent<CallTarget>();
  registered("Bare");
  run();
  EXPECT_EQ(CallTarget::calls, (std::vector<std::string>{"Target:x+y", "static:s"}));
  EXPECT_TRUE(logHas("TaskFunctionCall::onExecute:: Component of type 'CallTarget' is not attached to the gameobject."));
  EXPECT_EQ(errorCount(), 1u) << log();
  EXPECT_TRUE(finished());
}

// Each bad call is one error line naming the task, and the sequence goes on.
TEST_F(TaskKindsTest, BadFunctionCallsAreReportedAndComplete) {
  struct Case {
    Attributes attributes;
    const char* expected;
  };
  // Each case gets one stage further than the one before it: class, method name, overloads,
  // argument count, instance, and last the call itself. For "Overloaded" the one argument would
  // fit one of the two methods, yet the call is refused, because the name alone must settle which
  // method is meant.
  const std::vector<Case> cases = {
      {{{"ClassName", "NoSuchClass"}, {"FunctionName", "Record"}}, "class 'NoSuchClass' does not exist"},
      {{{"ClassName", "CallTarget"}, {"FunctionName", "Missing"}, {"GameObject_ID", "Target"}},
       "no public method 'Missing' in class 'CallTarget'"},
      {{{"ClassName", "CallTarget"}, {"FunctionName", "Overloaded"}, {"Parameters", "a"}, {"GameObject_ID", "Target"}},
       "method 'Overloaded' is overloaded in class 'CallTarget'"},
      {{{"ClassName", "CallTarget"}, {"FunctionName", "Record"}, {"Parameters", "only-one"}, {"GameObject_ID", "Target"}},
       "method 'CallTarget.Record' takes 2 argument(s), 1 given"},
      {{{"ClassName", "CallTarget"}, {"FunctionName", "Record"}, {"Parameters", "a,b"}},
       "method 'CallTarget.Record' needs an instance, and no \"GameObject_ID\" is given"},
      {{{"ClassName", "CallTarget"}, {"FunctionName", "TakesInt"}, {"Parameters", "ten"}, {"GameObject_ID", "Target"}},
       "calling 'CallTarget.TakesInt' failed"},
  };
  std::vector<engine::Json> records;
  // Each task gets its own ID, from "Call0" up, so that every expected message can be tied to the
  // task that caused it.
  for (std::size_t i = 0; i < cases.size(); ++i)
    records.push_back(task("TaskFunctionCall", cases[i].attributes, true, "Call" + std::to_string(i)));
  startWith(std::move(records));
  // The target does carry the component, so none of the errors can come from its absence.
  registered("Target").addComponent<CallTarget>();
  run();
  EXPECT_TRUE(finished());
  EXPECT_TRUE(CallTarget::calls.empty());
  // The total must match as well as each message, so a case that logs two errors fails here.
  EXPECT_EQ(errorCount(), cases.size()) << log();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].expected);
    EXPECT_TRUE(logHas("TaskFunctionCall::onExecute:: task list 'COMMON_LIST', sequence 'Run', task 'Call" +
                       std::to_string(i) + "': " + cases[i].expected))
        << log();
  }
}

// The first task plays through a pooled voice that the sound manager hands out, the second through
// the source already on "Radio". Clip, prefab and sources are wired by hand here, as no scene data
// does it.
TEST_F(TaskKindsTest, AudioTaskPlaysAndStopsPooledVoicesAndUnpooledSources) {
  startWith({task("TaskAudio", {{"AudSrc", "Voice"}, {"AudClip", "Beep"}, {"IsStart", "True"}, {"SrcType", "AUD_SRC_MUSIC"}}),
             task("TaskAudio", {{"AudClip", "Beep"}, {"IsStart", "True"}, {"IsPooled", "False"}, {"GameObjID", "Radio"},
                                {"Volume", "0.5"}, {"IsLoop", "True"}})});
  engine::SceneObject& voice = world->createTemplate("voice");
  voice.addComponent<engine::AudioSource>();
  auto& pooled = voice.addComponent<PooledAudioSource>();
  pooled.m_AudSrc = voice.getComponent<engine::AudioSource>();
  auto& sound = world->createObject("Sound", root).addComponent<SoundManager>();
  AudioData beep;
  // This ID is what "AudClip" in both tasks refers to.
  beep.m_strAudioID = "Beep";
  beep.m_AudClip = std::make_shared<engine::AudioClip>(engine::AudioClip{"Beep", 10.0});
  sound.m_lstAudioData = {beep};
  sound.m_ManagedAudioSrcPrefab = &pooled;
  // Called after the clip list and the voice prefab are set.
  sound.initialize();
  engine::SceneObject& radio = registered("Radio");
  auto& radioSource = radio.addComponent<engine::AudioSource>();
  auto& unpooled = radio.addComponent<UnpooledAudioSource>();
  unpooled.m_AudSrc = &radioSource;

  run();
  PooledAudioSource* playing = sound.getCurrentlyPlayingAudSrc("Voice");
  ASSERT_NE(playing, nullptr) << log();
  EXPECT_EQ(playing->AudSrcType(), AUDIO_SRC_TYPES::AUD_SRC_MUSIC);
  EXPECT_FLOAT_EQ(playing->AudSrc()->volume(), 0.0f);  // no "Volume": silent
  EXPECT_TRUE(radioSource.isPlaying());
  EXPECT_TRUE(radioSource.loop());
  EXPECT_FLOAT_EQ(radioSource.volume(), 0.5f);
  // Shut down while the world still exists; TearDown destroys the world afterwards.
  sound.destroy();
}

// Only the first of the three tasks may have an effect. The other two carry IDs so that their
// errors can be told apart, and they must complete all the same.
TEST_F(TaskKindsTest, UserInterfaceTaskShowsAndHidesByExactPanelName) {
  startWith({task("TaskUserInterface", {{"UI", "TRAINING_TIPS"}, {"Command", "Show"}, {"Code", "TIP_RELOAD"}}),
             task("TaskUserInterface", {{"UI", "training_tips"}, {"Command", "Hide"}}, true, "WrongCase"),
             task("TaskUserInterface", {{"UI", "TRAINING_TIPS"}, {"Command", "Toggle"}}, true, "BadCommand")});
  auto& ui = world->createObject("UI", root).addComponent<UIManager>();
  engine::SceneObject& panelObject = world->createObject("Tips");
  auto& panel = panelObject.addComponent<ProbePanel>();
  panel.m_UIType = UI_TYPE::TRAINING_TIPS;
  // The panel starts hidden, so finding it active at the end proves that "Show" worked and that
  // neither later task hid it.
  panelObject.setActive(false);
  // The panel is listed before the manager is initialized.
  ui.m_lstUISingletonInstances.emplace_back(&panel);
  ui.initialize();
  run();
  EXPECT_EQ(panel.shown, (std::vector<std::string>{"TIP_RELOAD"}));
  EXPECT_TRUE(panelObject.activeSelf());  // the wrong-case hide did nothing
  EXPECT_TRUE(finished());
  EXPECT_TRUE(logHas("task 'WrongCase': \"UI\" 'training_tips' is not a UI_TYPE name"));
  EXPECT_TRUE(logHas("task 'BadCommand': \"Command\" 'Toggle' is neither \"Show\" nor \"Hide\""));
  ui.destroy();
}

}  // namespace
