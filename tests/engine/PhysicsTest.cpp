// Colliders, triggers and the character controller through the component layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestSupport.hpp"
#include "engine/Physics.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::kFrame;

namespace {

// Exercises the physics service through scene objects and components rather than by calling a
// solver directly. The fixture owns a World and takes its PhysicsWorld service. Its helpers build
// colliders, kinematic movers and logging triggers, and step() runs one frame and returns the
// trigger events of that frame alone. Ray queries need no frame step to see a change, whereas
// trigger events are raised only by a step. The character tests add a floor, a wall and a
// controller to the same fixture. Two tests build Worlds of their own, either for a fresh start
// per case or to load a project file.
constexpr int kPlayer = 12;
constexpr int kEnemy = 9;

// Records trigger callbacks as "enter <trigger object> <other object>".
struct TriggerLog : Component {
  // Not owned. While it is null, note() drops the event, so a log records nothing until a test
  // points it at a vector.
  std::vector<std::string>* out = nullptr;
  void onTriggerEnter(Collider& other) override { note("enter", other); }
  void onTriggerExit(Collider& other) override { note("exit", other); }
  void note(const char* what, Collider& other) {
    if (out) out->push_back(std::string(what) + " " + object().name() + " " + other.object().name());
  }
};

// Declaration order matters among the members: physics is initialised from world, so world has to
// be declared, and thus constructed, before it.
class PhysicsTest : public ::testing::Test {
protected:
  void SetUp() override { physics_test::registerTypes(); }

  // The object's active flag, layer and position are set before the collider is added. With active
  // = false the collider is therefore added to an object that is already inactive, and joins the
  // world only on a later setActive(true).
  BoxCollider& box(const std::string& name, Vec3 position, Vec3 size = Vec3::one(), int layer = 0,
                   bool active = true) {
    SceneObject& o = world.createObject(name);
    o.setActive(active);
    o.setLayer(layer);
    o.transform().setPosition(position);
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    return c;
  }
  // A kinematic body moved by the test.
  SceneObject& mover(const std::string& name, Vec3 position, bool active = true) {
    BoxCollider& c = box(name, position, {0.5f, 0.5f, 0.5f}, 0, active);
    c.object().addComponent<RigidBody>().setKinematic(true);
    return c.object();
  }
  // The log writes to the fixture's shared events vector, so several triggers in one test
  // interleave there in the order their callbacks ran. That is what lets a test check order across
  // triggers.
  TriggerLog& trigger(const std::string& name, Vec3 position, Vec3 size) {
    BoxCollider& c = box(name, position, size);
    c.setTrigger(true);
    auto& log = c.object().addComponent<TriggerLog>();
    log.out = &events;
    return log;
  }
  // Clearing first means the result holds this frame's callbacks only. It is returned as a copy,
  // so a later step does not alter it.
  std::vector<std::string> step() {
    events.clear();
    world.step(kFrame);
    return events;
  }

