// Pools of plain objects created by type name, and pools of template clones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MonoObjectPool.hpp"
#include "core/ObjectPool.hpp"
#include "core/PoolRegistry.hpp"
#include "engine/Log.hpp"
#include "engine/Registration.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;

namespace {

// Covers two kinds of pool: one creates plain objects from a registered type name, the other
// clones a component's template under a parent object. Both keep a free list and an active list,
// and call the return hook when an element enters the pool and the retrieve hook when it is handed
// out. The test types record those hooks, so the tests can check their number and order. Types
// must be registered before a pool is built, because creation goes through the global type
// registry. This counter numbers the plain objects in order of creation.
int g_created = 0;

struct Pooled : engine::Reflected, IReusable {
  int serial = ++g_created;
  std::vector<std::string> hooks;
  void onReturnedToPool() override { hooks.push_back("returned"); }
  void onRetrievedFromPool() override { hooks.push_back("retrieved"); }
};
// Can be created but is not a Pooled, which is the mismatch the bad-name test needs.
struct NotPooled : engine::Reflected {};
// Its pure virtual run() means the registry cannot create one, though the type itself can be
// registered.
struct AbstractPooled : engine::Reflected, IReusable {
  virtual void run() = 0;
};

struct PooledComponent : engine::Component, IReusable {
  int returned = 0, retrieved = 0, enabled = 0;
  void onReturnedToPool() override { ++returned; }
  void onRetrievedFromPool() override { ++retrieved; }
  void onEnabled() override { ++enabled; }
};

void registerPoolTestTypes() {
  // The registry is global and outlasts each fixture, so the flag limits registration to once per
  // process.
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = engine::TypeRegistry::global();
  engine::registerType<Pooled>(r, "test.Pooled");
  engine::registerType<NotPooled>(r, "test.NotPooled");
  engine::registerType<AbstractPooled>(r, "test.AbstractPooled");
  engine::registerType<PooledComponent>(r, "test.PooledComponent");
}

class ObjectPoolTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing_support::registerAllTypes();
    registerPoolTestTypes();
    // Serials start from 1 again in each test, which keeps the expected numbers independent of
    // test order.
    g_created = 0;
  }
  engine::World world;
};

// Prefilled objects pass through the return hook on creation but not the retrieve hook. The free
// list works as a stack: of serials 1, 2 and 3, the first handed out is 3.
TEST_F(ObjectPoolTest, StartSizeMakesObjectsThatWereEachReturnedOnce) {
  ObjectPool<Pooled> pool("test.Pooled", 3);
  ASSERT_EQ(pool.freeCount(), 3u);
  for (Pooled* p : pool.getPooledList()) EXPECT_EQ(p->hooks, std::vector<std::string>{"returned"});
  Pooled* first = pool.getObject();
  EXPECT_EQ(first->serial, 3);  // the last one created
  EXPECT_EQ(g_created, 3);
}

// A newly grown object first enters the pool and then leaves it, so it sees the same hook order as
// a reused one.
TEST_F(ObjectPoolTest, EmptyPoolGrowsByOneWithBothHooksInOrder) {
  ObjectPool<Pooled> pool("test.Pooled", 0);
  Pooled* p = pool.getObject();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(g_created, 1);
  EXPECT_EQ(p->hooks, (std::vector<std::string>{"returned", "retrieved"}));
  EXPECT_EQ(pool.getActiveList(), std::vector<Pooled*>{p});
  EXPECT_EQ(pool.freeCount(), 0u);
}

