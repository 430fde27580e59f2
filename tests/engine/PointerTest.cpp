// The pointer module (cursor ray, hit, button clicks) and the tracked rig.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestSupport.hpp"
#include "engine/Physics.hpp"
#include "engine/Pointer.hpp"
#include "engine/Registration.hpp"
#include "engine/UI.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::kFrame;
using vr::Controller;

namespace {

// The layer that test boxes get by default and that the module's mask selects. It must differ from
// 0 and 9, which serve as the other layers below.
constexpr int kInteractive = 8;

// Logs each callback by name, so a frame's call order can be compared as one list. The ray and hit
// fields keep their last values: a frame without a hit leaves start, dest and normal as they were.
struct CursorProbe : CursorBase {
  std::vector<std::string> calls;
  const Transform* ray = nullptr;
  // Starts at a phase other than the expected Pointer, so the check fails if no ray arrives.
  Phase phaseAtRay = Phase::Clocks;
  Vec3 start, dest, normal;
  void setCursorRay(const Transform& rayTransform) override {
    calls.push_back("ray");
    ray = &rayTransform;
    phaseAtRay = world().phase();
  }
  void setCursorStartDest(Vec3 s, Vec3 d, Vec3 n) override {
    calls.push_back("hit");
    start = s;
    dest = d;
    normal = n;
  }
  void onUpdate() override { calls.push_back("update"); }
  void onLateUpdate() override { calls.push_back("late"); }
};

// Aims the ray object in the update pass, so the module must see this frame's aim.
struct Aimer : Component {
  Ref<SceneObject> target;
  // Degrees about the up axis: 0 leaves the ray facing +z, where the targets stand, and 90 turns
  // it along x, past all of them.
  float yaw = 0;
  void onUpdate() override {
    if (target) target->transform().setLocalRotation(angleAxis(yaw, Vec3::up()));
  }
};

// The registry is global and outlives a single test, so the probe is registered only while find()
// does not know it. That lets each test call this again.
void registerTestTypes() {
  physics_test::registerTypes();
  auto& r = TypeRegistry::global();
  if (!r.find<CursorProbe>()) registerType<CursorProbe>(r, "test.CursorProbe");
}

// A module whose ray hangs 1 m up from its object, facing +z.
struct PointerScene {
  // The ray object is a child of the module's object, and the aimer turns that child, not the
  // module. The mask takes the interactive layer alone, and the reach of 10 covers the targets,
  // which stand at z 2 to 6.
  explicit PointerScene(World& w) : world(w) {
    SceneObject& p = w.createObject("Pointer");
    module = &p.addComponent<PointerModule>();
    ray = &w.createObject("Ray", &p);
    ray->transform().setLocalPosition({0, 1, 0});
    cursor = &w.createObject("Cursor").addComponent<CursorProbe>();
    aimer = &w.createObject("Aimer").addComponent<Aimer>();
    aimer->target = ray;
    module->setCursor(cursor);
    module->setRayTransform(ray);
    module->setRaycast(PhysicsWorld::maskOf({kInteractive}), 10);
  }
  // The collider keeps its default size, which the tests count on: its near face lies 0.5 before
  // the centre, so a box at z 5 is met at 4.5.
  BoxCollider& box(const std::string& name, Vec3 position, int layer = kInteractive) {
    SceneObject& o = world.createObject(name);
    o.setLayer(layer);
    o.transform().setPosition(position);
    return o.addComponent<BoxCollider>();
  }
  // Adds no collider here, only a hit rectangle. The click handler captures this, so the scene
  // must stay at its address, and alive, for as long as a step can click the button.
  UIButton& button(Vec3 position) {
    SceneObject& o = world.createObject("Button");
    o.transform().setPosition(position);
    auto& b = o.addComponent<UIButton>();
    b.setHitRect({}, {1, 1});
    b.onClick().add([this] { ++clicks; });
    return b;
  }
  // Clears the log before stepping, so the returned list holds this frame's calls alone.
  std::vector<std::string> step() {
    cursor->calls.clear();
    world.step(kFrame);
    return cursor->calls;
  }

