// Object model, lifecycle, handles, frame order, scenes and cloning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "engine/Registration.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::kFrame;

namespace {

std::vector<std::string>* g_events = nullptr;

struct Probe : Component {
  std::string tag = "p";
  int m_iValue = 0;
  Ref<SceneObject> m_goOther;
  Ref<Component> m_selfComp;
  void note(const char* what) {
    if (g_events) g_events->push_back(tag + ":" + what);
  }
  void onCreated() override { note("created"); }
  void onEnabled() override { note("enabled"); }
  void onUpdate() override { note("update"); }
  void onDisabled() override { note("disabled"); }
  void onDestroyed() override { note("destroyed"); }
};

struct Early : Component {
  int updatePriority() const noexcept override { return -10; }
  void onUpdate() override {
    if (g_events) g_events->push_back("early");
  }
};

struct Spawner : Component {
  bool spawned = false;
  void onUpdate() override {
    if (spawned) return;
    spawned = true;
    auto& p = object().addComponent<Probe>();
    p.tag = "late";
  }
};

void registerTestTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = TypeRegistry::global();
  registerType<Probe>(r, "test.Probe").field("m_iValue", &Probe::m_iValue).field("m_goOther", &Probe::m_goOther)
      .field("tag", &Probe::tag);
}

class WorldTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerTestTypes();
    g_events = &events;
  }
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> events;
};

TEST_F(WorldTest, LifecycleFollowsHierarchyActivity) {
  World world;
  auto& parent = world.createObject("parent");
  parent.setActive(false);
  auto& child = world.createObject("child", &parent);
  auto& probe = child.addComponent<Probe>();
  EXPECT_TRUE(events.empty()) << "an inactive hierarchy sends nothing";
  parent.setActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"p:created", "p:enabled"}));
  probe.setEnabled(false);
  probe.setEnabled(true);
  parent.setActive(false);
  EXPECT_EQ(events, (std::vector<std::string>{"p:created", "p:enabled", "p:disabled", "p:enabled", "p:disabled"}));
  world.step(kFrame);
  EXPECT_EQ(events.back(), "p:disabled") << "inactive components get no update";
}

TEST_F(WorldTest, ComponentAddedDuringUpdateFirstUpdatesNextFrame) {
  World world;
  auto& o = world.createObject("o");
  o.addComponent<Spawner>();
  world.step(kFrame);
  EXPECT_EQ(events, (std::vector<std::string>{"p:created", "p:enabled"})) << "callbacks run inside addComponent";
  world.step(kFrame);
  EXPECT_EQ(events.back(), "late:update");
}

TEST_F(WorldTest, UpdatePriorityThenCreationOrder) {
  World world;
  auto& o = world.createObject("o");
  auto& a = o.addComponent<Probe>();
  a.tag = "a";
  o.addComponent<Early>();
  auto& b = o.addComponent<Probe>();
  b.tag = "b";
  events.clear();
  world.step(kFrame);
  EXPECT_EQ(events, (std::vector<std::string>{"early", "a:update", "b:update"}));
}

TEST_F(WorldTest, SceneReplacementDestroysInReverseOrderAndHandlesReadNone) {
  World world;
  Ref<Probe> first, second;
  Ref<SceneObject> kept;
  world.defineScene("A", [&](SceneBuilder& b) {
    auto& keep = b.object("keep");
    b.world().keepAcrossLoads(keep);
    kept = &keep;
    first = &b.object("one").addComponent<Probe>();
    first->tag = "one";
    second = &b.object("two").addComponent<Probe>();
    second->tag = "two";
  });
  world.defineScene("B", [](SceneBuilder& b) { b.object("b-root"); });
  ASSERT_TRUE(world.start("A"));
  EXPECT_EQ(world.activeSceneName(), "A");
  events.clear();
  auto op = world.loadSceneAsync("B");
  EXPECT_FALSE(op->isDone());
  world.step(kFrame);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(events, (std::vector<std::string>{"two:disabled", "two:destroyed", "one:disabled", "one:destroyed"}));
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(kept) << "kept objects survive loads";
  EXPECT_EQ(world.activeSceneName(), "B");
  EXPECT_NE(world.find("b-root"), nullptr);
}

TEST_F(WorldTest, HandlesResolveDuringTheBatchCallbacks) {
  struct Watcher : Component {
    Ref<Probe> target;
    bool sawTarget = false;
    bool* out = nullptr;
    void onDestroyed() override {
      if (out) *out = static_cast<bool>(target);
    }
  };
  World world;
  bool resolved = false;
  world.defineScene("A", [&](SceneBuilder& b) {
    auto& w = b.object("w").addComponent<Watcher>();  // created first, so destroyed last
    w.target = &b.object("t").addComponent<Probe>();
    w.out = &resolved;
  });
  world.defineScene("B", [](SceneBuilder&) {});
  world.start("A");
  world.loadSceneAsync("B");
  world.step(kFrame);
  EXPECT_TRUE(resolved);
}

TEST_F(WorldTest, UnknownSceneFailsWithAnErrorLine) {
  World world;
  EXPECT_FALSE(world.start("Nope"));
  auto op = world.loadSceneAsync("Missing");
  world.step(kFrame);
  EXPECT_TRUE(op->failed());
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(testing_support::logHas(world, "unknown scene \"Missing\""));
}