  World world;
  PhysicsWorld& physics = world.service<PhysicsWorld>();
  std::vector<std::string> events;
};

// Colliders are lined up along +z so that each one wrongly included would be the nearest hit and
// show up by name. Near faces lie at 0.5 for the template, 1.0 for Hidden, 1.5 for Off, 2.5 for
// Volume, 4.5 for Wall and 9.5 for Enemy.
TEST_F(PhysicsTest, RaycastRules) {
  box("Wall", {0, 0, 5});
  auto& enemy = world.createObject("Enemy");
  enemy.setLayer(kEnemy);
  enemy.transform().setPosition({0, 0, 10});
  enemy.addComponent<SphereCollider>();
  box("Volume", {0, 0, 3}).setTrigger(true);
  box("Off", {0, 0, 2}).setEnabled(false);
  BoxCollider& hidden = box("Hidden", {0, 0, 1.5f});
  // Deactivated after the collider was added, unlike box(..., false), so here the collider has to
  // leave the world again.
  hidden.object().setActive(false);
  SceneObject& templ = world.createTemplate("Crate");
  templ.transform().setPosition({0, 0, 1});
  templ.addComponent<BoxCollider>();

  struct Case {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    LayerMask mask;
    TriggerHits triggers;
    const char* hit;  // "" = none
    // Not read for cases that expect a miss.
    float distance;
  };
  const float inf = PhysicsWorld::kUnlimited;
  const Case cases[] = {
      {"nearest solid; disabled, inactive and template absent", {}, {0, 0, 1}, inf, kAllLayers,
       TriggerHits::WorldDefault, "Wall", 4.5f},
      {"triggers when asked", {}, {0, 0, 1}, inf, kAllLayers, TriggerHits::Include, "Volume", 2.5f},
      {"mask", {}, {0, 0, 1}, inf, PhysicsWorld::maskOf({kEnemy}), TriggerHits::WorldDefault, "Enemy", 9.5f},
      {"starting inside skips the collider", {0, 0, 5}, {0, 0, 1}, inf, kAllLayers, TriggerHits::WorldDefault,
       "Enemy", 4.5f},
      {"direction need not be unit", {}, {0, 0, 3}, inf, kAllLayers, TriggerHits::WorldDefault, "Wall", 4.5f},
      {"zero direction", {}, {0, 0, 0}, inf, kAllLayers, TriggerHits::WorldDefault, "", 0},
      {"short reach", {}, {0, 0, 1}, 4.0f, kAllLayers, TriggerHits::WorldDefault, "", 0},
      {"behind the origin", {}, {0, 0, -1}, inf, kAllLayers, TriggerHits::WorldDefault, "", 0},
      {"empty mask", {}, {0, 0, 1}, inf, 0, TriggerHits::WorldDefault, "", 0},
  };
  for (const Case& c : cases) {
    const auto hit = physics.raycast({c.origin, c.direction}, c.maxDistance, c.mask, c.triggers);
    if (std::string(c.hit).empty()) {
      // The message is evaluated only when the expectation fails, that is when hit holds a value,
      // so the dereference is valid there.
      EXPECT_FALSE(hit) << c.name << ": hit " << hit->object().name();
      continue;
    }
    // ASSERT rather than EXPECT, because the lines below dereference hit.
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->object().name(), c.hit) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
    // Distance is in world units, not multiples of the given direction: with direction {0, 0, 3}
    // the wall is still at 4.5 and the point at z = 4.5.
    EXPECT_TRUE(approxEqual(hit->point, c.origin + normalized(c.direction) * c.distance)) << c.name;
    // One normal serves all the cases that hit, since those rays travel along +z and meet a face
    // or the sphere's pole head on.
    EXPECT_TRUE(approxEqual(hit->normal, {0, 0, -1})) << c.name;
  }

  const Ray ahead{{}, {0, 0, 1}};
  // Changes what WorldDefault means. The first ray passes no trigger argument and now stops at
  // Volume, while an explicit Ignore still overrides the setting and reaches Wall.
  physics.setRaysHitTriggersByDefault(true);
  EXPECT_EQ(physics.raycast(ahead, inf, kAllLayers)->object().name(), "Volume");
  EXPECT_EQ(physics.raycast(ahead, inf, kAllLayers, TriggerHits::Ignore)->object().name(), "Wall");
  physics.setRaysHitTriggersByDefault(false);

  // Enabling, activating and moving are seen by the next ray, without a frame step.
  world.find("Off")->getComponent<BoxCollider>()->setEnabled(true);
  EXPECT_EQ(physics.raycast(ahead, inf, kAllLayers)->object().name(), "Off");
  hidden.object().setActive(true);
  EXPECT_EQ(physics.raycast(ahead, inf, kAllLayers)->object().name(), "Hidden");
  // Hidden and Off are taken out again so that the collider count at the end covers only Wall,
  // Enemy and Volume.
  hidden.object().setActive(false);
  world.find("Off")->getComponent<BoxCollider>()->setEnabled(false);
  world.find("Wall")->transform().setPosition({0, 0, 0.75f});
  // The unit box centred at 0.75 has its near face at 0.75 - 0.5 = 0.25.
  EXPECT_NEAR(physics.raycast(ahead, inf, kAllLayers)->distance, 0.25f, 1e-4f);
  // Triggers count as colliders, so Volume is one of the three. Disabled and inactive colliders
  // and the template's do not count.
  EXPECT_EQ(physics.colliderCount(), 3u);
}

