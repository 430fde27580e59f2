// Animator state machines, animation events, timelines, simple animations and their data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PresentationTestData.hpp"
#include "engine/Animation.hpp"
#include "engine/Audio.hpp"
#include "engine/Log.hpp"
#include "engine/Particles.hpp"
#include "engine/Registration.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using presentation_test::loadScene;
using presentation_test::TempDataDir;
using testing_support::kFrame;

namespace {

// Handles animation events and bound calls, and records them.
struct PresMarker : Component {
  // Filled only through mark(), which the tests reach by its registered name from timeline
  // callbacks. Animation events go to the separate list below.
  std::vector<std::string> marks;
  std::vector<std::string> events;
  std::vector<std::uint64_t> eventFrames;
  // Set to false, the component still receives events but records nothing and returns false, which
  // makes the animator treat them as unhandled.
  bool handles = true;
  void mark(std::string text) { marks.push_back(text); }
  bool onAnimationEvent(const AnimationEvent& e) override {
    if (!handles) return false;
    std::string s = e.name;
    // The integer argument becomes part of the recorded text, so ev("onStrikeAttack", 1) is stored
    // as "onStrikeAttack:1" and an event without one as its bare name. Expected lists must use the
    // same form.
    if (e.intArg) s += ":" + std::to_string(*e.intArg);
    events.push_back(s);
    eventFrames.push_back(world().time().frameCount());
    return true;
  }
};

// The registry is global and outlives a single test, while SetUp calls this before each one, so
// the lookup keeps PresMarker from being registered twice. Registering "mark" by name is what lets
// scene JSON and findMethod() reach it.
void registerTestTypes() {
  presentation_test::registerTypes();
  if (!TypeRegistry::global().find<PresMarker>())
    registerType<PresMarker>(TypeRegistry::global(), "test.PresMarker").method("mark", &PresMarker::mark);
}

AnimationEvent ev(std::string name, std::optional<int> i = std::nullopt) {
  AnimationEvent e;
  e.name = std::move(name);
  e.intArg = i;
  return e;
}

// Event times are seconds from the start of the clip. The pairs are passed on in the order given,
// which matters because events with equal times fire in list order.
AnimationStateDef state(std::string name, float length, bool loop,
                        std::vector<std::pair<float, AnimationEvent>> events = {}) {
  AnimationStateDef s;
  s.name = std::move(name);
  s.length = length;
  s.loop = loop;
  s.events = std::move(events);
  return s;
}

// With an empty trigger and no atEnd the result carries no condition of its own;
// LoopEndTransitionWaitsForTheLoopToFinish adds a bool condition afterwards through whenBool. A
// `from` of "*" matches any state.
AnimationTransitionDef transition(std::string from, std::string to, std::string trigger = {}, bool atEnd = false) {
  AnimationTransitionDef t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.trigger = std::move(trigger);
  t.onlyAtEnd = atEnd;
  return t;
}

// Enemy-like controller: triggers between states, an attack clip with a strike event, an
// any-state hit reaction.
std::shared_ptr<AnimatorControllerDef> enemyController() {
  auto c = std::make_shared<AnimatorControllerDef>();
  c->defaultState = "Idle";
  // At 64 frames a second Idle and Walk last 64 frames, Attack 32 and Hit 16, and the strike falls
  // half way through Attack. The frame counts in the tests below depend on these lengths.
  c->states = {state("Idle", 1, true), state("Walk", 1, true),
               state("Attack", 0.5f, false, {{0.25f, ev("onStrikeAttack", 1)}}), state("Hit", 0.25f, false)};
  // The normal path is Idle, Walk, Attack and back to Walk when the clip ends. Hit can interrupt
  // from anywhere and returns to Idle, not to the state it interrupted.
  c->transitions = {transition("Idle", "Walk", "walk"), transition("Walk", "Attack", "Attack_1"),
                    transition("Attack", "Walk", "", true), transition("*", "Hit", "Hit_head"),
                    transition("Hit", "Idle", "", true)};
  return c;
}

class AnimationTest : public ::testing::Test {
protected:
  void SetUp() override { registerTestTypes(); }

