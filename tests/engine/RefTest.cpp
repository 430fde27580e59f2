// Checked handles: they resolve while their batch is destroyed, read none after it, and clones
// re-point the ones that pointed inside their template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "ProbeComponents.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using engine_test::Probe;
using testing_support::kFrame;

namespace {

class RefTest : public engine_test::ProbeTest {};

// Scene A makes "keep", "one" and "two" in that order, and its replacement tears them down from
// the last to the first. Each object gets both its disabled and its destroyed callback before the
// next one starts.
TEST_F(RefTest, SceneReplacementDestroysInReverseOrderAndHandlesReadNone) {
  World world;
  Ref<Probe> first, second;
  Ref<SceneObject> kept;
  world.defineScene("A", [&](SceneBuilder& b) {
    auto& keep = b.object("keep");
    // Marking the object takes it out of the batch that the next load destroys, which is why
    // `kept` still resolves at the end.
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
  // Drops the created and enabled events from the start of A, leaving the list to the teardown.
  events.clear();
  auto op = world.loadSceneAsync("B");
  // The request only queues the load; scene A stays whole until the next step performs it.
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

// Checks that a handle to an object destroyed earlier in the same batch still resolves in a later
// callback. "t" goes first and "w" last, so when the watcher's `onDestroyed` runs, its target has
// already had its own.
TEST_F(RefTest, HandlesResolveDuringTheBatchCallbacks) {
  struct Watcher : Component {
    Ref<Probe> target;
    bool sawTarget = false;
    bool* out = nullptr;
    void onDestroyed() override {
      // Stores the answer outside the component, which no longer exists when the test reads it.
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

// The template holds one handle of each kind: the root's probe points at "inner", inside the
// template, and inner's probe points at "outside". After cloning, the first must lead to the
// clone's own "inner", while the second must still lead to the same outside object.
TEST_F(RefTest, CloneRepointsInsideReferencesAndKeepsOutsideOnes) {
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
  // Two probes were cloned, one on the root and one on "inner", both with the default tag "p";
  // each is created and enabled before the next.
  EXPECT_EQ(events, (std::vector<std::string>{"p:created", "p:enabled", "p:created", "p:enabled"}));
  EXPECT_NE(cp->instanceId(), tp.instanceId());
}

}  // namespace