// The active list is returned from the back: c, then b, then a, which leaves a on top.
// getPooledList reads from the top down, hence {a, b, c}, and the next round hands objects out in
// the same order as the first.
TEST_F(ObjectPoolTest, ReturnAllPutsTheFirstHandedOutOnTop) {
  ObjectPool<Pooled> pool("test.Pooled", 0);
  Pooled* a = pool.getObject();
  Pooled* b = pool.getObject();
  Pooled* c = pool.getObject();
  const std::vector<Pooled*>& active = pool.getActiveList();
  EXPECT_EQ(active, (std::vector<Pooled*>{a, b, c}));
  pool.returnAll();
  EXPECT_TRUE(active.empty());  // the live list, not a copy
  EXPECT_EQ(pool.getPooledList(), (std::vector<Pooled*>{a, b, c}));
  EXPECT_EQ(pool.getObject(), a);
}

// The pool does not require that it made an object, only that the object is not already free. The
// refused second return runs no hook, so the recorded hooks still hold a single "returned".
TEST_F(ObjectPoolTest, ForeignObjectsAreAcceptedAndADoubleReturnIsRefused) {
  ObjectPool<Pooled> pool("test.Pooled", 0);
  Pooled foreign;
  pool.returnToPool(&foreign);
  EXPECT_EQ(pool.freeCount(), 1u);
  pool.returnToPool(&foreign);
  EXPECT_EQ(pool.freeCount(), 1u);
  EXPECT_EQ(foreign.hooks, std::vector<std::string>{"returned"});
  EXPECT_TRUE(testing_support::logHas(world, "ObjectPool::returnToPool:: object returned twice to the pool of 'test.Pooled'"));
  EXPECT_EQ(pool.getObject(), &foreign);
  pool.returnToPool(&foreign);  // taken back before the pool is gone
}

struct BadName {
  const char* name;
  const char* message;
};

TEST_F(ObjectPoolTest, TypeNamesThatCannotMakeElementsAreLoggedAndHandOutNothing) {
  // The cases fail for three reasons: unknown name, wrong type, and a type that cannot be created.
  // The abstract one is not a Pooled either, so its message shows that being creatable is reported
  // ahead of the type mismatch.
  for (const BadName& bad : {BadName{"ns_Brindle.NoSuchTask", "type 'ns_Brindle.NoSuchTask' is not registered"},
                             BadName{"test.NotPooled", "type 'test.NotPooled' is not a test.Pooled"},
                             BadName{"test.AbstractPooled", "type 'test.AbstractPooled' cannot be created"}}) {
    SCOPED_TRACE(bad.name);
    world.logCapture()->clear();
    ObjectPool<Pooled> pool(bad.name, 2);
    EXPECT_EQ(pool.freeCount(), 0u);
    EXPECT_EQ(pool.getObject(), nullptr);
    EXPECT_EQ(pool.getObject(), nullptr);
    // The constructor's failure is the one error; the two getObject calls return null without
    // logging it again.
    EXPECT_EQ(world.logCapture()->count(engine::LogLevel::Error), 1u) << testing_support::logDump(world);
    EXPECT_TRUE(testing_support::logHas(world, bad.message)) << testing_support::logDump(world);
  }
  // With a start size of 0 the first getObject reports it.
  world.logCapture()->clear();
  ObjectPool<Pooled> lazy("ns_Brindle.Missing", 0);
  EXPECT_EQ(world.logCapture()->lines().size(), 0u);
  EXPECT_EQ(lazy.getObject(), nullptr);
  EXPECT_TRUE(testing_support::logHas(world, "'ns_Brindle.Missing' is not registered"));
}

class MonoObjectPoolTest : public ObjectPoolTest {
protected:
  void SetUp() override {
    ObjectPoolTest::SetUp();
    // The pool clones the template that owns the component it is given, so the position set here
    // must show up in every clone.
    auto& t = world.createTemplate("Zombie");
    t.transform().setLocalPosition({1, 2, 3});
    templ = &t.addComponent<PooledComponent>();
    parent = &world.createObject("PoolParent");
  }
  PooledComponent* templ = nullptr;
  engine::SceneObject* parent = nullptr;
};

