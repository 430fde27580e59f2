// Simulated rigid bodies: gravity, contact with level solids and each other, kinematic switching,
// pause, determinism and the scene's gravity setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestSupport.hpp"
#include "engine/Dynamics.hpp"
#include "engine/Physics.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::kFrame;

namespace {

// Builds small scenes from boxes placed by their centre. A collider alone is a fixed solid, and
// adding a RigidBody makes it a body that can fall.
class DynamicsTest : public ::testing::Test {
protected:
  void SetUp() override { physics_test::registerTypes(); }

  static SceneObject& solid(World& w, const std::string& name, Vec3 position, Vec3 size) {
    SceneObject& o = w.createObject(name);
    o.transform().setPosition(position);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
  }
  // The default crate is a cube of side 0.5, so at rest on the floor its centre is at y = 0.25.
  static RigidBody& crate(World& w, const std::string& name, Vec3 position, Vec3 size = {0.5f, 0.5f, 0.5f}) {
    SceneObject& o = solid(w, name, position, size);
    return o.addComponent<RigidBody>();
  }
  // Takes whole frames until the summed time reaches `seconds`, so a run may last slightly longer
  // than asked.
  static void run(World& w, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) w.step(kFrame);
  }
  // A floor whose top is at y = 0.
  static void floor(World& w) { solid(w, "Floor", {0, -0.5f, 0}, {20, 1, 20}); }

  // Nine pieces in a loose 3-high stack, a little off-centre so that it topples.
  static std::vector<RigidBody*> stack(World& w) {
    // Cubes of side 0.5 stand 0.52 apart, so they start without touching, and each level is
    // shifted 0.3 along x. Piece8, for example, has level 2 and i = 2, which puts it at x = 0.6 +
    // 0.52 = 1.12 and y = 0.26 + 1.04 = 1.3.
    std::vector<RigidBody*> pieces;
    for (int level = 0; level < 3; ++level)
      for (int i = 0; i < 3; ++i)
        pieces.push_back(&crate(w, "Piece" + std::to_string(level * 3 + i),
                                {0.3f * static_cast<float>(level) + 0.52f * static_cast<float>(i - 1),
                                 0.26f + 0.52f * static_cast<float>(level), 0.05f * static_cast<float>(i)}));
    return pieces;
  }
};

TEST_F(DynamicsTest, ABoxDroppedOnAFloorComesToRestOnIt) {
  World w;
  floor(w);
  RigidBody& box = crate(w, "Box", {0, 3, 0});
  w.step(kFrame);
  EXPECT_TRUE(box.isSimulated());
  run(w, 0.5f);
  // From y = 3, passing below 2 within half a second takes an acceleration of about 8 or more, so
  // a body that merely drifts down fails.
  EXPECT_LT(box.transform().position().y, 2.0f) << "falls under gravity";
  EXPECT_LT(box.velocity().y, 0.0f);
  run(w, 4.0f);
  EXPECT_NEAR(box.transform().position().y, 0.25f, 0.03f) << "rests on the floor's top";
  EXPECT_TRUE(box.isSleeping());
  EXPECT_NEAR(length(box.velocity()), 0.0f, 0.01f);
}

TEST_F(DynamicsTest, AStackFallsApartAndSettlesOnTheFloor) {
  World w;
  floor(w);
  std::vector<RigidBody*> pieces = stack(w);
  std::vector<Vec3> start;
  for (RigidBody* p : pieces) start.push_back(p->transform().position());
  run(w, 8.0f);
  int moved = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Vec3 p = pieces[i]->transform().position();
    // However a cube comes to lie, its centre is at least 0.25 above the floor. The bound leaves
    // 0.05 for sinking into the contact.
    EXPECT_GT(p.y, 0.2f) << "piece " << i << " stays above the floor";
    EXPECT_TRUE(pieces[i]->isSleeping()) << "piece " << i << " settles";
    // Closing the small gaps between levels lowers the top one by only 0.01 + 0.02 + 0.02 = 0.05,
    // so settling straight down does not count as moved.
    if (distance(p, start[i]) > 0.1f) ++moved;
  }
  EXPECT_GE(moved, 3) << "the upper levels fall off";
  // The nine crates are simulated themselves and must not be counted as mirrored solids as well.
  EXPECT_LE(w.service<PhysicsWorld>().dynamics().mirroredCount(), 1u) << "only the floor is mirrored";
}

