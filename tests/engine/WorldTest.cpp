// Object model, lifecycle, frame order, scenes and time. Handles: RefTest; routines: RoutineTest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "engine/Registration.hpp"
#include "engine/World.hpp"
#include "ProbeComponents.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::kFrame;
using engine_test::g_events;
using engine_test::Probe;

namespace {

// Its priority of -10 puts it ahead of components with a higher number, even those added to the
// object earlier.
struct Early : Component {
  int updatePriority() const noexcept override { return -10; }
  void onUpdate() override {
    if (g_events) g_events->push_back("early");
  }
};

// Adds a Probe in the middle of an update pass, once only; without the flag every frame would add
// another.
struct Spawner : Component {
  bool spawned = false;
  void onUpdate() override {
    if (spawned) return;
    spawned = true;
    auto& p = object().addComponent<Probe>();
    // The tag is set after addComponent has returned, so the created and enabled events still
    // carry the default "p" and only later ones say "late".
    p.tag = "late";
  }
};

// Only a late callback, declared in a base: Leaf inherits it without declaring one.
struct LateMid : Component {
  void onLateUpdate() override {
    if (g_events) g_events->push_back("mid:late");
  }
};
struct LateLeaf : LateMid {
  // Lies between the default and the -10 of Stopper below, so Stopper gets its turn first.
  int updatePriority() const noexcept override { return -5; }
};
// Overrides no callback, so it should belong to no pass at all.
struct Quiet : Component {};

class WorldTest : public engine_test::ProbeTest {};

TEST_F(WorldTest, LifecycleFollowsHierarchyActivity) {
  World world;
  auto& parent = world.createObject("parent");
  // Switched off before the child exists, so the Probe is added under an inactive parent and even
  // its created callback has to wait.
  parent.setActive(false);
  auto& child = world.createObject("child", &parent);
  auto& probe = child.addComponent<Probe>();
  EXPECT_TRUE(events.empty()) << "an inactive hierarchy sends nothing";
  // Becoming active for the first time sends the held-back created and then enabled. Later changes
  // send only enabled or disabled, never created again.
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
  // The Probe was added during this frame's update, so the list ends without an update from it.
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
  // Drops the created and enabled events of the setup, leaving only what the step produces.
  events.clear();
  world.step(kFrame);
  // Early was added between the two probes but goes first through its priority. The probes have
  // equal priority and keep the order they were added in.
  EXPECT_EQ(events, (std::vector<std::string>{"early", "a:update", "b:update"}));
}

TEST_F(WorldTest, PassesListOnlyComponentsThatOverrideTheirCallback) {
  // The registry outlives the test, so the flag keeps a repeated run in the same process from
  // registering the types twice.
  static bool registered = false;
  if (!registered) {
    registered = true;
    registerType<LateLeaf>(TypeRegistry::global(), "test.LateLeaf");
    registerType<Quiet>(TypeRegistry::global(), "test.Quiet");
  }
  World world;
  auto& templ = world.createTemplate("templ");
  templ.addComponent<Quiet>();
  templ.addComponent<LateLeaf>();
  templ.addComponent<Probe>();
  auto& made = world.createObject("made");
  for (const char* name : {"test.Quiet", "test.LateLeaf", "test.Probe"}) {
    auto created = TypeRegistry::global().create(name);
    // Ownership passes from the registry's pointer to one typed as Component. The static_cast
    // checks nothing at run time: it holds only because the three names listed here stand for
    // component types.
    made.addComponent(std::unique_ptr<Component>(static_cast<Component*>(created.release())));
  }
  // Each way of making a component: added by class, made by the registry, cloned from a template.
  for (SceneObject* o : {&templ, &made, &world.instantiate(templ)}) {
    SCOPED_TRACE(o->name());
    // Stops here if a component is absent, since the lines below take them by index up to 2.
    ASSERT_EQ(o->componentCount(), 3u);
    const Component& quiet = o->componentAt(0);
    const Component& leaf = o->componentAt(1);
    const Component& probe = o->componentAt(2);
    EXPECT_FALSE(quiet.hasUpdate() || quiet.hasLateUpdate());
    EXPECT_FALSE(leaf.hasUpdate());
    EXPECT_TRUE(leaf.hasLateUpdate()) << "an override in a base counts";
    EXPECT_TRUE(probe.hasUpdate());
    EXPECT_FALSE(probe.hasLateUpdate());
  }
  events.clear();
  world.step(kFrame);
  // There are two of each event and not three, because the template itself is never updated. The
  // whole update pass ends before the late pass begins, although LateLeaf stands before Probe on
  // each object.
  EXPECT_EQ(events, (std::vector<std::string>{"p:update", "p:update", "mid:late", "mid:late"}));
  // A component stopped by an earlier callback in the same pass is skipped.
  struct Stopper : Component {
    Component* target = nullptr;
    int updatePriority() const noexcept override { return -10; }
    void onLateUpdate() override { target->setEnabled(false); }
  };
  // Index 1 is the LateLeaf of this one object. Stopper switches it off earlier in the same late
  // pass, so the single "mid:late" left comes from the instantiated copy.
  made.addComponent<Stopper>().target = &made.componentAt(1);
  events.clear();
  world.step(kFrame);
  EXPECT_EQ(events, (std::vector<std::string>{"p:update", "p:update", "mid:late"}));
}

TEST_F(WorldTest, UnknownSceneFailsWithAnErrorLine) {
  World world;
  EXPECT_FALSE(world.start("Nope"));
  // start reports an unknown name through its result. The asynchronous load always hands back an
  // operation, and the failure is read from that after a step.
  auto op = world.loadSceneAsync("Missing");
  world.step(kFrame);
  EXPECT_TRUE(op->failed());
  // A failed load does not count as done, so code waiting for a load has to look at both.
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(testing_support::logHas(world, "unknown scene \"Missing\""));
}

TEST_F(WorldTest, SceneLoadTakesConfiguredFrames) {
  World world;
  world.defineScene("A", [](SceneBuilder&) {});
  world.defineScene("Slow", [](SceneBuilder&) {});
  // With 3 frames configured, the load is still open after two steps and done after the third.
  world.setSceneLoadFrames("Slow", 3);
  world.start("A");
  auto op = world.loadSceneAsync("Slow");
  world.step(kFrame);
  world.step(kFrame);
  EXPECT_FALSE(op->isDone());
  world.step(kFrame);
  EXPECT_TRUE(op->isDone());
}

TEST_F(WorldTest, TimeScaleAppliesFromTheNextFrame) {
  World world;
  world.step(0.25f);
  world.time().setTimeScale(0);
  // The current frame keeps the step it began with; the new scale counts from the next step on.
  EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.25f);
  world.step(0.25f);
  EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), 0.25f);
  // Scaled time gains 0.25 and then 0, unscaled time 0.25 twice, which gives 0.25 and 0.5.
  EXPECT_DOUBLE_EQ(world.time().time(), 0.25);
  EXPECT_DOUBLE_EQ(world.time().unscaledTime(), 0.5);
}

