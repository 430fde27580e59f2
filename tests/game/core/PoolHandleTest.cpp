// Pool handles: they read as none once their object went back to its pool, and for scene
// components once the component is destroyed.
#include <gtest/gtest.h>

#include "core/MonoObjectPool.hpp"
#include "core/ObjectPool.hpp"
#include "core/PoolHandle.hpp"
#include "engine/Registration.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;

namespace {

struct Recycled;
// The handle the return hook reads, and what it read.
PoolHandle<Recycled>* g_watched = nullptr;
bool g_watchedReadDuringReturn = true;

struct Recycled : engine::Reflected, IReusable {
  void onReturnedToPool() override;
  void onRetrievedFromPool() override {}
};
void Recycled::onReturnedToPool() {
  if (g_watched) g_watchedReadDuringReturn = static_cast<bool>(*g_watched);
}

struct RecycledComponent : engine::Component, IReusable {
  void onReturnedToPool() override {}
  void onRetrievedFromPool() override {}
};

void registerHandleTestTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = engine::TypeRegistry::global();
  engine::registerType<Recycled>(r, "test.Recycled");
  engine::registerType<RecycledComponent>(r, "test.RecycledComponent");
}

class PoolHandleTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing_support::registerAllTypes();
    registerHandleTestTypes();
  }
  engine::World world;
};

TEST_F(PoolHandleTest, AHandleReadsNoneOnceItsObjectIsBackAndStaysNoneWhenItIsHandedOutAgain) {
  ObjectPool<Recycled> pool("test.Recycled", 1);
  Recycled* obj = pool.getObject();
  PoolHandle<Recycled> first = obj;
  ASSERT_EQ(first.get(), obj);
  EXPECT_EQ(first->poolGeneration(), obj->poolGeneration());  // operator-> reaches the object

  g_watched = &first;
  pool.returnToPool(obj);
  g_watched = nullptr;
  EXPECT_FALSE(first);
  EXPECT_EQ(first.get(), nullptr);
  EXPECT_EQ(first.rawUnchecked(), obj);
  EXPECT_FALSE(g_watchedReadDuringReturn);  // already none while the hook runs

  // The same object handed out again is a new hand-out: the old handle stays none.
  ASSERT_EQ(pool.getObject(), obj);
  PoolHandle<Recycled> second = obj;
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), obj);
  EXPECT_FALSE(first == second);
  EXPECT_TRUE(second == PoolHandle<Recycled>(obj));

  pool.returnAll();
  EXPECT_FALSE(second);
}

TEST_F(PoolHandleTest, EmptyHandlesAndObjectsFromNoPool) {
  PoolHandle<Recycled> none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_TRUE(none == PoolHandle<Recycled>(nullptr));

  // An object that never was in a pool is valid until it is returned to one.
  Recycled loose;
  PoolHandle<Recycled> handle = &loose;
  EXPECT_EQ(handle.get(), &loose);
  ObjectPool<Recycled> pool("test.Recycled", 0);
  pool.returnToPool(&loose);
  EXPECT_FALSE(handle);
  handle.reset();
  EXPECT_EQ(handle.rawUnchecked(), nullptr);
  ASSERT_EQ(pool.getObject(), &loose);
  pool.returnToPool(&loose);  // back before the pool is gone
}

TEST_F(PoolHandleTest, ComponentHandlesReadNoneWhenReturnedOrDestroyedWithTheirScene) {
  auto& templ = world.createTemplate("Probe");
  auto* prefab = &templ.addComponent<RecycledComponent>();
  world.defineScene("Level", [](engine::SceneBuilder& b) { b.object("PoolParent"); });
  world.defineScene("Empty", [](engine::SceneBuilder&) {});
  world.start("Level");
  MonoObjectPool<RecycledComponent> pool(prefab, world.find("PoolParent"), 2);

  RecycledComponent* returned = pool.getObject();
  PoolHandle<RecycledComponent> returnedHandle = returned;
  pool.returnToPool(returned);
  EXPECT_FALSE(returnedHandle);

  RecycledComponent* kept = pool.getObject();
  PoolHandle<RecycledComponent> keptHandle = kept;
  ASSERT_EQ(keptHandle.get(), kept);
  // Destroyed with the scene and never returned: the generation did not move, the handle
  // still reads none.
  world.loadSceneAsync("Empty");
  world.stepFrames(2, testing_support::kFrame);
  EXPECT_FALSE(keptHandle);
  EXPECT_EQ(keptHandle.get(), nullptr);
}

}  // namespace