// The physics world pushes only colliders whose placement or layer changed, so every route of a
// change must reach it: an ancestor moving, a layer set without a move, a second collider on the
// object leaving, a collider coming back after its parent moved while it was out.
TEST_F(PhysicsTest, RaysSeeEveryChangeThatReachesACollider) {
  SceneObject& rig = world.createObject("Rig");
  SceneObject& child = world.createObject("Child", &rig);
  auto& first = child.addComponent<BoxCollider>();
  auto& second = child.addComponent<SphereCollider>();
  // The sphere of radius 0.25 sits wholly inside the unit box. A ray from above meets the box top
  // at y = 0.5 before the sphere at 0.25, so the sphere is reported only when the box is out.
  second.setRadius(0.25f);
  // Casts straight down from y = 10 at the given x and returns the collider itself, so a test can
  // tell apart two colliders on one object. A miss gives null.
  auto hitAt = [&](float x, LayerMask mask = kAllLayers) -> Collider* {
    const auto hit = physics.raycast({{x, 10, 0}, {0, -1, 0}}, 20, mask);
    return hit ? hit->collider : nullptr;
  };
  ASSERT_NE(hitAt(0), nullptr);

  // Only the parent is moved; the child's own transform is not touched, so the change has to
  // travel down the hierarchy.
  rig.transform().setPosition({5, 0, 0});
  EXPECT_EQ(hitAt(0), nullptr) << "the child moved with its parent";
  EXPECT_NE(hitAt(5), nullptr);

  child.setLayer(kEnemy);
  EXPECT_EQ(hitAt(5, PhysicsWorld::maskOf({0})), nullptr) << "a layer change is seen without a move";
  EXPECT_NE(hitAt(5, PhysicsWorld::maskOf({kEnemy})), nullptr);

  // The parent moves while the box is out, so the box gets no push for that move. Re-enabling must
  // read the current pose: a remembered one would put it back at x = 5, which the last ray of this
  // block rules out.
  first.setEnabled(false);
  rig.transform().setPosition({-5, 0, 0});
  EXPECT_EQ(hitAt(-5), &second) << "the collider left on the object still follows it";
  first.setEnabled(true);
  EXPECT_EQ(hitAt(-5), &first) << "the box comes back where its parent is now";
  EXPECT_EQ(hitAt(5), nullptr);

  // Out of the world while waiting to be pushed, then back.
  rig.transform().setPosition({0, 0, 0});
  // Follows the move with no ray or step between them, so the colliders leave while their move is
  // still queued. The step must then cope with a queued change for colliders that are no longer in
  // the world.
  rig.setActive(false);
  world.step(kFrame);
  EXPECT_EQ(hitAt(0), nullptr);
  EXPECT_EQ(physics.colliderCount(), 0u);
  rig.setActive(true);
  EXPECT_EQ(hitAt(0), &first);
  // x = -5 was the last place pushed before the move, so a hit here would mean the stale pose came
  // back.
  EXPECT_EQ(hitAt(-5), nullptr);
}

// A ray pushes waiting changes only when one may concern its layers, so a move stays queued
// through rays of other layers and a layer change counts for the old layer and the new.
TEST_F(PhysicsTest, RaysOfOtherLayersLeaveAChangeWaitingForTheRaysItConcerns) {
  SceneObject& o = world.createObject("Body");
  o.setLayer(kEnemy);
  o.addComponent<SphereCollider>().setRadius(0.5f);
  // The mask holds just the one layer, which decides whether a waiting change concerns this ray.
  auto hitAt = [&](float x, int layer) {
    return physics.raycast({{x, 10, 0}, {0, -1, 0}}, 20, PhysicsWorld::maskOf({layer})).has_value();
  };
  ASSERT_TRUE(hitAt(0, kEnemy));

  o.transform().setPosition({5, 0, 0});
  // A miss either way, since the body is not on kPlayer. The ray is cast for its effect on the
  // queue: it must not discard the waiting move.
  EXPECT_FALSE(hitAt(5, kPlayer));
  EXPECT_TRUE(hitAt(5, kEnemy)) << "the move waited through a ray of another layer";
  EXPECT_FALSE(hitAt(0, kEnemy));

  // Two changes now wait for one body. A ray on layer 0 concerns neither the old layer nor the new
  // one, while the kPlayer ray concerns the new one and has to see both the move and the layer.
  o.transform().setPosition({-5, 0, 0});
  o.setLayer(kPlayer);
  EXPECT_FALSE(hitAt(-5, 0));
  EXPECT_TRUE(hitAt(-5, kPlayer)) << "moved onto the ray's layer while waiting";

  o.setLayer(kEnemy);
  // The reverse case: the ray's layer is the one being left. Matching waiting changes by their new
  // layer alone would skip the push and still report the body here.
  EXPECT_FALSE(hitAt(-5, kPlayer)) << "left the ray's layer";
  EXPECT_TRUE(hitAt(-5, kEnemy));
}