  // An animator and an event recorder on one object.
  Animator& makeAnimator(std::shared_ptr<const AnimatorControllerDef> controller, PresMarker** marker = nullptr) {
    SceneObject& o = world.createObject("Body");
    auto& m = o.addComponent<PresMarker>();
    auto& a = o.addComponent<Animator>();
    a.setController(std::move(controller));
    // The component belongs to an object in the fixture's world, so the pointer handed out must
    // not be used after that world is gone.
    if (marker) *marker = &m;
    return a;
  }
  void step(int frames = 1) { world.stepFrames(frames, kFrame); }

  World world;
};

// Every crossing of an event time fires once, in clip-time order (ties in list order), however
// the time is cut into steps; events at 0 fire when a loop starts.
TEST_F(AnimationTest, EventsFireOncePerCrossingInOrderWhateverTheStepSize) {
  struct Case {
    const char* name;
    std::vector<float> steps;  // 1 s in total
  };
  // 64 frames of 1/64 s make exactly 1 s, the same total as the other cases, so one expected list
  // serves them all.
  std::vector<float> small(64, kFrame);
  // One second is four loops of the 0.25 s clip. The long step has to wrap several times at once,
  // the uneven one stops inside the second loop at about 0.05 s, where two events sit, and the
  // last lands on each loop boundary.
  const Case cases[] = {{"one long step", {1.0f}}, {"frames", small}, {"uneven", {0.3f, 0.7f}},
                        {"loop-sized", {0.25f, 0.25f, 0.25f, 0.25f}}};
  // Order by clip time: z at 0, then a and a2 tied at 0.05 in list order, then b at 0.2. The
  // definition below lists them as b, a, z, a2, so simply firing in list order would fail.
  std::vector<std::string> oneLoop = {"z", "a", "a2", "b"};
  std::vector<std::string> fourLoops;
  for (int i = 0; i < 4; ++i) fourLoops.insert(fourLoops.end(), oneLoop.begin(), oneLoop.end());

  for (const Case& c : cases) {
    // A world for each case starts the clock, the animator and the recorded events from nothing.
    World w;
    auto def = std::make_shared<AnimatorControllerDef>();
    def->states = {state("Fire", 0.25f, true, {{0.2f, ev("b")}, {0.05f, ev("a")}, {0.0f, ev("z")}, {0.05f, ev("a2")}})};
    SceneObject& o = w.createObject("Gun");
    auto& marker = o.addComponent<PresMarker>();
    o.addComponent<Animator>().setController(def);
    for (float dt : c.steps) w.step(dt);
    // After exactly 1 s there are 16 events. The clip stands at the boundary, and the z of the
    // fifth loop belongs to the next step.
    EXPECT_EQ(marker.events, fourLoops) << c.name;
    w.step(kFrame);
    fourLoops.push_back("z");
    EXPECT_EQ(marker.events, fourLoops) << c.name << ": the fifth loop starts with its event at 0";
    // The expected list is shared by the cases, so the extra z must come off before the next one
    // compares against it.
    fourLoops.pop_back();
  }
}

TEST_F(AnimationTest, TriggerStaysSetUntilATransitionConsumesIt) {
  PresMarker* marker = nullptr;
  Animator& a = makeAnimator(enemyController(), &marker);
  a.setTrigger("Attack_1");
  step(3);
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_TRUE(a.isTriggerSet("Attack_1")) << "no transition from Idle uses it";
  a.resetTrigger("Attack_1");
  EXPECT_FALSE(a.isTriggerSet("Attack_1"));

  // Both triggers wait in Idle, but only "walk" has a transition there. The step takes that one
  // and does not chain on into Attack, so "Attack_1" is used up one step later, from Walk.
  a.setTrigger("Attack_1");
  a.setTrigger("walk");
  step();
  EXPECT_EQ(a.currentState(), "Walk");
  EXPECT_FALSE(a.isTriggerSet("walk"));
  EXPECT_TRUE(a.isTriggerSet("Attack_1"));
  step();
  EXPECT_EQ(a.currentState(), "Attack");
  EXPECT_FALSE(a.isTriggerSet("Attack_1"));

  // Set every frame (as an alert update does): one strike per attack clip, not per frame.
  marker->events.clear();
  // 128 frames cover four attack clips of 32 frames. A trigger set during Attack has no transition
  // to use it, so it waits until the clip has ended and Walk can consume it; each pass through
  // Attack then strikes once.
  for (int i = 0; i < 4 * 32; ++i) {
    a.setTrigger("Attack_1");
    step();
  }
  EXPECT_EQ(marker->events, (std::vector<std::string>(4, "onStrikeAttack:1")));
}

// The "*" transition also matches while the animator is already in Hit. Taking it there would
// start the clip over on every new hit, so the trigger must stay pending until the state has been
// left.
TEST_F(AnimationTest, AnyStateTransitionDoesNotRestartTheStateItLeadsTo) {
  Animator& a = makeAnimator(enemyController());
  a.setTrigger("walk");
  step();
  a.setTrigger("Hit_head");
  step();
  ASSERT_EQ(a.currentState(), "Hit");
  // The state name alone cannot show a restart from Hit into Hit; the entry counter would change.
  const auto entries = a.stateEntries();
  a.setTrigger("Hit_head");
  // The step that entered Hit already played one frame of it, so this reaches frame 9 of 16 and
  // the next 7 steps reach the end.
  step(8);
  EXPECT_EQ(a.currentState(), "Hit");
  EXPECT_EQ(a.stateEntries(), entries);
  EXPECT_TRUE(a.isTriggerSet("Hit_head"));
  step(7);  // the 16-frame hit clip ends and goes back to Idle ...
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_TRUE(a.isTriggerSet("Hit_head"));
  step();  // ... and the waiting trigger starts it again
  EXPECT_EQ(a.currentState(), "Hit");
  EXPECT_FALSE(a.isTriggerSet("Hit_head"));
}

TEST_F(AnimationTest, TransitionAtClipEndKeepsTheRestOfTheStep) {
  struct Case {
    const char* name;
    int frames;
    float dt;
    const char* state;
    double time;
  };
  // Attack lasts 0.5 s, or 32 frames. After 31 it stands at 0.484 s and has not ended; at 32 Idle
  // begins at 0. A single 0.75 s step uses 0.5 s to finish Attack and carries the other 0.25 s
  // into Idle.
  const Case cases[] = {
      {"one frame before the end", 31, kFrame, "Attack", 31 * kFrame},
      {"at the end", 32, kFrame, "Idle", 0.0},
      {"a long step past the end", 1, 0.75f, "Idle", 0.25},
  };
  for (const Case& c : cases) {
    World w;
    auto def = std::make_shared<AnimatorControllerDef>();
    def->defaultState = "Attack";
    def->states = {state("Idle", 1, true), state("Attack", 0.5f, false)};
    def->transitions = {transition("Attack", "Idle", "", true)};
    auto& a = w.createObject("Body").addComponent<Animator>();
    a.setController(def);
    w.stepFrames(c.frames, c.dt);
    EXPECT_EQ(a.currentState(), c.state) << c.name;
    // The tight tolerance works because 1/64, 0.5 and 0.75 are exact in binary, so adding up
    // frames gathers no rounding error.
    EXPECT_NEAR(a.stateTime(), c.time, 1e-9) << c.name;
  }
}

TEST_F(AnimationTest, LoopEndTransitionWaitsForTheLoopToFinish) {
  auto def = std::make_shared<AnimatorControllerDef>();
  def->states = {state("Idle", 1, true), state("Shoot", 0.25f, true, {{0.0f, ev("shootGun")}})};
  def->transitions = {transition("Idle", "Shoot"), transition("Shoot", "Idle", "", true)};
  // The two conditions are opposites, but only the way back also waits for the clip end: Idle goes
  // to Shoot as soon as the bool is true, while Shoot finishes its current loop after the bool
  // turns false.
  def->transitions[0].whenBool = std::make_pair(std::string("shoot"), true);
  def->transitions[1].whenBool = std::make_pair(std::string("shoot"), false);
  PresMarker* marker = nullptr;
  Animator& a = makeAnimator(def, &marker);
  step();
  EXPECT_TRUE(marker->events.empty());
  a.setBool("shoot", true);
  step(40);  // 2.5 loops: shots at the start of loops 1, 2 and 3
  EXPECT_EQ(marker->events.size(), 3u);
  a.setBool("shoot", false);
  // The loop is 16 frames and the step that enters Shoot counts as its first, so 40 + 7 = 47
  // frames is one short of the third loop's end at 48.
  step(7);  // loop 3 is one frame short of its end
  EXPECT_EQ(a.currentState(), "Shoot");
  step(1);
  EXPECT_EQ(a.currentState(), "Idle");
  // The end of loop 3 leads to Idle instead of wrapping. Wrapping first would cross the event at 0
  // again and give a fourth shot.
  EXPECT_EQ(marker->events.size(), 3u);
}

TEST_F(AnimationTest, DisabledOrInactiveAnimatorNeitherAdvancesNorFires) {
  auto def = std::make_shared<AnimatorControllerDef>();
  def->states = {state("Loop", 0.25f, true, {{0.1f, ev("tick")}})};
  PresMarker* marker = nullptr;
  Animator& a = makeAnimator(def, &marker);
  // Four frames are 0.0625 s, short of the event at 0.1 s. Each 64-frame pause below would cross
  // it four times if the animator were still running.
  step(4);
  const double t = a.stateTime();
  a.setEnabled(false);
  step(64);
  EXPECT_TRUE(marker->events.empty());
  EXPECT_EQ(a.stateTime(), t);
  a.setEnabled(true);
  // The component is enabled again here, so this pause comes from the inactive object alone.
  a.object().setActive(false);
  step(64);
  EXPECT_TRUE(marker->events.empty());
  a.object().setActive(true);
  step(3);
  EXPECT_EQ(marker->events, (std::vector<std::string>{"tick"})) << "resumes where it stopped (0.1 s = 6.4 frames)";
}

TEST_F(AnimationTest, TimeScaleZeroStandsAnimationStill) {
  auto def = std::make_shared<AnimatorControllerDef>();
  def->states = {state("Loop", 0.25f, true, {{0.0f, ev("tick")}})};
  PresMarker* marker = nullptr;
  Animator& a = makeAnimator(def, &marker);
  SceneObject& o = a.object();
  auto& particles = o.addComponent<ParticleEffect>();
  particles.setDuration(0.1f, false);
  auto& simple = o.addComponent<SimpleAnimation>();
  simple.setLength(0.1f);
  auto& timeline = o.addComponent<Timeline>();
  int cues = 0;
  Timeline::Cue cue;
  cue.callbacks.add([&cues] { ++cues; });
  timeline.setCues({cue});

  // The scale is zero before anything is played, so play() itself must not fire the event or cue
  // at the start either.
  world.time().setTimeScale(0);
  particles.play();
  simple.play();
  timeline.play();
  step(64);
  EXPECT_TRUE(marker->events.empty());
  EXPECT_EQ(a.stateTime(), 0.0);
  // 64 frames are a full second, ten times the 0.1 s these effects last. They count as playing
  // because their age follows scaled time, not the number of steps.
  EXPECT_TRUE(particles.isPlaying());
  EXPECT_EQ(particles.age(), 0.0);
  EXPECT_TRUE(simple.isPlaying());
  EXPECT_EQ(cues, 0);
  EXPECT_EQ(timeline.playTime(), 0.0);

  world.time().setTimeScale(1);
  // Seven frames just pass 0.1 s, enough to end the one-shot effects, while the 0.25 s loop is
  // still in its first pass and has ticked once.
  step(7);  // 0.109 s
  EXPECT_EQ(marker->events, (std::vector<std::string>{"tick"}));
  EXPECT_FALSE(particles.isPlaying());
  EXPECT_FALSE(simple.isPlaying());
  EXPECT_EQ(cues, 1);
  EXPECT_FALSE(timeline.isPlaying());
}

TEST_F(AnimationTest, UnhandledEventIsReportedOncePerName) {
  auto def = std::make_shared<AnimatorControllerDef>();
  def->states = {state("Loop", 0.25f, true, {{0.1f, ev("onGunFired")}})};
  PresMarker* marker = nullptr;
  Animator& a = makeAnimator(def, &marker);
  marker->handles = false;
  // A second of the 0.25 s loop crosses the event four times, yet the log may hold one report;
  // otherwise a looping clip would flood it.
  step(64);
  EXPECT_EQ(testing_support::logCount(world, "handles the animation event \"onGunFired\""), 1u)
      << testing_support::logDump(world);
  // fireEvent() delivers an event directly, without a clip, and returns whether a component
  // handled it. The marker still refuses here and accepts two lines below.
  EXPECT_FALSE(a.fireEvent(ev("onGunFired")));
  marker->handles = true;
  EXPECT_TRUE(a.fireEvent(ev("onGunFired", 7)));
  EXPECT_EQ(marker->events, (std::vector<std::string>{"onGunFired:7"}));
}

// The handler runs while the animator is in the middle of firing a step's events, so restart()
// changes its state under that loop. What was left of the old step must not be applied to the
// restarted clip.
TEST_F(AnimationTest, HandlerThatRestartsTheAnimatorDropsTheRestOfTheStep) {
  struct Restarter : Component {
    std::vector<std::string> seen;
    bool onAnimationEvent(const AnimationEvent& e) override {
      seen.push_back(e.name);
      if (e.name == "leave") object().getComponent<Animator>()->restart();
      return true;
    }
  };
  auto def = std::make_shared<AnimatorControllerDef>();
  def->states = {state("Loop", 0.25f, true, {{0.1f, ev("leave")}, {0.2f, ev("late")}})};
  SceneObject& o = world.createObject("Body");
  auto& handler = o.addComponent<Restarter>();
  auto& a = o.addComponent<Animator>();
  a.setController(def);
  // One step crosses both 0.1 and 0.2. After "leave" restarts the animator, "late" must not fire
  // and the remaining 0.14 s must not be added, so the time stays 0.
  world.step(0.24f);
  EXPECT_EQ(handler.seen, (std::vector<std::string>{"leave"}));
  EXPECT_EQ(a.stateTime(), 0.0);
}

// ---- data ---------------------------------------------------------------------------

TEST_F(AnimationTest, ControllerNamedInSceneDataLoadsFromTheAnimatorsFolderOnce) {
  TempDataDir data;
  data.write("animators/Gun.json", R"({
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "length": 1, "loop": true},
      {"name": "Fire", "length": 0.25, "loop": true,
       "events": [{"time": 0.0, "name": "shootGun"}, {"time": 0.1, "name": "eject", "int": 2, "float": 0.5, "text": "brass"}]}
    ],
    "transitions": [
      {"from": "Idle", "to": "Fire", "bool": {"name": "shoot", "value": true}},
      {"from": "Fire", "to": "Idle", "bool": {"name": "shoot", "value": false}, "atEnd": true}
    ]
  })");
  World w(presentation_test::withData(data.root()));
  // loadScene() returns the number of errors. The two objects name the component type with and
  // without its "engine." prefix, and both forms must resolve.
  EXPECT_EQ(loadScene(w, R"({"objects": [
      {"name": "HandsA", "components": [{"type": "Animator", "controller": "Gun"}]},
      {"name": "HandsB", "components": [{"type": "engine.Animator", "controller": "Gun"}]}]})"),
            0)
      << testing_support::logDump(w);
  auto* a = w.findComponent<Animator>("HandsA");
  auto* b = w.findComponent<Animator>("HandsB");
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->controller());
  EXPECT_EQ(a->controller(), b->controller()) << "read once, shared";
  EXPECT_EQ(a->currentState(), "Idle");
  const AnimationStateDef& fire = a->controller()->states[1];
  ASSERT_EQ(fire.events.size(), 2u);
  EXPECT_EQ(fire.events[1].second.intArg, 2);
  EXPECT_EQ(fire.events[1].second.floatArg, 0.5f);
  EXPECT_EQ(fire.events[1].second.textArg, "brass");
  a->setBool("shoot", true);
  // One step is enough because the way into Fire has no "atEnd"; only the way back does.
  w.step(kFrame);
  EXPECT_EQ(a->currentState(), "Fire");
}