// Activation is left to the caller, so an element can be placed before it is enabled. Returning
// undoes the caller's changes: the clone is deactivated and moved back under the pool's parent.
TEST_F(MonoObjectPoolTest, ClonesHangUnderTheParentAndStayInactiveUntilPlaced) {
  MonoObjectPool<PooledComponent> pool(templ, parent, 2);
  ASSERT_EQ(parent->children().size(), 2u);
  for (PooledComponent* c : pool.getPooledList()) {
    EXPECT_EQ(c->object().parent(), parent);
    EXPECT_FALSE(c->object().activeSelf());
    EXPECT_EQ(c->returned, 1);
    EXPECT_EQ(c->object().transform().localPosition(), (engine::Vec3{1, 2, 3}));
  }
  PooledComponent* c = pool.getObject();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->object().activeSelf());  // handed out still deactivated
  EXPECT_EQ(c->retrieved, 1);

  auto& elsewhere = world.createObject("Elsewhere");
  c->transform().setParent(&elsewhere.transform());
  c->object().setActive(true);
  pool.returnToPool(c);
  EXPECT_FALSE(c->object().activeSelf());
  EXPECT_EQ(c->object().parent(), parent);
  EXPECT_EQ(c->returned, 2);
  EXPECT_TRUE(pool.getActiveList().empty());

  // Growing clones one more.
  pool.getObject();
  pool.getObject();
  EXPECT_NE(pool.getObject(), nullptr);
  EXPECT_EQ(parent->children().size(), 3u);
}

// One clone is active and one free when the scene goes, so both lists have to drop destroyed
// elements. Growing needs the parent, so with it gone getObject returns null.
TEST_F(MonoObjectPoolTest, ClonesDestroyedWithTheirSceneLeaveThePool) {
  world.defineScene("Level", [](engine::SceneBuilder& b) { b.object("LevelParent"); });
  world.defineScene("Empty", [](engine::SceneBuilder&) {});
  world.start("Level");
  engine::SceneObject* levelParent = world.find("LevelParent");
  MonoObjectPool<PooledComponent> pool(templ, levelParent, 2);
  pool.getObject();
  world.loadSceneAsync("Empty");
  world.stepFrames(2, testing_support::kFrame);
  EXPECT_TRUE(pool.getActiveList().empty());
  EXPECT_TRUE(pool.getPooledList().empty());
  EXPECT_EQ(pool.getObject(), nullptr);  // the parent is gone too
  EXPECT_TRUE(testing_support::logHas(world, "was destroyed outside its pool")) << testing_support::logDump(world);
}

}  // namespace

namespace {

// The registry the soak reads: a pool is listed while it lives, with what it holds.
TEST_F(MonoObjectPoolTest, LivePoolsAreListedWithTheirSizesUntilDestroyed) {
  // Taken as a baseline, so the test does not depend on which other pools are alive.
  const std::size_t before = PoolRegistry::live().size();
  auto find = [](const std::string& name) -> const PoolStats* {
    for (const PoolStats* p : PoolRegistry::live())
      if (p->poolName() == name) return p;
    return nullptr;
  };
  {
    ObjectPool<Pooled> plain("test.Pooled", 2);
    MonoObjectPool<PooledComponent> clones(templ, parent, 1);
    ASSERT_EQ(PoolRegistry::live().size(), before + 2);
    const PoolStats* p = find("test.Pooled");
    // A clone pool's name joins the component's type name and the template's name, which tells
    // apart pools of one component type.
    const PoolStats* c = find("test.PooledComponent (Zombie)");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(c, nullptr);
    plain.getObject();  // handed out still counts
    plain.getObject();
    plain.getObject();  // grows by one
    // Size is free plus active: two made at the start and one grown by the third call make 3.
    EXPECT_EQ(p->poolSize(), 3u);
    EXPECT_EQ(c->poolSize(), 1u);
  }
  // Both pools left the registry when the block ended, so the PoolStats pointers found inside it
  // must not be used from here on.
  EXPECT_EQ(PoolRegistry::live().size(), before);
  EXPECT_EQ(find("test.Pooled"), nullptr);
}

}  // namespace
