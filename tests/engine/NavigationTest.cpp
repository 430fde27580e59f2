// Navigation mesh built at scene load from marked colliders, and agents walking it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsTestSupport.hpp"
#include "engine/Navigation.hpp"
#include "engine/Physics.hpp"
#include "engine/Registration.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::kFrame;

namespace {

// A 20 x 20 floor split by a wall along z (x = 0, |z| < 6), a separate island at x = 30, an
// unmarked crate, an agent west of the wall and a trigger volume east of it.
const char* const kLayout = R"({
  "settings": {"navigation": {"agentRadius": 0.3, "agentHeight": 1.8, "maxClimb": 0.4}},
  "objects": [
    {"name": "Floor", "position": [0, -0.1, 0], "components": [
      {"type": "BoxCollider", "size": [20, 0.2, 20], "navigationGeometry": "Walkable"}]},
    {"name": "Wall", "position": [0, 1.5, 0], "components": [
      {"type": "BoxCollider", "size": [0.5, 3, 12], "navigationGeometry": "Obstacle"}]},
    {"name": "Island", "position": [30, -0.1, 0], "components": [
      {"type": "BoxCollider", "size": [4, 0.2, 4], "navigationGeometry": "Walkable"}]},
    {"name": "Crate", "position": [-5, 0.5, 3], "components": [{"type": "BoxCollider"}]},
    {"name": "Goal", "position": [5, 1, 0], "components": [
      {"type": "BoxCollider", "size": [1, 2, 1], "isTrigger": true}, {"type": "GoalLog"}]},
    {"name": "Agent", "position": [-5, 0, 0], "components": [
      {"type": "NavAgent", "speed": 2, "stoppingDistance": 0.5},
      {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8}]}
  ]})";

// Receives what GoalLog sees. The scene creates that component by its type name, so the test has
// no chance to hand it a pointer. It is null outside the fixture's tests, and events are then
// dropped.
std::vector<std::string>* g_log = nullptr;

// Sits on the Goal trigger in the layout and notes the name of each object that enters.
struct GoalLog : Component {
  void onTriggerEnter(Collider& other) override {
    if (g_log) g_log->push_back("enter " + other.object().name());
  }
};

// Sets a destination in its update and reads the remaining distance in both passes.
struct Probe : Component {
  Vec3 target;
  // Set by the test to ask for one request. It is cleared on use, so later frames do not plan the
  // path again.
  bool send = false;
  // Both start at -1, which no distance can be, so a pass that did not run is noticed.
  float atUpdate = -1, atLateUpdate = -1;
  bool pendingAtUpdate = false;
  void onUpdate() override {
    // Used without a null check, so a Probe has to sit on an object that has a NavAgent.
    auto* agent = object().getComponent<NavAgent>();
    if (send) {
      send = false;
      agent->setDestination(target);
    }
    // Read straight after the request in the same pass, before the navigation step has had a
    // chance to answer it.
    atUpdate = agent->remainingDistance();
    pendingAtUpdate = agent->pathPending();
  }
  // Late update comes after the navigation step, so by now the path is known and the agent has
  // walked one frame of it.
  void onLateUpdate() override { atLateUpdate = object().getComponent<NavAgent>()->remainingDistance(); }
};

// Gives each test its own data folder and World with three scene files to choose from. Tests on
// the main layout call startLayout, which loads it and returns the agent. The others start or load
// a scene by name.
class NavigationTest : public ::testing::Test {
protected:
  void SetUp() override {
    physics_test::registerTypes();
    // The global registry outlives a single test, so the type is registered only the first time.
    if (!TypeRegistry::global().find<GoalLog>()) registerType<GoalLog>(TypeRegistry::global(), "test.GoalLog");
    g_log = &triggers;
    data.write("scenes/Nav.json", kLayout);
    data.write("scenes/Empty.json", R"({"objects": [{"name": "Nothing"}]})");
    // Has one setting of the wrong type and one unknown name over a usable floor, so a test can
    // see that both are reported and a mesh is built all the same.
    data.write("scenes/BadSettings.json", R"({"settings": {"navigation": {"agentRadius": "wide", "speed": 1}},
      "objects": [{"name": "Floor", "components": [
        {"type": "BoxCollider", "size": [10, 0.2, 10], "navigationGeometry": "Walkable"}]}]})");
    for (const char* name : {"Nav", "Empty", "BadSettings"})
      world.defineSceneFile(name, data.root() / "scenes" / (std::string(name) + ".json"));
  }
  // triggers is declared after world and so is destroyed before it. Clearing the pointer first
  // keeps events raised during the world's teardown from writing to a dead vector.
  void TearDown() override { g_log = nullptr; }

  NavAgent& startLayout() {
    world.service<NavigationWorld>();  // up before the scene, so its hook builds the mesh
    EXPECT_TRUE(world.start("Nav"));
    NavAgent* agent = world.findComponent<NavAgent>("Agent");
    EXPECT_TRUE(agent);
    return *agent;
  }

  physics_test::DataDir data;
  // Built from data.config(), so data has to be declared above it. It also means the folder
  // outlives the world.
  World world{data.config()};
  std::vector<std::string> triggers;
};