TEST_F(DynamicsTest, SwitchingKinematicFreezesTheBodyWhereItIs) {
  World w;
  floor(w);
  RigidBody& box = crate(w, "Box", {0, 5, 0});
  run(w, 0.4f);
  // Takes effect without a step: the body has left the simulation and lost its velocity by the
  // next lines.
  box.setKinematic(true);
  const Vec3 frozen = box.transform().position();
  EXPECT_FALSE(box.isSimulated());
  EXPECT_EQ(box.velocity(), Vec3{});
  run(w, 1.0f);
  EXPECT_EQ(box.transform().position(), frozen);
  // Moved by its transform while kinematic, simulated again from there, at rest.
  box.transform().setPosition({1, 2, 0});
  box.setKinematic(false);
  // Unlike the switch to kinematic, the return is checked after a step. One frame of gravity keeps
  // the speed well under 0.5, whereas the speed from the earlier 0.4 s fall would exceed it if it
  // had been kept.
  w.step(kFrame);
  EXPECT_TRUE(box.isSimulated());
  EXPECT_NEAR(box.transform().position().y, 2.0f, 0.01f);
  EXPECT_GT(box.velocity().y, -0.5f) << "starts at rest";
}

TEST_F(DynamicsTest, TimeScaleZeroStopsTheSimulation) {
  World w;
  floor(w);
  RigidBody& box = crate(w, "Box", {0, 5, 0});
  run(w, 0.2f);
  w.time().setTimeScale(0);
  // The reference position is taken after one step at scale zero, so the comparison covers paused
  // steps only.
  w.step(kFrame);
  const Vec3 paused = box.transform().position();
  run(w, 1.0f);
  EXPECT_EQ(box.transform().position(), paused);
  w.time().setTimeScale(1);
  run(w, 0.2f);
  EXPECT_LT(box.transform().position().y, paused.y);
}

TEST_F(DynamicsTest, TheSameRunTwiceGivesIdenticalPlacements) {
  auto placements = [] {
    World w;
    floor(w);
    std::vector<RigidBody*> pieces = stack(w);
    std::vector<Vec3> out;
    // Every third frame is half as long again, so the runs must also agree under uneven frame
    // times. Each run has its own world, and the positions are compared exactly, without a
    // tolerance.
    for (int frame = 0; frame < 150; ++frame) w.step(frame % 3 == 0 ? kFrame * 1.5f : kFrame);
    for (RigidBody* p : pieces) out.push_back(p->transform().position());
    return out;
  };
  const std::vector<Vec3> first = placements();
  EXPECT_EQ(first, placements());
}

TEST_F(DynamicsTest, OnlyNonKinematicBodiesWithMassAndASolidShapeAreSimulated) {
  World w;
  floor(w);
  RigidBody& kinematic = crate(w, "Kinematic", {0, 3, 0});
  kinematic.setKinematic(true);
  RigidBody& massless = crate(w, "Massless", {2, 3, 0});
  massless.setMass(0);
  SceneObject& zone = w.createObject("Zone");
  zone.transform().setPosition({4, 3, 0});
  // A trigger is not a solid shape, so the body added to this object has nothing to collide with
  // and stays out of the simulation.
  zone.addComponent<BoxCollider>().setTrigger(true);
  RigidBody& triggerOnly = zone.addComponent<RigidBody>();
  run(w, 1.0f);
  const RigidBodyDynamics& dynamics = w.service<PhysicsWorld>().dynamics();
  EXPECT_EQ(dynamics.simulatedCount(), 0u);
  EXPECT_EQ(dynamics.mirroredCount(), 0u) << "nothing is mirrored while nothing simulates";
  for (RigidBody* b : {&kinematic, &massless, &triggerOnly}) EXPECT_EQ(b->transform().position().y, 3.0f);
  // Giving the body mass is enough to bring it into the simulation on later steps; it need not be
  // created again.
  massless.setMass(2);
  run(w, 0.5f);
  EXPECT_TRUE(massless.isSimulated());
  EXPECT_LT(massless.transform().position().y, 3.0f);
}

