// Contracts broken by code: a debug or sanitizer build stops at them, a release build logs them
// and goes on.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::kFrame;

namespace {

struct Reentrant : Component {
  void onUpdate() override { object().world().step(kFrame); }
};

// Runs `broken` and checks that it breaks the contract named by `message`: the process stops in
// a build with fatal asserts, the world's log has the line otherwise.
template <class F>
void expectContractBreak(World& world, F broken, const std::string& message) {
#if defined(VELDRUN_ASSERTS_FATAL)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(broken(), message);
  (void)world;
#else
  broken();
  EXPECT_TRUE(testing_support::logHas(world, "contract broken: " + message)) << testing_support::logDump(world);
#endif
}

TEST(ContractTest, ReachingThroughAnEmptyOrDeadRef) {
  World world;
  world.defineScene("Level", [](SceneBuilder& b) { b.object("Doomed"); });
  world.defineScene("Empty", [](SceneBuilder&) {});
  world.start("Level");
  Ref<SceneObject> dead = world.find("Doomed");
  world.loadSceneAsync("Empty");
  world.stepFrames(2, kFrame);
  ASSERT_FALSE(dead);

  Ref<SceneObject> empty;
  expectContractBreak(world, [&] { EXPECT_EQ(empty.operator->(), nullptr); }, "dereferencing a Ref");
  expectContractBreak(world, [&] { EXPECT_EQ(dead.operator->(), nullptr); }, "dereferencing a Ref");
}

TEST(ContractTest, SteppingAWorldFromInsideItsOwnStep) {
  World world;
  world.createObject("Loop").addComponent<Reentrant>();
  expectContractBreak(world, [&] { world.step(kFrame); }, "World::step called from inside its own step");
#if !defined(VELDRUN_ASSERTS_FATAL)
  EXPECT_EQ(world.time().frameCount(), 1u);  // the inner step did not run
#endif
}

}  // namespace