TEST_F(NavigationTest, AgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
  NavAgent& agent = startLayout();
  ASSERT_TRUE(world.service<NavigationWorld>().mesh()) << testing_support::logDump(world);
  EXPECT_EQ(world.service<NavigationWorld>().settings().agentRadius, 0.3f);
  EXPECT_EQ(agent.speed(), 2.0f);
  EXPECT_EQ(agent.remainingDistance(), 0) << "no request yet";
  auto& probe = agent.object().addComponent<Probe>();
  const Vec3 target{5, 0, 0};
  // The request goes through the probe so that it is made inside the update pass, not between
  // frames.
  probe.target = target;
  probe.send = true;

  world.step(kFrame);
  EXPECT_TRUE(probe.pendingAtUpdate);
  EXPECT_EQ(probe.atUpdate, std::numeric_limits<float>::infinity()) << "not computed during the update pass";
  ASSERT_TRUE(std::isfinite(probe.atLateUpdate)) << "computed in the same frame's navigation step";
  EXPECT_FALSE(agent.pathPending());
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
  EXPECT_GE(agent.pathCorners().size(), 3u) << "the straight line is blocked";
  // The late reading is one frame of walking short, at speed 2, so adding that back gives the
  // length of the whole path.
  const float firstRemaining = probe.atLateUpdate + 2.0f * kFrame;  // one frame was walked already
  // Both legs round the wall make 2 * sqrt(61), about 15.62, less half a unit of slack.
  EXPECT_GT(firstRemaining, 2 * std::sqrt(5.0f * 5.0f + 6.0f * 6.0f) - 0.5f);

  Vec3 last = agent.transform().position();
  float widest = 0;
  // Starts at 1 because the step that planned the path also walked.
  int frames = 1;
  // The frame limit ends the test with a failure below if the agent never arrives.
  while (agent.remainingDistance() > agent.stoppingDistance() && frames < 2000) {
    world.step(kFrame);
    ++frames;
    const Vec3 now = agent.transform().position();
    if ((last.x < 0) != (now.x < 0)) {
      // The fraction of this frame's move at which x is 0: going from -0.01 to 0.03 gives 0.25.
      // The signs differ, so the divisor is not zero.
      const float t = last.x / (last.x - now.x);
      EXPECT_GE(std::fabs(last.z + (now.z - last.z) * t), 6.0f) << "crossed the wall at frame " << frames;
    }
    last = now;
    widest = std::max(widest, std::fabs(now.z));
  }
  EXPECT_GE(widest, 6.0f) << "went round the end of the wall";
  const Vec3 end = agent.transform().position();
  // Height is left out, so a small difference between the mesh and the target's y does not count
  // as distance.
  EXPECT_LE(distance(Vec3{end.x, 0, end.z}, target), 0.5f + 1e-3f);
  EXPECT_GE(distance(Vec3{end.x, 0, end.z}, target), 0.5f - 1e-3f) << "stops at the stopping distance";
  // Constant speed: the walk took the path length (less the stopping distance) over the speed.
  EXPECT_NEAR(frames * kFrame * 2.0f, firstRemaining - 0.5f, 2.0f * kFrame);
  world.stepFrames(10, kFrame);
  EXPECT_TRUE(approxEqual(agent.transform().position(), end)) << "arrived agents stay";
  // The goal box covers 4.5 to 5.5 in x and -0.5 to 0.5 in z. Stopping 0.5 from its centre leaves
  // the agent overlapping it, and comparing the whole list shows that it entered exactly once.
  EXPECT_EQ(triggers, (std::vector<std::string>{"enter Agent"})) << "an agent is a moving body for triggers";
}