TEST_F(DynamicsTest, BodiesStopWhenTheirObjectIsHiddenAndLayersThatDoNotCollidePassThrough) {
  World w;
  floor(w);
  // Only the pair of layers 0 and 5 is switched off. The floor stays on the default layer and the
  // ghost moves to 5.
  w.service<PhysicsWorld>().setLayersCollide(0, 5, false);
  RigidBody& ghost = crate(w, "Ghost", {0, 1, 0});
  ghost.object().setLayer(5);
  RigidBody& hidden = crate(w, "Hidden", {2, 1, 0});
  w.step(kFrame);
  hidden.object().setActive(false);
  // Hiding the object ends the simulation at once, before another step, so the position read next
  // is where it must stay.
  EXPECT_FALSE(hidden.isSimulated());
  const Vec3 left = hidden.transform().position();
  run(w, 1.5f);
  // The floor fills y from -1 to 0, so a centre below -1 has gone right through it.
  EXPECT_LT(ghost.transform().position().y, -1.0f) << "falls through a floor its layer ignores";
  EXPECT_EQ(hidden.transform().position(), left);
  hidden.object().setActive(true);
  w.step(kFrame);
  EXPECT_TRUE(hidden.isSimulated());
}

TEST_F(DynamicsTest, GravityComesFromTheSceneSettings) {
  physics_test::DataDir data;
  data.write("scenes/Moon.json", R"({"settings": {"physics": {"gravity": [0, -1.6, 0]}},
    "objects": [{"name": "Box", "position": [0, 10, 0], "components": [
      {"type": "BoxCollider"}, {"type": "RigidBody", "mass": 2}]}]})");
  data.write("scenes/Bad.json", R"({"settings": {"physics": {"gravity": "down", "drag": 1}},
    "objects": [{"name": "Nothing"}]})");
  World w{data.config()};
  w.defineSceneFile("Moon", data.root() / "scenes" / "Moon.json");
  w.defineSceneFile("Bad", data.root() / "scenes" / "Bad.json");
  ASSERT_TRUE(w.start("Moon"));
  // The scene's gravity is already in place when start returns, before any step.
  EXPECT_EQ(w.service<PhysicsWorld>().dynamics().gravity(), (Vec3{0, -1.6f, 0}));
  run(w, 1.0f);
  RigidBody* box = w.findComponent<RigidBody>("Box");
  ASSERT_TRUE(box);
  // After one second from rest the speed is 1.6 * 1 = 1.6 downwards, whatever the mass of 2. The
  // tolerance covers an extra frame.
  EXPECT_NEAR(box->velocity().y, -1.6f, 0.1f);

  auto load = w.loadSceneAsync("Bad");
  // The step limit turns a load that never finishes into a failed assertion instead of an endless
  // loop.
  for (int i = 0; i < 10 && !load->isDone(); ++i) w.step(kFrame);
  ASSERT_TRUE(load->isDone());
  // An unreadable gravity falls back to the default; the value set by Moon must not carry over
  // into the next scene.
  EXPECT_EQ(w.service<PhysicsWorld>().dynamics().gravity(), RigidBodyDynamics::kDefaultGravity);
  EXPECT_TRUE(testing_support::logHas(w, "scene \"Bad\": settings.physics.gravity: expected three numbers"));
  EXPECT_TRUE(testing_support::logHas(w, "scene \"Bad\": settings.physics.drag: unknown field"));
}

}  // namespace