TEST_F(WorldTest, SettingTheSamePlacementMovesNothing) {
  World world;
  auto& parent = world.createObject("parent");
  auto& child = world.createObject("child", &parent);
  parent.transform().setLocalPosition({1, 2, 3});
  child.transform().setLocalPosition({0, 0, 1});
  // Reading the position first makes sure a computed placement is already kept, so the last check
  // shows that it is renewed and not merely computed for the first time.
  const Vec3 before = child.transform().position();
  const std::uint64_t epoch = world.transformEpoch();
  parent.transform().setLocalPosition({1, 2, 3});
  // A new transform already has this rotation and scale, so setting them is no change either.
  child.transform().setLocalRotation(Quat{});
  child.transform().setLocalScale(Vec3::one());
  EXPECT_EQ(world.transformEpoch(), epoch) << "same bits: no change";
  parent.transform().setLocalPosition({1, 2, 3.5f});
  EXPECT_NE(world.transformEpoch(), epoch);
  // The parent is neither turned nor scaled, so its move of 0.5 along z reaches the child
  // unchanged.
  EXPECT_FLOAT_EQ(child.transform().position().z, before.z + 0.5f) << "the child's cached placement follows";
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
  // The child stays 5 along z from the parent in the world. The parent is turned by 90 degrees
  // about y, so in its own space that offset becomes -5 along x.
  EXPECT_TRUE(approxEqual(child.transform().localPosition(), {-5, 0, 0}));
  // Setting the same parent again must not shift the child.
  child.transform().setParent(&parent.transform(), true);
  // With false the local values are kept instead, so the former local position (-5, 0, 0) becomes
  // the world position.
  child.transform().setParent(nullptr, false);
  EXPECT_TRUE(approxEqual(child.transform().position(), {-5, 0, 0}));
}

TEST_F(WorldTest, ShutdownTearsDownSceneThenKeptTree) {
  World world;
  world.defineScene("A", [&](SceneBuilder& b) {
    auto& k = b.object("k");
    // Takes the object out of the scene's tree, so it is torn down separately.
    b.world().keepAcrossLoads(k);
    k.addComponent<Probe>().tag = "kept";
    b.object("s").addComponent<Probe>().tag = "scene";
  });
  world.start("A");
  events.clear();
  world.shutdown();
  // The scene goes first although the kept object was created before it. Each component is
  // disabled before it is destroyed.
  EXPECT_EQ(events, (std::vector<std::string>{"scene:disabled", "scene:destroyed", "kept:disabled", "kept:destroyed"}));
}

}  // namespace