TEST_F(NavigationTest, PathQueryStatus) {
  NavAgent& agent = startLayout();
  struct Case {
    const char* name;
    Vec3 from, to;
    NavPathStatus status;
  };
  const Case cases[] = {
      {"reachable", {-5, 0, 0}, {5, 0, 0}, NavPathStatus::Complete},
      {"target off the mesh", {-5, 0, 0}, {5, 0, 40}, NavPathStatus::Partial},
      {"target on an unconnected island", {-5, 0, 0}, {30, 0, 0}, NavPathStatus::Partial},
      {"start off the mesh", {50, 0, 50}, {5, 0, 0}, NavPathStatus::Invalid},
  };
  for (const Case& c : cases) {
    // calculatePath starts from where the agent stands, so moving the transform is how each row
    // chooses its start.
    agent.transform().setPosition(c.from);
    NavPath path;
    // The return value is true for a partial path as well, and only an invalid start gives false.
    EXPECT_EQ(agent.calculatePath(c.to, path), c.status != NavPathStatus::Invalid) << c.name;
    EXPECT_EQ(path.status(), c.status) << c.name;
    if (c.status == NavPathStatus::Invalid) {
      EXPECT_TRUE(path.corners().empty()) << c.name;
      EXPECT_EQ(path.length(), 0) << c.name;
      // There are no corners here, so front() and back() below must not be reached.
      continue;
    }
    ASSERT_GE(path.corners().size(), 2u) << c.name;
    EXPECT_NEAR(path.corners().front().x, c.from.x, 0.2f) << c.name;
    if (c.status == NavPathStatus::Complete) {
      EXPECT_NEAR(path.corners().back().x, c.to.x, 0.2f) << c.name;
    } else {
      // The floor ends at z = 10, so the path has to stop short of a target at z = 40.
      EXPECT_LT(path.corners().back().z, 10.0f) << c.name << ": ends on the mesh";
    }
  }
  // The last row left the agent at (50, 0, 50). The request is still accepted, and the failure
  // shows only once the step has searched for a path.
  EXPECT_TRUE(agent.setDestination({5, 0, 40}));
  world.step(kFrame);
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid) << "the agent stands off the mesh";
  EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
}

TEST_F(NavigationTest, StopResumeRotationWarpAndTimeScale) {
  NavAgent& agent = startLayout();
  Transform& t = agent.transform();
  EXPECT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.setDestination({-5, 0, 8}));

  agent.stop();
  world.stepFrames(4, kFrame);
  EXPECT_TRUE(approxEqual(t.position(), {-5, 0, 0})) << "stopped";
  // Stopping holds back the movement but not the planning: the straight way from z = 0 to 8 is
  // already measured.
  EXPECT_NEAR(agent.remainingDistance(), 8, 0.2f) << "the path is still computed";

  agent.resume();
  world.step(kFrame);
  // One frame at speed 2 covers 2 * kFrame. The later checks add to this same distance.
  EXPECT_NEAR(t.position().z, 2 * kFrame, 1e-3f);
  EXPECT_TRUE(approxEqual(t.forward(), {0, 0, 1}, 1e-3f)) << "faces along the path";

  agent.setUpdateRotation(false);
  // Turned to face +x while the path runs along +z, to show that movement does not depend on the
  // facing.
  t.setRotation(angleAxis(90, Vec3::up()));
  world.step(kFrame);
  EXPECT_NEAR(t.position().z, 4 * kFrame, 1e-3f);
  EXPECT_TRUE(approxEqual(t.forward(), {1, 0, 0}, 1e-3f)) << "rotation left alone";

  world.time().setTimeScale(0);
  world.stepFrames(3, kFrame);
  EXPECT_NEAR(t.position().z, 4 * kFrame, 1e-3f) << "no movement at time scale 0";
  world.time().setTimeScale(0.5f);
  world.stepFrames(2, kFrame);
  // Two frames at half speed add 2 * kFrame to the earlier 4.
  EXPECT_NEAR(t.position().z, 6 * kFrame, 1e-3f) << "scaled time";

  // A warp drops the request along with the path, so the remaining distance is 0, as for an agent
  // that was never sent anywhere.
  EXPECT_TRUE(agent.warp({3, 0.05f, 3}));
  EXPECT_NEAR(t.position().x, 3, 1e-3f);
  EXPECT_NEAR(t.position().z, 3, 1e-3f);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0);
  EXPECT_FALSE(agent.warp({50, 0, 50}));

  // Setting the transform directly is not checked against the mesh, unlike warp, which has just
  // refused this same point.
  t.setPosition({50, 0, 50});
  EXPECT_FALSE(agent.isOnNavMesh());
  agent.setEnabled(false);
  EXPECT_FALSE(agent.setDestination({5, 0, 0})) << "not active and enabled";
}