TEST_F(WorldTest, SceneLoadTakesConfiguredFrames) {
  World world;
  world.defineScene("A", [](SceneBuilder&) {});
  world.defineScene("Slow", [](SceneBuilder&) {});
  world.setSceneLoadFrames("Slow", 3);
  world.start("A");
  auto op = world.loadSceneAsync("Slow");
  world.step(kFrame);
  world.step(kFrame);
  EXPECT_FALSE(op->isDone());
  world.step(kFrame);
  EXPECT_TRUE(op->isDone());
}

TEST_F(WorldTest, CloneRepointsInsideReferencesAndKeepsOutsideOnes) {
  World world;
  auto& outside = world.createObject("outside");
  auto& templ = world.createTemplate("T");
  auto& inner = world.createObject("inner", &templ);
  auto& tp = templ.addComponent<Probe>();
  tp.m_goOther = &inner;
  auto& ip = inner.addComponent<Probe>();
  ip.m_goOther = &outside;
  EXPECT_TRUE(events.empty()) << "templates are dormant";
  auto& clone = world.instantiate(templ);
  auto* cp = clone.getComponent<Probe>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->m_goOther.get(), clone.findChild("inner"));
  EXPECT_EQ(clone.findChild("inner")->getComponent<Probe>()->m_goOther.get(), &outside);
  EXPECT_EQ(events, (std::vector<std::string>{"p:created", "p:enabled", "p:created", "p:enabled"}));
  EXPECT_NE(cp->instanceId(), tp.instanceId());
}

Routine counter(int& hits, float wait) {
  ++hits;
  co_await WaitSeconds{wait};
  ++hits;
  co_await NextFrame{};
  ++hits;
}

TEST_F(WorldTest, RoutinesWaitInScaledTime) {
  World world;
  auto& o = world.createObject("o");
  auto& owner = o.addComponent<Probe>();
  int hits = 0;
  auto h = world.routines().start(owner, counter(hits, 0.5f));
  EXPECT_EQ(hits, 1) << "first segment runs inside start";
  world.stepFrames(31, kFrame);
  EXPECT_EQ(hits, 1);
  world.time().setTimeScale(0);
  world.stepFrames(100, kFrame);
  EXPECT_EQ(hits, 1) << "paused";
  world.time().setTimeScale(1);
  world.step(kFrame);  // scale applies from this frame: time reaches 0.5 exactly
  EXPECT_EQ(hits, 2);
  world.step(kFrame);
  EXPECT_EQ(hits, 3);
  EXPECT_FALSE(h.running());
}

TEST_F(WorldTest, RoutinesStopByHandleAndWithInactiveOwner) {
  World world;
  auto& o = world.createObject("o");
  auto& owner = o.addComponent<Probe>();
  int a = 0, b = 0;
  auto ha = world.routines().start(owner, counter(a, 0.0f));
  world.routines().stop(ha);
  world.stepFrames(3, kFrame);
  EXPECT_EQ(a, 1);
  world.routines().start(owner, counter(b, 0.1f));
  o.setActive(false);
  o.setActive(true);
  world.stepFrames(20, kFrame);
  EXPECT_EQ(b, 1);
  o.setActive(false);
  int c = 0;
  auto hc = world.routines().start(owner, counter(c, 0.1f));
  EXPECT_FALSE(hc.running());
  EXPECT_EQ(c, 0);
  EXPECT_TRUE(testing_support::logHas(world, "cannot start a routine"));
}

TEST_F(WorldTest, TimeScaleAppliesFromTheNextFrame) {
  World world;
  world.step(0.25f);
  world.time().setTimeScale(0);
  EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.25f);
  world.step(0.25f);
  EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 0.25f);
  EXPECT_DOUBLE_EQ(world.time().time(), 0.25);
  EXPECT_DOUBLE_EQ(world.time().unscaledTime(), 0.5);
}

TEST_F(WorldTest, TransformsKeepWorldPlacementWhenReparented) {
  World world;
  auto& parent = world.createObject("parent");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  auto& child = world.createObject("child");
  child.transform().setPosition({10, 0, 5});
  child.transform().setParent(&parent.transform(), true);
  EXPECT_TRUE(approxEqual(child.transform().position(), {10, 0, 5}));
  EXPECT_TRUE(approxEqual(child.transform().localPosition(), {-5, 0, 0}));
  child.transform().setParent(&parent.transform(), true);
  child.transform().setParent(nullptr, false);
  EXPECT_TRUE(approxEqual(child.transform().position(), {-5, 0, 0}));
}

TEST_F(WorldTest, ShutdownTearsDownSceneThenKeptTree) {
  World world;
  world.defineScene("A", [&](SceneBuilder& b) {
    auto& k = b.object("k");
    b.world().keepAcrossLoads(k);
    k.addComponent<Probe>().tag = "kept";
    b.object("s").addComponent<Probe>().tag = "scene";
  });
  world.start("A");
  events.clear();
  world.shutdown();
  EXPECT_EQ(events, (std::vector<std::string>{"scene:disabled", "scene:destroyed", "kept:disabled", "kept:destroyed"}));
}

}  // namespace