TEST_F(PhysicsTest, ClonesGetBodiesOfTheirOwnAndTemplatesNone) {
  SceneObject& templ = world.createTemplate("Crate");
  auto& original = templ.addComponent<BoxCollider>();
  original.setSize({2, 2, 2});
  SceneObject& a = world.instantiate(templ);
  a.transform().setPosition({-5, 0, 0});
  SceneObject& b = world.instantiate(templ);
  b.transform().setPosition({5, 0, 0});
  auto* ca = a.getComponent<BoxCollider>();
  auto* cb = b.getComponent<BoxCollider>();
  // A template's collider keeps its fields for cloning but has no body, so its id stays invalid.
  EXPECT_FALSE(original.bodyId().valid());
  ASSERT_TRUE(ca->bodyId().valid() && cb->bodyId().valid());
  EXPECT_NE(ca->bodyId(), cb->bodyId());
  EXPECT_EQ(ca->size(), (Vec3{2, 2, 2}));
  for (float x : {-5.0f, 5.0f}) {
    const auto hit = physics.raycast({{x, 0, -10}, {0, 0, 1}}, 100, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->object(), x < 0 ? &a : &b);
    // The copied size of 2 puts the near face at z = -1, which is 9 from the ray's start at z =
    // -10. A default unit box would give 9.5.
    EXPECT_NEAR(hit->distance, 9, 1e-4f);
  }
  // The clones cover x from -6 to -4 and from 4 to 6. A hit at x = 0 would come from a body of the
  // template, or from a clone left where it was before its move.
  EXPECT_FALSE(physics.raycast({{0, 0, -10}, {0, 0, 1}}, 100, kAllLayers));
}

TEST_F(PhysicsTest, TriggerEventsExitsFirstThenEntersInCreationOrder) {
  // "Late" is created first but joins the world last; "Early" is created before the triggers.
  SceneObject& late = mover("Late", {0, 0, 0}, false);
  // Starts far outside the triggers, as do M1 and M2, so that the first step has no pair to
  // report.
  SceneObject& early = mover("Early", {50, 0, 0});
  trigger("T1", {0, 0, 0}, {4, 4, 4});
  trigger("T2", {0, 0, 0}, {4, 4, 4});
  SceneObject& m1 = mover("M1", {60, 0, 0});
  SceneObject& m2 = mover("M2", {70, 0, 0});
  EXPECT_TRUE(step().empty()) << "two static triggers overlapping raise nothing";

  // M2 is moved before M1 and Late joins last, the opposite of their creation order. The expected
  // list is sorted by the trigger's creation and then by the other object's, so neither the order
  // of moves nor that of joining may show.
  m2.transform().setPosition({0.5f, 0, 0});
  m1.transform().setPosition({-0.5f, 0, 0});
  late.setActive(true);
  EXPECT_EQ(step(), (std::vector<std::string>{"enter T1 Late", "enter T1 M1", "enter T1 M2", "enter T2 Late",
                                               "enter T2 M1", "enter T2 M2"}));
  EXPECT_TRUE(step().empty()) << "staying inside raises nothing";

  m2.transform().setPosition({70, 0, 0});
  // Early enters in the same step in which M2 leaves. Both exits come before both enters, across
  // the two triggers, rather than being grouped by trigger.
  early.transform().setPosition({0, 0.5f, 0});
  EXPECT_EQ(step(), (std::vector<std::string>{"exit T1 M2", "exit T2 M2", "enter T1 Early", "enter T2 Early"}));
  // Two triggers times the three movers inside (Late, M1 and Early). The overlap of T1 with T2 is
  // not counted, as neither moves.
  EXPECT_EQ(physics.triggerPairCount(), 6u);
}