// Along a straight stretch the facing comes out the same each step and is not set again, unless
// something else turned the object meanwhile.
TEST_F(NavigationTest, AnAgentTurnedByOthersFacesAlongItsPathAgain) {
  NavAgent& agent = startLayout();
  Transform& t = agent.transform();
  ASSERT_TRUE(agent.setDestination({-5, 0, 8}));
  // A few steps first, so that the facing has settled before something else turns the object.
  world.stepFrames(3, kFrame);
  ASSERT_TRUE(approxEqual(t.forward(), {0, 0, 1}, 1e-3f));
  t.setRotation(angleAxis(90, Vec3::up()));
  world.step(kFrame);
  EXPECT_TRUE(approxEqual(t.forward(), {0, 0, 1}, 1e-3f)) << "the next step faces along the path";
}

// A stopped agent keeps its position, so each re-planned path can be set beside a fresh search
// from the same point.
TEST_F(NavigationTest, ARePlannedDestinationGivesTheCornersOfAFreshSearch) {
  NavAgent& agent = startLayout();
  agent.stop();
  // Sends the agent on from whatever path it already has, then compares corner by corner with
  // calculatePath from the same spot. The order of the calls below matters, since each one starts
  // from the path the call before it left behind.
  auto expectFresh = [&](Vec3 target, const char* what) {
    ASSERT_TRUE(agent.setDestination(target)) << what;
    world.step(kFrame);
    NavPath fresh;
    ASSERT_TRUE(agent.calculatePath(target, fresh)) << what;
    EXPECT_EQ(agent.pathStatus(), fresh.status()) << what;
    ASSERT_EQ(agent.pathCorners().size(), fresh.corners().size()) << what;
    for (std::size_t i = 0; i < fresh.corners().size(); ++i)
      EXPECT_TRUE(approxEqual(agent.pathCorners()[i], fresh.corners()[i], 1e-4f)) << what << ", corner " << i;
  };
  // Moves the target from z = -3 to -0.1 in steps of 0.1, each a small change to the path already
  // held.
  for (int i = 0; i < 30; ++i) expectFresh({5, 0, -3 + 0.1f * static_cast<float>(i)}, "the target walks");
  // From here on the targets jump, so the path already held is of little or no use for the new
  // one.
  expectFresh({5, 0, -9}, "a jump past the corridor's end");
  expectFresh({-5, 0, 8}, "a jump to the agent's own side");
  expectFresh({5, 0, 40}, "off the mesh");
  expectFresh({5, 0, 2}, "back on it");
  // Off the axis of the wall, so that one way round is the shorter.
  for (int i = 0; i < 3; ++i) expectFresh({30, 0, 1 + 0.1f * static_cast<float>(i)}, "out of reach on the island");
  expectFresh({4, 0, 2}, "within reach again");
}