TEST_F(AnimationTest, BadControllerDataIsReportedWithFileAndPath) {
  struct Case {
    const char* name;
    const char* text;
    const char* error;  // fragment after "<file>: "
    bool loads;         // the rest of the file is still usable
  };
  // The first two texts leave no usable state, so no controller is made. The others have a fault
  // in one field, which is reported while the remaining data still loads.
  const Case cases[] = {
      {"no states", R"({"states": []})", "states: expected a non-empty array of states", false},
      {"malformed", R"({"states": [)", "(root): malformed JSON", false},
      {"unknown target", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Nope"}]})",
       "transitions[0].to: unknown state \"Nope\"", true},
      {"unknown source", R"({"states": [{"name": "A"}], "transitions": [{"from": "B", "to": "A"}]})",
       "transitions[0].from: unknown state \"B\"", true},
      {"event after the clip", R"({"states": [{"name": "A", "length": 0.5, "events": [{"time": 0.75, "name": "x"}]}]})",
       "states[0].events[0].time: outside the clip", true},
      {"misspelt key", R"({"states": [{"name": "A", "lenght": 2}]})", "states[0].lenght: unknown field", true},
      {"wrong type", R"({"states": [{"name": "A", "loop": "yes"}]})", "states[0].loop: expected a boolean", true},
      {"duplicate state", R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name: duplicate state \"A\"", true},
      {"bad default", R"({"defaultState": "Z", "states": [{"name": "A"}]})", "defaultState: unknown state \"Z\"", true},
  };
  for (const Case& c : cases) {
    TempDataDir data;
    auto file = data.write("animators/Bad.json", c.text);
    World w(presentation_test::withData(data.root()));
    int errors = loadScene(w, R"({"objects": [{"name": "Body", "components": [{"type": "Animator", "controller": "Bad"}]}]})");
    // The message must join the full path of the file, the path inside the JSON and the reason,
    // for example "transitions[0].to: unknown state" after the file name, so that a data author
    // can find the spot.
    EXPECT_TRUE(testing_support::logHas(w, file.string() + ": " + c.error)) << c.name << "\n"
                                                                            << testing_support::logDump(w);
    auto* a = w.findComponent<Animator>("Body");
    ASSERT_TRUE(a);
    EXPECT_EQ(static_cast<bool>(a->controller()), c.loads) << c.name;
    // Only a controller that fails to load counts as a scene error, since the Animator's reference
    // then stays empty. Field mistakes are logged without raising the count.
    EXPECT_EQ(errors > 0, !c.loads) << c.name;
  }
}