// A move made at time scale 0 is not lost: its enter or exit is held back and raised by the first
// step with a scale above 0.
TEST_F(PhysicsTest, NoTriggerStepAtTimeScaleZero) {
  trigger("Zone", {0, 0, 0}, {4, 4, 4});
  SceneObject& m = mover("Mover", {10, 0, 0});
  world.time().setTimeScale(0);
  step();
  m.transform().setPosition({0, 0, 0});
  EXPECT_TRUE(step().empty());
  EXPECT_TRUE(step().empty());
  world.time().setTimeScale(1);
  EXPECT_EQ(step(), (std::vector<std::string>{"enter Zone Mover"}));
  world.time().setTimeScale(0);
  // Runs a paused frame with the mover still inside, so that the pair has to survive the pause for
  // the exit to be reported later.
  step();
  m.transform().setPosition({10, 0, 0});
  EXPECT_TRUE(step().empty());
  world.time().setTimeScale(0.5f);
  EXPECT_EQ(step(), (std::vector<std::string>{"exit Zone Mover"}));
}

// An exit is raised for moving out, not for leaving the world. Leaving drops the pair silently, so
// coming back while still overlapping counts as a new enter.
TEST_F(PhysicsTest, NoExitWhenAColliderLeavesTheWorldInside) {
  TriggerLog& zone = trigger("Zone", {0, 0, 0}, {4, 4, 4});
  auto* zoneCollider = zone.object().getComponent<BoxCollider>();
  SceneObject& m = mover("Mover", {0, 0, 0});
  auto* moverCollider = m.getComponent<BoxCollider>();
  ASSERT_EQ(step(), (std::vector<std::string>{"enter Zone Mover"}));

  struct Case {
    const char* name;
    std::function<void(bool)> set;  // false: leave the world, true: come back
  };
  const Case cases[] = {
      {"mover collider disabled", [&](bool on) { moverCollider->setEnabled(on); }},
      {"mover object inactive", [&](bool on) { m.setActive(on); }},
      {"trigger collider disabled", [&](bool on) { zoneCollider->setEnabled(on); }},
      {"trigger object inactive", [&](bool on) { zone.object().setActive(on); }},
  };
  // Each case starts with the mover inside and its enter already reported. Restoring the collider
  // and stepping sets this up again for the next case.
  for (const Case& c : cases) {
    c.set(false);
    EXPECT_TRUE(step().empty()) << c.name;
    c.set(true);
    EXPECT_EQ(step(), (std::vector<std::string>{"enter Zone Mover"})) << c.name << ": back inside enters again";
  }
  // No step runs between the two calls, so the enabled state looks unchanged at the next step. The
  // pair must be forgotten when the collider leaves, not by comparing states from frame to frame.
  moverCollider->setEnabled(false);
  moverCollider->setEnabled(true);
  EXPECT_EQ(step(), (std::vector<std::string>{"enter Zone Mover"})) << "off and on within one frame enters again";
  m.transform().setPosition({10, 0, 0});
  EXPECT_EQ(step(), (std::vector<std::string>{"exit Zone Mover"}));
}