TEST_F(NavigationTest, AKeptPathIsNotFollowedOnARebuiltMesh) {
  NavAgent& agent = startLayout();
  agent.stop();
  // The target lies south of the wall's middle, which makes the southern way round the shorter.
  ASSERT_TRUE(agent.setDestination({5, 0, -3}));
  world.step(kFrame);
  ASSERT_EQ(agent.pathStatus(), NavPathStatus::Complete);
  ASSERT_LT(agent.pathCorners()[1].z, -6) << "round the south end of the wall";
  // The south gap closes: the way round is now by the north end.
  SceneObject& block = world.createObject("Block");
  block.transform().setPosition({0, 1.5f, -8});
  auto& box = block.addComponent<BoxCollider>();
  // Centred on z = -8, it reaches from -10.25 to -5.75: past the floor's edge on one side and into
  // the wall's end at -6 on the other, so no gap is left.
  box.setSize({0.5f, 3, 4.5f});
  box.setNavigationGeometry(NavigationGeometry::Obstacle);
  // Has to come after the collider is sized and marked, so that the new mesh includes it.
  ASSERT_TRUE(world.service<NavigationWorld>().rebuild());
  // Only 0.1 from the last target, so the earlier path would nearly fit. It runs through the
  // closed gap, though, and must not be reused.
  ASSERT_TRUE(agent.setDestination({5, 0, -2.9f}));
  world.step(kFrame);
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
  ASSERT_GE(agent.pathCorners().size(), 3u);
  EXPECT_GT(agent.pathCorners()[1].z, 6) << "round the north end";
}

TEST_F(NavigationTest, MeshFollowsTheScene) {
  world.service<NavigationWorld>();
  ASSERT_TRUE(world.start("Empty"));
  EXPECT_FALSE(world.service<NavigationWorld>().mesh()) << "no navigation geometry, no mesh";
  // A scene without navigation geometry is a normal case and must not leave a message in the log.
  EXPECT_FALSE(testing_support::logHas(world, "NavigationWorld")) << testing_support::logDump(world);

  world.loadSceneAsync("BadSettings");
  // The requested scene takes over during a step, and its mesh is there once that step returns.
  world.step(kFrame);
  EXPECT_TRUE(world.service<NavigationWorld>().mesh()) << "built with the defaults";
  EXPECT_TRUE(testing_support::logHas(
      world, "scene \"BadSettings\": settings.navigation.agentRadius: expected a number, found a string"))
      << testing_support::logDump(world);
  EXPECT_TRUE(testing_support::logHas(world, "scene \"BadSettings\": settings.navigation.speed: unknown field"));
}

TEST_F(NavigationTest, ARepeatedPointQueryAnswersForTheCurrentMesh) {
  startLayout();
  NavigationWorld& navigation = world.service<NavigationWorld>();
  const Vec3 overIsland{30, 0.5f, 0}, box{1, 1, 1};
  ASSERT_TRUE(navigation.nearestPoint(overIsland, box));
  // Asking the same thing twice in a row gives a remembered answer its chance to be used. The
  // check after the scene change then shows that no such answer outlives the mesh it came from.
  EXPECT_NEAR(navigation.nearestPoint(overIsland, box)->x, 30, 0.01f) << "asked twice, same answer";
  world.loadSceneAsync("BadSettings");  // a 10 x 10 floor only
  world.step(kFrame);
  EXPECT_FALSE(navigation.nearestPoint(overIsland, box)) << "the island went with its scene";
  // The new floor is found, so the miss above is not just a scene without a mesh.
  EXPECT_TRUE(navigation.nearestPoint({0, 0.5f, 0}, box));
}

// The opposite order to startLayout: nothing asks for the navigation service before the scene is
// loaded, so its load hook cannot have built the mesh.
TEST(Navigation, ServiceStartedByTheFirstAgentBuildsOnFirstUse) {
  physics_test::registerTypes();
  // This test does not use the fixture, so it has to register the type itself when it runs first
  // or alone.
  if (!TypeRegistry::global().find<GoalLog>()) registerType<GoalLog>(TypeRegistry::global(), "test.GoalLog");
  physics_test::DataDir data;
  data.write("scenes/Nav.json", kLayout);
  World world(data.config());
  ASSERT_TRUE(world.start("Nav"));
  NavAgent* agent = world.findComponent<NavAgent>("Agent");
  ASSERT_TRUE(agent);
  // No frame has been stepped yet, so this query itself has to find a mesh ready or have it built.
  EXPECT_TRUE(agent->isOnNavMesh());
  NavPath path;
  EXPECT_TRUE(agent->calculatePath({5, 0, 0}, path));
  EXPECT_EQ(path.status(), NavPathStatus::Complete);
}

}  // namespace