TEST_F(AnimationTest, ControllerNamesCannotLeaveTheAnimatorsFolder) {
  TempDataDir data;
  // The file exists and is a valid controller, one level above the animators folder. "../Secret"
  // would therefore load if the name were simply joined to the path, so its failure comes from the
  // name check and not from a missing file.
  data.write("Secret.json", R"({"states": [{"name": "A"}]})");
  World w(presentation_test::withData(data.root()));
  // The last name has two backslashes after C++ escaping, and the JSON parser turns them into one,
  // so the scene asks for "..\Secret".
  for (const char* name : {"../Secret", "sub/Secret", "..\\\\Secret"}) {
    std::string scene = std::string(R"({"objects": [{"name": "Body", "components": [{"type": "Animator", "controller": ")") +
                        name + R"("}]}]})";
    EXPECT_EQ(loadScene(w, scene), 1) << name;
    EXPECT_FALSE(w.assets().find<AnimatorControllerDef>(name)) << name;
  }
  EXPECT_TRUE(testing_support::logHas(w, "is not a plain file name"));
  EXPECT_TRUE(testing_support::logHas(w, "controller: missing asset \"../Secret\""));
}

// ---- timeline -----------------------------------------------------------------------

TEST_F(AnimationTest, TimelineCuesFromSceneDataFireAtTheirTimesInOrder) {
  // The cues are listed out of time order, with two at 0.5, to show that they are sorted by time
  // and that ties keep list order: "text" comes before "logo".
  ASSERT_EQ(loadScene(world, R"({"objects": [
      {"name": "Controller", "id": "ctl", "components": [{"type": "PresMarker"}]},
      {"name": "Cinematic", "components": [{"type": "Timeline", "playOnEnable": true, "cues": [
        {"time": 1.0, "callbacks": [{"target": "ctl", "component": "PresMarker", "method": "mark", "args": ["end"]}]},
        {"time": 0.5, "callbacks": [{"target": "ctl", "component": "PresMarker", "method": "mark", "args": ["text"]}]},
        {"time": 0.0, "callbacks": [{"target": "ctl", "component": "PresMarker", "method": "mark", "args": ["quote"]}]},
        {"time": 0.5, "callbacks": [{"target": "ctl", "component": "PresMarker", "method": "mark", "args": ["logo"]}]}
      ]}]}]})"),
            0)
      << testing_support::logDump(world);
  auto* marker = world.findComponent<PresMarker>("Controller");
  auto* timeline = world.findComponent<Timeline>("Cinematic");
  ASSERT_TRUE(marker && timeline);
  EXPECT_TRUE(timeline->isPlaying());
  EXPECT_TRUE(marker->marks.empty()) << "cues fire in the animation step, not inside play()";
  step();
  EXPECT_EQ(marker->marks, (std::vector<std::string>{"quote"}));
  // Together with the step before, 31 frames or 0.484 s have passed, just short of the cues at
  // 0.5.
  step(30);
  EXPECT_EQ(marker->marks.size(), 1u);
  step();  // 32/64 = 0.5 s
  EXPECT_EQ(marker->marks, (std::vector<std::string>{"quote", "text", "logo"}));
  // This brings the total to 64 frames, exactly 1 s. The last cue fires and the timeline stops by
  // itself, so the 64 steps after it add nothing.
  step(32);
  EXPECT_EQ(marker->marks.back(), "end");
  EXPECT_FALSE(timeline->isPlaying());
  step(64);
  EXPECT_EQ(marker->marks.size(), 4u);

  // Playing again starts from 0, so "quote" fires a second time as the fifth mark. stop() then has
  // to hold back the cues at 0.5 and 1.0 through 128 more frames.
  timeline->play();
  step();
  timeline->stop();
  step(128);
  EXPECT_EQ(marker->marks.size(), 5u) << "stopped after the cue at 0";
}