TEST_F(PhysicsTest, OnlyPairsWithAMovingSideRaiseEvents) {
  // What makes a side count as moving: a rigid body, present from the start or added later, or a
  // character controller on a parent. TriggerToo also turns the other side into a trigger with a
  // kinematic body.
  enum class Moves { No, RigidBody, RigidBodyAddedLater, ControllerParent, TriggerToo };
  struct Case {
    const char* name;
    Moves trigger, other;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"both static", Moves::No, Moves::No, {}},
      {"other has a rigid body", Moves::No, Moves::RigidBody, {"enter Zone Other"}},
      {"rigid body added after the collider", Moves::No, Moves::RigidBodyAddedLater, {"enter Zone Other"}},
      {"trigger moves against a static solid", Moves::RigidBody, Moves::No, {"enter Zone Other"}},
      {"trigger below a character controller", Moves::ControllerParent, Moves::No, {"enter Zone Other"}},
      {"two triggers, each hears of the other", Moves::No, Moves::TriggerToo,
       {"enter Other Zone", "enter Zone Other"}},
  };
  for (const Case& c : cases) {
    // A new World and log for each case, so no objects or overlaps carry over.
    World w;
    std::vector<std::string> got;
    auto make = [&](const std::string& name, Moves moves, bool isTrigger) {
      SceneObject* parent = nullptr;
      if (moves == Moves::ControllerParent) {
        parent = &w.createObject(name + "Rig");
        // Keeps the controller's own shape far from the origin, so that only the child collider
        // can overlap. The child is then set to {0, 0, 0}, which is a world position: were it
        // relative to the parent, it would sit at y = 50 and no enter would come.
        parent->transform().setPosition({0, 50, 0});
        parent->addComponent<CharacterController>();
      }
      SceneObject& o = w.createObject(name, parent);
      o.transform().setPosition({0, 0, 0});
      auto& col = o.addComponent<BoxCollider>();
      col.setTrigger(isTrigger || moves == Moves::TriggerToo);
      if (moves == Moves::RigidBody) o.addComponent<RigidBody>();
      if (moves == Moves::TriggerToo) o.addComponent<RigidBody>().setKinematic(true);
      // Only triggers get a log, and both sides do in the TriggerToo case, which is why that case
      // expects two events.
      if (col.isTrigger()) o.addComponent<TriggerLog>().out = &got;
      return &o;
    };
    make("Zone", c.trigger, true);
    SceneObject* other = make("Other", c.other, false);
    // The first step sees a static pair and must stay silent. The log is not cleared, so the
    // single expected enter covers both steps, and it has to come from the body added afterwards.
    if (c.other == Moves::RigidBodyAddedLater) {
      w.step(kFrame);
      other->addComponent<RigidBody>();
    }
    w.step(kFrame);
    // Sorting makes the check independent of callback order, so the expected lists must be written
    // in alphabetical order.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(PhysicsTest, CallbacksGoToTheEnabledComponentsOfTheTriggersObject) {
  TriggerLog& zone = trigger("Zone", {0, 0, 0}, {4, 4, 4});
  std::vector<std::string> muted;
  // A second log on the same object, with its own output, shows that being disabled mutes just
  // that component and not the trigger.
  auto& off = zone.object().addComponent<TriggerLog>();
  off.out = &muted;
  off.setEnabled(false);
  SceneObject& m = mover("Mover", {0, 0, 0});
  std::vector<std::string> moverSide;
  m.addComponent<TriggerLog>().out = &moverSide;
  EXPECT_EQ(step(), (std::vector<std::string>{"enter Zone Mover"}));
  EXPECT_TRUE(muted.empty());
  EXPECT_TRUE(moverSide.empty()) << "the solid side is not told";
}

// Floor top at y = 0, a wall whose face is at x = 1.75 running along z.
class CharacterTest : public PhysicsTest {
protected:
  // Hides the base SetUp, so it has to call it for the component types to be registered.
  void SetUp() override {
    PhysicsTest::SetUp();
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    box("Wall", {2, 1.5f, 0}, {0.5f, 3, 40});
    SceneObject& p = world.createObject("Player");
    p.setLayer(kPlayer);
    player = &p.addComponent<CharacterController>();
    // Radius 0.4, height 1.8 and centre y = 0.9 make the shape span y = 0 to 1.8, so the object's
    // position is at its feet and y = 0 means standing on the floor.
    player->setShape(0.4f, 1.8f, {0, 0.9f, 0});
  }
  CharacterController* player = nullptr;
};