  // Held by reference, and the pointers below refer to objects created in it, so the world has to
  // be declared before the scene and outlive its use.
  World& world;
  PointerModule* module = nullptr;
  SceneObject* ray = nullptr;
  CursorProbe* cursor = nullptr;
  Aimer* aimer = nullptr;
  int clicks = 0;
};

// The world is new for each test while the type registry is shared, so SetUp only has to make sure
// that the types are known before the body creates or loads anything.
class PointerTest : public ::testing::Test {
protected:
  void SetUp() override { registerTestTypes(); }
  World world;
};

TEST_F(PointerTest, CursorGetsTheRayEveryFrameAndTheHitWhenThereIsOne) {
  PointerScene s(world);
  BoxCollider& target = s.box("Target", {0, 1, 5});
  const std::vector<std::string> hitFrame{"update", "ray", "hit", "late"};
  const std::vector<std::string> missFrame{"update", "ray", "late"};

  EXPECT_EQ(s.step(), hitFrame) << "after the update pass, before the late updates";
  EXPECT_EQ(s.cursor->ray, &s.ray->transform());
  EXPECT_EQ(s.cursor->phaseAtRay, Phase::Pointer);
  EXPECT_TRUE(approxEqual(s.cursor->start, {0, 1, 0}));
  // The ray starts at z 0 and meets the near face at 5 - 0.5 = 4.5, which is also the hit
  // distance. The normal points back towards the ray.
  EXPECT_TRUE(approxEqual(s.cursor->dest, {0, 1, 4.5f}));
  EXPECT_TRUE(approxEqual(s.cursor->normal, {0, 0, -1}));
  EXPECT_EQ(s.module->hitCollider(), &target);
  EXPECT_NEAR(s.module->hitDistance(), 4.5f, 1e-4f);

  // An aim one frame old would still find the box and give hitFrame. The module's own hit has to
  // clear as well, not just the call to the cursor.
  s.aimer->yaw = 90;  // aimed in this frame's update
  EXPECT_EQ(s.step(), missFrame);
  EXPECT_FALSE(s.module->hasHit());
  s.aimer->yaw = 0;
  EXPECT_EQ(s.step(), hitFrame);

  struct Case {
    const char* name;
    LayerMask mask;
    float reach;
    bool hit;
  };
  // The aim is back on the box, 4.5 away on layer 8, so mask and reach alone decide. A reach of 4
  // ends 0.5 short, and {0, 9} leaves layer 8 out. The module is shared by the rows, so each sets
  // both values, and the last row shows that a miss does not stick.
  const Case cases[] = {
      {"other layers only", PhysicsWorld::maskOf({0, 9}), 10, false},
      {"beyond the reach", PhysicsWorld::maskOf({kInteractive}), 4, false},
      {"every layer", kAllLayers, PhysicsWorld::kUnlimited, true},
  };
  for (const Case& c : cases) {
    s.module->setRaycast(c.mask, c.reach);
    EXPECT_EQ(s.step(), c.hit ? hitFrame : missFrame) << c.name;
  }

  s.module->setEnabled(false);
  EXPECT_EQ(s.step(), (std::vector<std::string>{"update", "late"})) << "a disabled module does nothing";
}

// Takes one trigger through hover, press, hold, release, a press off target and a press behind a
// blocker. The counter is not reset in between, so a later check for 1 means that no click was
// added since the first.
TEST_F(PointerTest, TriggerDownClicksTheButtonUnderTheRay) {
  PointerScene s(world);
  s.box("Backdrop", {0, 1, 6});
  s.button({0, 1, 3});
  testing_support::fakeVrInput(world).setConnected(Controller::RightRemote, true);

  EXPECT_EQ(s.step(), (std::vector<std::string>{"update", "ray", "hit", "late"}));
  // The button is flat, so the hit lies at its own z of 3, while the backdrop's near face is at 6
  // - 0.5 = 5.5.
  EXPECT_TRUE(approxEqual(s.cursor->dest, {0, 1, 3})) << "the button is nearer than the backdrop";
  EXPECT_TRUE(approxEqual(s.cursor->normal, {0, 0, -1}));
  EXPECT_TRUE(s.module->hitButton());
  EXPECT_EQ(s.clicks, 0);

  testing_support::fakeVrInput(world).setTrigger(Controller::RightRemote, true);
  s.step();
  EXPECT_EQ(s.clicks, 1) << "trigger went down";
  s.step();
  EXPECT_EQ(s.clicks, 1) << "held is not a new press";
  // The release needs a frame of its own. Without it the next press would look like a held
  // trigger, and the check would pass for the wrong reason. The same is done before the blocker
  // case.
  testing_support::fakeVrInput(world).setTrigger(Controller::RightRemote, false);
  s.step();
  s.aimer->yaw = 90;
  testing_support::fakeVrInput(world).setTrigger(Controller::RightRemote, true);
  s.step();
  EXPECT_EQ(s.clicks, 1) << "nothing under the ray";
  testing_support::fakeVrInput(world).setTrigger(Controller::RightRemote, false);
  s.step();

  s.aimer->yaw = 0;
  // Its near face is at 2 - 0.5 = 1.5, ahead of the button at 3, so the nearest hit is a collider
  // and the press has no button to go to.
  s.box("Blocker", {0, 1, 2});
  testing_support::fakeVrInput(world).setTrigger(Controller::RightRemote, true);
  s.step();
  EXPECT_EQ(s.clicks, 1) << "a collider in front hides the button";
  EXPECT_TRUE(approxEqual(s.cursor->dest, {0, 1, 1.5f}));
}

// Each row builds its own world, so connected remotes, held controls and the click count cannot
// leak into the next row. There is no fixture, which is why the types are registered by hand.
TEST(PointerClick, SourceDecidesWhichControlClicks) {
  registerTestTypes();
  enum class Press { LeftTrigger, RightTrigger, HeadsetClick };
  struct Case {
    const char* name;
    PointerClickSource source;
    bool leftConnected, rightConnected;
    Press press;
    bool clicks;
  };
  // The Auto rows fix the order of choice: the left remote if connected, else the right one, else
  // the headset touchpad. Rows that expect no click press a connected remote that is not the
  // chosen one. The last row keeps the right remote connected, so the touchpad can win only
  // through the fixed setting.
  const Case cases[] = {
      {"auto: the right remote alone", PointerClickSource::Auto, false, true, Press::RightTrigger, true},
      {"auto: both remotes, the left is used", PointerClickSource::Auto, true, true, Press::RightTrigger, false},
      {"auto: both remotes, left trigger", PointerClickSource::Auto, true, true, Press::LeftTrigger, true},
      {"auto: no remote, headset touchpad", PointerClickSource::Auto, false, false, Press::HeadsetClick, true},
      {"fixed right remote", PointerClickSource::RightRemote, true, true, Press::RightTrigger, true},
      {"fixed left remote ignores the right", PointerClickSource::LeftRemote, true, true, Press::RightTrigger, false},
      {"fixed headset touchpad", PointerClickSource::HeadsetTouchpad, false, true, Press::HeadsetClick, true},
  };
  for (const Case& c : cases) {
    World world;
    PointerScene s(world);
    s.button({0, 1, 3});
    s.module->setClickSource(c.source);
    auto& vr = testing_support::fakeVrInput(world);
    vr.setConnected(Controller::LeftRemote, c.leftConnected);
    vr.setConnected(Controller::RightRemote, c.rightConnected);
    // A frame with nothing pressed comes first, so the press below is a change from up to down
    // that the second step can see.
    s.step();
    if (c.press == Press::LeftTrigger) vr.setTrigger(Controller::LeftRemote, true);
    if (c.press == Press::RightTrigger) vr.setTrigger(Controller::RightRemote, true);
    if (c.press == Press::HeadsetClick) vr.setTouchpadClick(Controller::HeadsetTouchpad, true);
    s.step();
    EXPECT_EQ(s.clicks, c.clicks ? 1 : 0) << c.name;
  }
}

TEST_F(PointerTest, TrackedRigCopiesPosesInTheInputPhase) {
  SceneObject& rig = world.createObject("Rig");
  // Off the origin and turned, so local and world poses differ and a pose written in the wrong
  // space would show.
  rig.transform().setPosition({10, 0, 0});
  rig.transform().setRotation(angleAxis(90, Vec3::up()));
  SceneObject& head = world.createObject("Head", &rig);
  SceneObject& camera = world.createObject("Camera", &rig);
  SceneObject& left = world.createObject("Left", &rig);
  SceneObject& right = world.createObject("Right", &rig);
  // A position of its own for the left anchor, to show later that the rig writes only the rotation
  // of a remote.
  left.transform().setLocalPosition({-0.3f, 1, 0.2f});
  auto& tracked = rig.addComponent<TrackedRig>();
  tracked.setAnchors(&head, &left, &right);
  tracked.setCamera(&camera);
  // Reads the head during the update pass. If the rig copied poses in that pass or later, seen
  // could still hold the old position.
  struct Reader : Component {
    Ref<SceneObject> head;
    Vec3 seen;
    void onUpdate() override { seen = head->transform().localPosition(); }
  };
  auto& reader = world.createObject("Reader").addComponent<Reader>();
  reader.head = &head;

  auto& vr = testing_support::fakeVrInput(world);
  const Quat look = angleAxis(30, Vec3::up());
  const Quat leftAim = angleAxis(10, Vec3::right());
  const Quat rightAim = angleAxis(-20, Vec3::up());
  vr.setHeadPose({0, 1.6f, 0.1f}, look);
  vr.setOrientation(Controller::LeftRemote, leftAim);
  vr.setOrientation(Controller::RightRemote, rightAim);
  world.step(kFrame);

  EXPECT_TRUE(approxEqual(reader.seen, {0, 1.6f, 0.1f})) << "already there in the same frame's update";
  for (SceneObject* o : {&head, &camera}) {
    EXPECT_TRUE(approxEqual(o->transform().localPosition(), {0, 1.6f, 0.1f})) << o->name();
    EXPECT_TRUE(approxEqual(o->transform().localRotation(), look)) << o->name();
  }
  // Turning 90 degrees about up carries the head's local z of 0.1 onto world x, and the rig's x of
  // 10 is added: 10 + 0.1 = 10.1, with z back at 0.
  EXPECT_TRUE(approxEqual(head.transform().position(), {10.1f, 1.6f, 0}, 1e-4f)) << "tracking space is the rig's";
  EXPECT_TRUE(approxEqual(left.transform().localRotation(), leftAim));
  EXPECT_TRUE(approxEqual(left.transform().localPosition(), {-0.3f, 1, 0.2f})) << "remotes carry no position";
  EXPECT_TRUE(approxEqual(right.transform().localRotation(), rightAim));

  tracked.setEnabled(false);
  // Differs from the pose already copied, so a rig that went on copying would be noticed.
  vr.setHeadPose({0, 1, 0}, Quat::identity());
  world.step(kFrame);
  EXPECT_TRUE(approxEqual(head.transform().localPosition(), {0, 1.6f, 0.1f})) << "a disabled rig copies nothing";
}

TEST_F(PointerTest, SceneFieldsAndClones) {
  // Names must be defined before the load, which looks up the strings in each mask.
  world.defineLayer(kInteractive, "INTERACTIVE");
  world.defineLayer(9, "ENEMY");
  // Numbers mean two things in a mask: inside a list, 9 is a layer number, while a bare 4096 is
  // the bit mask itself and -1 sets every bit.
  const int errors = physics_test::loadScene(world, R"({"objects": [
    {"name": "Cursor", "id": "cursor", "components": [{"type": "CursorProbe"}]},
    {"name": "Pointer", "components": [
      {"type": "PointerModule", "cursor": {"ref": "cursor", "component": "CursorProbe"},
       "rayTransform": {"ref": "ray"}, "mask": ["INTERACTIVE", 9], "maxDistance": 7, "clickSource": "RightRemote"}],
     "children": [{"name": "Ray", "id": "ray"}]},
    {"name": "Numbers", "components": [{"type": "PointerModule", "mask": 4096}]},
    {"name": "Everything", "components": [{"type": "PointerModule", "mask": -1}]},
    {"name": "Bad", "components": [{"type": "PointerModule", "mask": ["NOPE"]}]},
    {"name": "Rig", "components": [{"type": "TrackedRig", "head": {"ref": "head"}, "leftRemote": {"ref": "left"},
       "rightRemote": {"ref": "right"}, "camera": {"ref": "head"}}],
     "children": [{"name": "Head", "id": "head"}, {"name": "Left", "id": "left"}, {"name": "Right", "id": "right"}]}
  ]})");
  // Only the Bad object fails, at index 4 counted from 0; the objects after it still load.
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(testing_support::logHas(world, "scene.json: objects[4].components[0].mask[0]: unknown layer \"NOPE\""))
      << testing_support::logDump(world);

  auto* module = world.findComponent<PointerModule>("Pointer");
  ASSERT_TRUE(module);
  EXPECT_EQ(module->cursor().get(), world.findComponent<CursorProbe>("Cursor"));
  // The ray's id appears after the component that refers to it, as do the rig's anchors, so
  // references can be resolved only once the objects they name exist.
  EXPECT_EQ(&module->rayTransform(), &world.find("Pointer/Ray")->transform());
  EXPECT_EQ(module->mask(), PhysicsWorld::maskOf({kInteractive, 9}));
  EXPECT_EQ(module->maxDistance(), 7.0f);
  EXPECT_EQ(module->clickSource(), PointerClickSource::RightRemote);
  EXPECT_EQ(world.findComponent<PointerModule>("Numbers")->mask(), 4096u);
  EXPECT_EQ(world.findComponent<PointerModule>("Everything")->mask(), kAllLayers);
  auto* rig = world.findComponent<TrackedRig>("Rig");
  EXPECT_EQ(rig->head().get(), world.find("Rig/Head"));
  // Head and camera name the same object here: one object may fill both roles.
  EXPECT_EQ(rig->camera().get(), world.find("Rig/Head"));
  EXPECT_EQ(rig->rightRemote().get(), world.find("Rig/Right"));

  // A clone's ray transform points into the clone; its settings are copied.
  SceneObject& templ = world.createTemplate("Laser");
  SceneObject& tip = world.createObject("Tip", &templ);
  auto& original = templ.addComponent<PointerModule>();
  original.setRayTransform(&tip);
  original.setRaycast(4096, 3);
  SceneObject& clone = world.instantiate(templ);
  auto* copy = clone.getComponent<PointerModule>();
  ASSERT_TRUE(copy);
  // A plainly copied reference would still lead to the template's Tip, and turning the clone would
  // not turn its ray.
  EXPECT_EQ(&copy->rayTransform(), &clone.findChild("Tip")->transform());
  EXPECT_EQ(copy->mask(), 4096u);
  EXPECT_EQ(copy->maxDistance(), 3.0f);
}

}  // namespace