// ---- cloning ------------------------------------------------------------------------

TEST_F(AnimationTest, CloneKeepsAnimatorAudioAndTimelineSettings) {
  auto def = enemyController();
  auto clip = std::make_shared<AudioClip>(AudioClip{"Growl", 2.0});
  SceneObject& templ = world.createTemplate("Enemy");
  auto& marker = templ.addComponent<PresMarker>();
  auto& animator = templ.addComponent<Animator>();
  animator.setController(def);
  // Set on the template so that the check on the clone proves a pending trigger is left behind
  // while the controller is kept.
  animator.setTrigger("walk");
  auto& source = templ.addComponent<AudioSource>();
  source.setClip(clip);
  source.setLoop(true);
  source.setVolume(0.25f);
  source.setMute(true);
  auto& timeline = templ.addComponent<Timeline>();
  Timeline::Cue cue;
  CallbackList::Bound bound;
  // The binding points at the template's own marker. Cloning must redirect it to the matching
  // component of the copy, or the clone's timeline would write its marks into the template.
  bound.target = &marker;
  // This lookup needs the registration done in SetUp; without it find() has no PresMarker entry to
  // dereference.
  bound.method = TypeRegistry::global().find<PresMarker>()->findMethod("mark");
  bound.args = {"cue"};
  cue.callbacks.addBound(bound);
  timeline.setCues({cue});
  timeline.setPlayOnEnable(true);

  SceneObject& clone = world.instantiate(templ);
  auto* a = clone.getComponent<Animator>();
  auto* s = clone.getComponent<AudioSource>();
  auto* t = clone.getComponent<Timeline>();
  auto* m = clone.getComponent<PresMarker>();
  ASSERT_TRUE(a && s && t && m);
  // Comparing pointers shows that the clone shares the controller definition instead of copying
  // it; the same holds for the audio clip.
  EXPECT_EQ(a->controller(), def);
  EXPECT_EQ(a->currentState(), "Idle");
  EXPECT_FALSE(a->isTriggerSet("walk")) << "parameters are runtime state";
  EXPECT_EQ(s->clip(), clip);
  EXPECT_TRUE(s->loop());
  EXPECT_EQ(s->volume(), 0.25f);
  EXPECT_TRUE(s->mute());
  // Having a clip and looping does not start the sound on a clone, unlike the timeline, which was
  // told to play on enable.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(t->isPlaying()) << "plays on enable";
  step();
  EXPECT_EQ(m->marks, (std::vector<std::string>{"cue"})) << "the cue points at the clone's own component";
  EXPECT_TRUE(marker.marks.empty());
}

}  // namespace