TEST_F(CharacterTest, WalkingIntoAWallStaysOnTheFloorAndSlides) {
  // The moves ask for 5 in x, -10 in y and 2 in z altogether. Only z is free: the wall stops x at
  // 1.75 - 0.4 = 1.35 and the floor holds y at 0.
  for (int i = 0; i < 100; ++i) player->move({0.05f, -0.1f, 0.02f});
  const Vec3 p = player->transform().position();
  EXPECT_NEAR(p.y, 0, 0.05f) << "gravity in the displacement keeps it on the floor";
  EXPECT_LE(p.x, 1.75f - 0.4f + 1e-3f) << "the wall stops it";
  EXPECT_GT(p.x, 1.25f);
  EXPECT_NEAR(p.z, 2.0f, 0.05f) << "it slides along the wall at full speed";
  EXPECT_TRUE(player->isGrounded());
  EXPECT_TRUE(player->collisionFlags() & kCollidedSides);

  // The controller is a collider on its object's layer.
  const auto hit = physics.raycast({{p.x, 0.9f, p.z - 5}, {0, 0, 1}}, 100, PhysicsWorld::maskOf({kPlayer}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, player);
  // The ray starts 5 behind the player at mid height, where the shape's side is 0.4 from its axis,
  // so the hit is at 5 - 0.4 = 4.6.
  EXPECT_NEAR(hit->distance, 4.6f, 1e-3f);
}

TEST_F(CharacterTest, TeleportWithTheControllerDisabled) {
  // Covers x from -11 to -9 and y from 0 to 2, around the place the player is sent to.
  TriggerLog& zone = trigger("Zone", {-10, 1, 0}, {2, 2, 2});
  (void)zone;
  player->setEnabled(false);
  player->transform().setPosition({-10, 0, 0});
  EXPECT_EQ(player->move({1, 0, 0}), 0) << "a disabled controller does not move";
  EXPECT_TRUE(approxEqual(player->transform().position(), {-10, 0, 0}));
  const Ray across{{-10, 0.9f, -5}, {0, 0, 1}};
  const LayerMask mask = PhysicsWorld::maskOf({kPlayer});
  EXPECT_FALSE(physics.raycast(across, 100, mask)) << "absent while disabled";
  // The player's object already stands inside the zone, but a disabled controller is not in the
  // world, so nothing enters until it is enabled.
  EXPECT_TRUE(step().empty());

  player->setEnabled(true);
  ASSERT_TRUE(physics.raycast(across, 100, mask)) << "re-enabling takes the new pose";
  // The place it left must be empty too, or the controller would be found at both.
  EXPECT_FALSE(physics.raycast({{0, 0.9f, -5}, {0, 0, 1}}, 100, mask));
  EXPECT_EQ(step(), (std::vector<std::string>{"enter Zone Player"}));
  // Moves on from the new place. A controller still holding its old pose would end near x = 0
  // instead of -10.
  player->move({0, -0.1f, 0.5f});
  EXPECT_TRUE(approxEqual(player->transform().position(), {-10, 0, 0.5f}, 0.02f));
}

// Uses no fixture because the project file has to be written before the World that reads it is
// constructed. The types are therefore registered by hand.
TEST(PhysicsData, LayerCollisionMatrixFromProjectFile) {
  physics_test::registerTypes();
  physics_test::DataDir data;
  // The layer numbers must match kEnemy and kPlayer. The second and third entries are malformed on
  // purpose: each is logged with its index, counted from 0, and neither stops the first from
  // taking effect.
  data.write("project.json", R"({"layers": {"ENEMY": 9, "PLAYER": 12},
    "layerCollisions": [["PLAYER", "ENEMY", false], ["PLAYER", "NOPE", true], [3, 4]]})");
  World world(data.config());
  PhysicsWorld& physics = world.service<PhysicsWorld>();
  EXPECT_FALSE(physics.layersCollide(kPlayer, kEnemy));
  EXPECT_TRUE(physics.layersCollide(kPlayer, 0));
  EXPECT_TRUE(testing_support::logHas(world, "project.json: layerCollisions[1][1]: unknown layer \"NOPE\""))
      << testing_support::logDump(world);
  EXPECT_TRUE(testing_support::logHas(world, "project.json: layerCollisions[2]: expected [layer, layer, true|false]"));

  // An ENEMY wall does not block the player, and an ENEMY trigger does not see it.
  auto& floor = world.createObject("Floor").addComponent<BoxCollider>();
  floor.transform().setPosition({0, -0.5f, 0});
  floor.setSize({40, 1, 40});
  SceneObject& wall = world.createObject("Wall");
  wall.setLayer(kEnemy);
  wall.transform().setPosition({2, 1.5f, 0});
  wall.addComponent<BoxCollider>().setSize({0.5f, 3, 40});
  SceneObject& zone = world.createObject("Zone");
  zone.setLayer(kEnemy);
  // A trigger at the origin, where the player starts, so the two overlap during the step. Only the
  // layer rule keeps it silent.
  zone.addComponent<BoxCollider>().setTrigger(true);
  std::vector<std::string> got;
  zone.addComponent<TriggerLog>().out = &got;
  SceneObject& p = world.createObject("Player");
  p.setLayer(kPlayer);
  auto& player = p.addComponent<CharacterController>();
  player.setShape(0.4f, 1.8f, {0, 0.9f, 0});
  world.step(kFrame);
  for (int i = 0; i < 60; ++i) player.move({0.1f, -0.1f, 0});
  // 60 moves of 0.1 give 6, well past the wall's face at x = 1.75. The floor is not on the ENEMY
  // layer, so it still carries the player.
  EXPECT_NEAR(p.transform().position().x, 6, 0.01f);
  EXPECT_TRUE(got.empty());
}

// Loads one object per component type, plus one with a bad value. The bad field is counted and
// logged by its path, and the other objects still load.
TEST_F(PhysicsTest, SceneFieldsConfigureTheComponents) {
  const int errors = physics_test::loadScene(world, R"({"objects": [
    {"name": "Crate", "layer": "Default", "position": [0, 0, 5], "components": [
      {"type": "BoxCollider", "size": [2, 4, 2], "center": [0, 2, 0], "navigationGeometry": "Obstacle"}]},
    {"name": "Ball", "position": [5, 0, 0], "components": [
      {"type": "SphereCollider", "radius": 1.5, "isTrigger": true}, {"type": "RigidBody", "isKinematic": true}]},
    {"name": "Pill", "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.2, "enabled": false}]},
    {"name": "Player", "components": [
      {"type": "CharacterController", "radius": 0.35, "height": 1.7, "center": [0, 0.85, 0]}]},
    {"name": "Bad", "components": [{"type": "BoxCollider", "navigationGeometry": "Floor"}]}
  ]})");
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(testing_support::logHas(world, "scene.json: objects[4].components[0].navigationGeometry"))
      << testing_support::logDump(world);

  auto* crate = world.findComponent<BoxCollider>("Crate");
  ASSERT_TRUE(crate);
  EXPECT_EQ(crate->navigationGeometry(), NavigationGeometry::Obstacle);
  // Size and centre together make the crate span y = 0 to 4 and z = 4 to 6, so a ray at y = 3.5
  // hits at 4. If the centre were ignored, the top would be at y = 2 and the ray would pass over
  // it.
  const auto hit = physics.raycast({{0, 3.5f, 0}, {0, 0, 1}}, 100, kAllLayers);
  ASSERT_TRUE(hit) << "the loaded size and centre are in the world";
  EXPECT_EQ(hit->collider, crate);
  EXPECT_NEAR(hit->distance, 4, 1e-4f);

  auto* ball = world.findComponent<SphereCollider>("Ball");
  EXPECT_TRUE(ball->isTrigger());
  EXPECT_EQ(ball->radius(), 1.5f);
  EXPECT_TRUE(world.findComponent<RigidBody>("Ball")->isKinematic());
  auto* pill = world.findComponent<CapsuleCollider>("Pill");
  // Disabled in the scene, so it stays out of the world, yet its other fields are still read, as
  // the height shows.
  EXPECT_FALSE(pill->isInWorld());
  EXPECT_EQ(pill->height(), 1.2f);
  auto* player = world.findComponent<CharacterController>("Player");
  EXPECT_EQ(player->radius(), 0.35f);
  EXPECT_EQ(player->center(), (Vec3{0, 0.85f, 0}));
  EXPECT_TRUE(player->isInWorld());
}

}  // namespace
