// Room doors, cabinets, drawers, keypad doors and the per-sub-level reset.
#include <gtest/gtest.h>

#include "EnvironmentTestWorld.hpp"
#include "engine/Animation.hpp"
#include "engine/Physics.hpp"
#include "environment/EnvironmentInteractableManager.hpp"
#include "environment/InteractiveCabinet.hpp"
#include "environment/InteractiveDoor.hpp"
#include "environment/InteractiveLockedDoor.hpp"
#include "environment/OutlineHighlighter.hpp"
#include "player/PlayerController.hpp"

using namespace ns_Brindle;
using namespace environment_test;

namespace {

// The fixture registers this number as "PLAYER". The proximity detector's mask selects it as bit
// 9, 1u << 9.
constexpr int kPlayerLayer = 9;

// Pointers to the parts of one door, filled in by door(). The world holds the objects themselves.
// Use a separate struct for each door, since a second call overwrites the pointers of the first.
struct KnobDoor {
  engine::SpriteRenderer* knob = nullptr;
  engine::Animator* animator = nullptr;
  engine::Collider* handleCollider = nullptr;
  engine::Collider* leaf = nullptr;
  InteractiveDoorHandle* handle = nullptr;
  UnpooledAudioSource* audio = nullptr;
};

// Base for the tests in this file: door() builds any kind of door with its handle, knob and leaf,
// and movePlayer() places the body that a door measures its opening side against.
class DoorsTest : public EnvironmentTest {
protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    // Runs before the environment starts, so that task lists written by a derived fixture are
    // there to be loaded.
    writeLists();
    startEnvironment();
    world->defineLayer(kPlayerLayer, "PLAYER");
  }
  // Empty here; a fixture that needs task lists overrides it. The override is reached because
  // SetUp runs after the whole object has been constructed.
  virtual void writeLists() {}

  // The door's parts; the handle sits at (0, 1, 0), side 1's marker at (0, 1, -1).
  template <class Door>
  Door& door(const std::string& name, KnobDoor& parts) {
    engine::SceneObject& o = world->createObject(name);
    parts.audio = &audioSource(name + "Audio");
    parts.animator = &o.addComponent<engine::Animator>();
    auto& knobs = world->createObject(name + "Knobs", &o).addComponent<DoorKnobColorController>();
    parts.knob = &knobs.object().addComponent<engine::SpriteRenderer>();
    knobs.m_lstDoorKnob = {parts.knob};
    engine::SceneObject& h = world->createObject(name + "Handle", &o);
    h.transform().setPosition({0, 1, 0});
    parts.handleCollider = &h.addComponent<engine::BoxCollider>();
    parts.handle = &h.addComponent<InteractiveDoorHandle>();
    parts.handle->m_colInteractive = parts.handleCollider;
    Door& d = o.addComponent<Door>();
    parts.handle->m_InteractiveDoor = &d;
    d.m_UnpooledAudSrc = parts.audio;
    d.m_animatorDoorControl = parts.animator;
    d.m_DoorKnobColorController = &knobs;
    parts.leaf = &world->createObject(name + "Leaf", &o).addComponent<engine::BoxCollider>();
    d.m_colDoorLeaf = parts.leaf;
    // Only types derived from InteractiveDoor get a side marker and a link back to the handle. For
    // other types the branch is not compiled, so they need not have these members.
    if constexpr (std::is_base_of_v<InteractiveDoor, Door>) {
      engine::SceneObject& side1 = world->createObject(name + "Side1", &o);
      side1.transform().setPosition({0, 1, -1});
      d.m_goDoorSide1 = &side1;
      d.m_InteractiveDoorHandle = parts.handle;
    }
    // Called once the references are in place, since the door sets its starting state here, such
    // as the normal knob colour. keypadDoor() calls it a second time after adding the code and the
    // keys.
    d.onDoorCreated();
    return d;
  }

  // The first call creates the body and hands its controller to the player; later calls only move
  // it. A test that never calls this has no player controller set by the fixture.
  void movePlayer(engine::Vec3 at) {
    if (!playerBody) {
      playerBody = &world->createObject("PlayerBody");
      playerBody->setLayer(kPlayerLayer);
      auto& pc = playerBody->addComponent<PlayerController>();
      player->m_PlayerController = &pc;
    }
    playerBody->transform().setPosition(at);
  }

  engine::SceneObject* playerBody = nullptr;
};

TEST_F(DoorsTest, RoomDoorOpensAwayFromThePlayerAndClosesWhenTheLastBodyLeaves) {
  KnobDoor p;
  InteractiveDoor& d = door<InteractiveDoor>("Door", p);
  EXPECT_EQ(p.knob->color(), kNormal);

  // Which side the player stands on: strictly above 0.05 is side 1; side-on is side 2.
  struct Case {
    // Seen from the handle, side 1's marker lies towards -z. A player at z = -3 is in the same
    // direction, giving a clearly positive value; at z = 3 the value is negative, and at x = 3 it
    // is exactly 0, which is not above 0.05.
    engine::Vec3 player;
    std::string_view trigger;
  } cases[] = {{{0, 1, -3}, "DoorOpeningSide1"}, {{0, 1, 3}, "DoorOpeningSide2"}, {{3, 1, 0}, "DoorOpeningSide2"}};
  for (const Case& c : cases) {
    // Closes the door left open by the previous case. The reset also sets "DoorClose", which is
    // cleared at once so that the check after the loop can only see the trigger of the final
    // reset.
    d.resetValues();
    p.animator->resetTrigger("DoorClose");
    movePlayer(c.player);
    d.onDoorHandlePointerOver();
    EXPECT_EQ(p.knob->color(), kSelected);
    p.handle->onPointerInteract();
    EXPECT_TRUE(p.animator->isTriggerSet(c.trigger)) << c.trigger;
    // The second and third cases expect the same trigger. Left set, it would let the third pass
    // even if the door had not opened to that side.
    p.animator->resetTrigger(c.trigger);
    EXPECT_TRUE(d.IsDoorOpen());
    EXPECT_FALSE(p.handleCollider->enabled());
    EXPECT_FALSE(p.leaf->enabled()) << "an open doorway lets bodies through";
    EXPECT_EQ(p.knob->color(), kDeactivated);
    // heard() also empties what it returns, which is why the next check can expect an empty string
    // after a silent reset.
    EXPECT_EQ(heard(*p.audio), "AudClip_DoorOpen");
  }
  d.resetValues();
  EXPECT_EQ(heard(*p.audio), "") << "a reset closes silently";
  EXPECT_TRUE(p.animator->isTriggerSet("DoorClose"));
  EXPECT_TRUE(p.handleCollider->enabled());
  EXPECT_TRUE(p.leaf->enabled()) << "a closed door blocks again";

  // Proximity: two bodies (one with two colliders) in; the door closes when the last entry goes.
  auto& detector = world->createObject("Near").addComponent<InteractiveDoorProximityDetector>();
  detector.m_InteractiveDoor = &d;
  detector.m_LayerMaskCollision = 1u << kPlayerLayer;
  d.m_DoorProximityDetector = &detector;
  engine::SceneObject& a = world->createObject("A");
  a.setLayer(kPlayerLayer);
  auto& a1 = a.addComponent<engine::BoxCollider>();
  auto& a2 = a.addComponent<engine::SphereCollider>();
  // The enemy is put on the player's layer because the detector's mask accepts no other; the
  // object "Other" keeps its default layer and is refused.
  engine::SceneObject& enemy = world->createObject("Enemy");
  enemy.setLayer(kPlayerLayer);
  auto& e1 = enemy.addComponent<engine::BoxCollider>();
  engine::SceneObject& other = world->createObject("Other");
  auto& o1 = other.addComponent<engine::BoxCollider>();
  // Opens the door by its handle first, because the detector is only tested for closing it. The
  // opening sound is then discarded, leaving just the closing one to be heard at the end.
  p.handle->onPointerInteract();
  heard(*p.audio);
  for (engine::Collider* c : std::initializer_list<engine::Collider*>{&a1, &a2, &e1, &o1}) detector.onTriggerEnter(*c);
  EXPECT_EQ(detector.DoorTriggerCount(), 3u) << "listed once per collider, layer mask applied";
  // Both colliders of A have to leave before A is gone. The enemy's entry still remains, so the
  // door stays open.
  detector.onTriggerExit(a1);
  detector.onTriggerExit(a2);
  EXPECT_TRUE(d.IsDoorOpen());
  enemy.setActive(false);  // returned to its pool inside the volume: no exit comes
  // With no exit call to react to, the detector has to notice the inactive body during a frame.
  // Its list then becomes empty and the door closes.
  step();
  EXPECT_FALSE(d.IsDoorOpen());
  EXPECT_TRUE(p.leaf->enabled());
  EXPECT_EQ(heard(*p.audio), "AudClip_DoorClose");
}

TEST_F(DoorsTest, LockedDoorNeitherHighlightsNorOpensAndLockingLeavesAnOpenDoorOpen) {
  KnobDoor p;
  InteractiveDoor& d = door<InteractiveDoor>("Door", p);
  d.lockDoor(true);
  EXPECT_EQ(p.knob->color(), kRestricted);
  // Goes through the handle as the pointer would, so this covers the whole path to the door and
  // not just the door's own methods.
  p.handle->onPointerEnter();
  p.handle->onPointerInteract();
  EXPECT_FALSE(d.IsDoorOpen());
  EXPECT_EQ(p.knob->color(), kRestricted);
  d.lockDoor(false);
  EXPECT_EQ(p.knob->color(), kNormal);

  p.handle->onPointerInteract();
  // The lock and the open state are separate: the knob turns to the restricted colour at once,
  // while the door stays as it is.
  d.lockDoor(true);
  EXPECT_TRUE(d.IsDoorOpen()) << "locking does not close";
  EXPECT_EQ(p.knob->color(), kRestricted);
  d.closeDoor(false);
  EXPECT_EQ(p.knob->color(), kNormal) << "closing shows the normal colour while still locked";
  EXPECT_TRUE(d.IsDoorLocked());
}

TEST_F(DoorsTest, CabinetDoorsAndDrawersOpenOnceAndCloseOnlyOnReset) {
  KnobDoor cp, tp, dp;
  auto& cabinet = door<InteractiveCabinetDoor>("Cabinet", cp);
  auto& top = door<InteractiveCabinetDoor>("Top", tp);
  // Set before the first use, because the pivot decides which trigger an opening sets. A top pivot
  // sets neither side trigger, yet the door still counts as open, changes its knob and plays its
  // sound.
  top.m_PivotSide = PIVOT_SIDE::PIVOT_ON_TOP;
  auto& drawer = door<InteractiveCabinetDrawer>("Drawer", dp);

  cp.handle->onPointerInteract();
  EXPECT_TRUE(cp.animator->isTriggerSet("DoorOpeningSide2")) << "pivot on the left";
  EXPECT_EQ(heard(*cp.audio), "AudClip_DoorOpen");
  cp.handle->onPointerExit();
  EXPECT_EQ(cp.knob->color(), kDeactivated) << "an open cabinet ignores the pointer";

  tp.handle->onPointerInteract();
  EXPECT_TRUE(top.IsDoorOpen());
  EXPECT_FALSE(tp.animator->isTriggerSet("DoorOpeningSide1") || tp.animator->isTriggerSet("DoorOpeningSide2"));
  EXPECT_EQ(tp.knob->color(), kDeactivated);
  EXPECT_EQ(heard(*tp.audio), "AudClip_DoorOpen");

  dp.handle->onPointerInteract();
  EXPECT_TRUE(dp.animator->isTriggerSet("DrawerOpening"));
  EXPECT_EQ(heard(*dp.audio), "AudClip_DrawerOpen");

  // Open, their fronts let the pointer reach what they hold.
  EXPECT_FALSE(cp.leaf->enabled() || tp.leaf->enabled() || dp.leaf->enabled());

  // Resets the three kinds through their common base class, as a caller that does not know the
  // type would.
  for (AbsInteractiveDoorBase* d : std::initializer_list<AbsInteractiveDoorBase*>{&cabinet, &top, &drawer})
    d->resetValues();
  EXPECT_FALSE(cabinet.IsDoorOpen() || top.IsDoorOpen() || drawer.IsDoorOpen());
  EXPECT_TRUE(cp.leaf->enabled() && tp.leaf->enabled() && dp.leaf->enabled()) << "closed again by the reset";
  EXPECT_EQ(heard(*cp.audio) + heard(*dp.audio), "") << "resets are silent";
  // The loop above has already set this trigger. Clearing it makes sure that the check sees the
  // second reset, the one made on a drawer that is already closed.
  dp.animator->resetTrigger("DoorClose");
  drawer.resetValues();
  EXPECT_TRUE(dp.animator->isTriggerSet("DoorClose")) << "a closed drawer still gets the trigger";
}

// Adds a keypad to the doors. The keys carry the values 1 to 4 and stand in the door's list in
// that order, and a test presses them by value.
class KeypadTest : public DoorsTest {
protected:
  // Keys 1..4; the code is the given values.
  template <class Door = InteractiveLockedDoor>
  Door& keypadDoor(const std::string& name, KnobDoor& parts, std::vector<int> code) {
    Door& d = door<Door>(name, parts);
    for (int v : code) d.m_lstKeypadEntries.push_back(KeypadEntry{v, 0});
    for (int v = 1; v <= 4; ++v) {
      engine::SceneObject& k = world->createObject(name + "Key" + std::to_string(v));
      auto& key = k.addComponent<KeypadEntity>();
      key.m_iKeyPadIndex = v;
      key.m_colDoorButton = &k.addComponent<engine::BoxCollider>();
      key.m_InteractiveLockedDoor = &d;
      key.m_KeyBackground = &k.addComponent<engine::SpriteRenderer>();
      key.m_sprrendButtonSelected = &world->createObject(name + "Mark", &k).addComponent<engine::SpriteRenderer>();
      key.m_sprNormal = normal;
      key.m_sprHovered = hovered;
      key.m_sprSelected = selected;
      key.m_sprStarButtonSelected = star;
      d.m_lstKeypadEntities.push_back(&key);
    }
    // The flag is set directly, without lockDoor(), so the door begins locked as if saved that way
    // in the editor.
    d.m_bIsDoorLocked = true;
    d.m_iMaxEntries = 7;  // stale editor counters: set right when the door is created
    d.m_iEnteredEntryCount = 3;
    // door() has already made this call, but before the code existed. Only now can the counters be
    // worked out: a code of 3, 1, 4 turns the stale 7 into 3 and the entered count back into 0.
    d.onDoorCreated();
    return d;
  }
  // A key's value is its list position plus one. There is no range check, so only 1 to 4 may be
  // passed.
  static KeypadEntity& key(InteractiveLockedDoor& d, int value) { return *d.m_lstKeypadEntities[value - 1]; }
  static void enter(InteractiveLockedDoor& d, std::initializer_list<int> values) {
    for (int v : values) key(d, v).onPointerInteract();
  }

  engine::SpritePtr normal = std::make_shared<engine::Sprite>(engine::Sprite{"normal"});
  engine::SpritePtr hovered = std::make_shared<engine::Sprite>(engine::Sprite{"hovered"});
  engine::SpritePtr selected = std::make_shared<engine::Sprite>(engine::Sprite{"selected"});
  engine::SpritePtr star = std::make_shared<engine::Sprite>(engine::Sprite{"star"});
};

TEST_F(KeypadTest, ARightCodeUnlocksAWrongOneClearsThePanel) {
  KnobDoor p;
  InteractiveLockedDoor& d = keypadDoor("Door", p, {3, 1, 4});
  // Before any reset: the counters come from the entries (no write past them, no empty match).
  EXPECT_EQ(d.m_iMaxEntries, 3);
  EXPECT_EQ(d.EnteredEntryCount(), 0);

  enter(d, {3, 1});
  EXPECT_TRUE(key(d, 3).IsSelected());
  EXPECT_EQ(key(d, 3).m_KeyBackground->sprite(), selected);
  EXPECT_EQ(key(d, 3).m_sprrendButtonSelected->sprite(), star);
  EXPECT_FALSE(key(d, 3).m_colDoorButton->enabled()) << "a pressed key waits for the attempt's end";
  // The third press completes the attempt, and only then is the code judged: 3, 1, 2 does not
  // match 3, 1, 4. All keys are released, ready for a new attempt.
  enter(d, {2});
  EXPECT_EQ(heard(*p.audio), "AudClip_KeypadWrongCode");
  for (int v = 1; v <= 4; ++v) {
    EXPECT_FALSE(key(d, v).IsSelected());
    EXPECT_EQ(key(d, v).m_sprrendButtonSelected->sprite(), nullptr) << "even the last pressed key shows no mark";
  }
  EXPECT_TRUE(d.IsDoorLocked());

  // A key that reacts to the pointer again shows that the panel is usable after a wrong code. This
  // same key is not in the right code, yet it must end up selected below, since success marks the
  // whole panel.
  key(d, 2).onPointerEnter();
  EXPECT_EQ(key(d, 2).m_KeyBackground->sprite(), hovered);
  enter(d, {3, 1, 4});
  EXPECT_EQ(heard(*p.audio), "AudClip_KeypadCorrectCode");
  EXPECT_FALSE(d.IsDoorLocked());
  EXPECT_EQ(p.knob->color(), kNormal);
  for (int v = 1; v <= 4; ++v) EXPECT_TRUE(key(d, v).IsSelected()) << "the panel stays pressed";
  key(d, 2).onPointerEnter();
  EXPECT_EQ(key(d, 2).m_KeyBackground->sprite(), selected) << "after the right code pointing changes nothing";
  p.handle->onPointerInteract();
  EXPECT_TRUE(d.IsDoorOpen());
}

TEST_F(KeypadTest, ResetRelocksForRealAndClearsThePanel) {
  KnobDoor p;
  InteractiveLockedDoor& d = keypadDoor("Door", p, {1, 2});
  auto& red = world->createObject("Red").addComponent<engine::MeshRenderer>();
  auto& green = world->createObject("Green").addComponent<engine::MeshRenderer>();
  // Both lamps share one pair of materials, so which lamp is lit is checked by which renderer
  // holds the "On" material.
  d.m_RedLightRenderer = &red;
  d.m_GreenLightRenderer = &green;
  d.m_matLightOn = std::make_shared<engine::Material>("On", "Lit");
  d.m_matLightOff = std::make_shared<engine::Material>("Off", "Lit");
  // Unlocks and then opens the door, so that the reset has an open door, a lifted lock and pressed
  // keys to undo.
  enter(d, {1, 2});
  p.handle->onPointerInteract();
  EXPECT_EQ(green.sharedMaterials().front(), d.m_matLightOn);

  d.resetValues();
  EXPECT_FALSE(d.IsDoorOpen());
  EXPECT_TRUE(d.IsDoorLocked()) << "locked in state, not only in looks";
  EXPECT_EQ(red.sharedMaterials().front(), d.m_matLightOn);
  EXPECT_EQ(d.EnteredEntryCount(), 0);
  EXPECT_FALSE(key(d, 1).IsSelected());
  // Tries the handle as well as reading the flag, because a door that only looked locked would
  // open here.
  p.handle->onPointerInteract();
  EXPECT_FALSE(d.IsDoorOpen()) << "needs the code again";
}

TEST_F(KeypadTest, DoubleLockedDoorsPointingAtEachOtherShareTheirLockWithoutRecursing) {
  KnobDoor pa, pb;
  auto& a = keypadDoor<InteractiveDoubleLockedDoor>("A", pa, {4, 2});
  auto& b = keypadDoor<InteractiveDoubleLockedDoor>("B", pb, {1, 3});
  // Each door points at the other, so an unlock passed on without a stop would go back and forth
  // forever. The codes differ, which shows that B opens through A's code and not its own.
  a.m_OtherSidedDoor = &b;
  b.m_OtherSidedDoor = &a;
  enter(a, {4, 2});
  EXPECT_FALSE(a.IsDoorLocked());
  EXPECT_FALSE(b.IsDoorLocked()) << "the code on one side unlocks the other";
  pb.handle->onPointerInteract();
  EXPECT_TRUE(b.IsDoorOpen());

  // A restart resets both records.
  auto& manager = world->createObject("Interactables").addComponent<EnvironmentInteractableManager>();
  // The record's name and the started state differ only in case, so this also checks that the
  // match ignores case.
  manager.m_lstLevelInteractables = {LevelInteractables{"Level1_100", {&a, &b}}};
  manager.onCreated();
  stateStarted("LEVEL1_100");
  EXPECT_TRUE(a.IsDoorLocked());
  EXPECT_TRUE(b.IsDoorLocked());
  EXPECT_FALSE(b.IsDoorOpen());
  EXPECT_EQ(pa.knob->color(), kRestricted);
  // Ends the manager's subscription to started states, so it does not act on one after the test.
  manager.onDestroyed();
}

TEST_F(KeypadTest, AScriptUnlockLeavesThePanelUsable) {
  KnobDoor p;
  InteractiveLockedDoor& d = keypadDoor("Door", p, {1, 2});
  d.lockDoor(false);
  // Both digits are right but in the wrong order, so the code is compared as a sequence. The
  // attempt is judged even though the door is already unlocked, and the panel then takes the right
  // code.
  enter(d, {2, 1});
  EXPECT_EQ(heard(*p.audio), "AudClip_KeypadWrongCode");
  EXPECT_FALSE(d.IsDoorLocked()) << "a wrong code does not relock";
  enter(d, {1, 2});
  EXPECT_EQ(heard(*p.audio), "AudClip_KeypadCorrectCode");
}

TEST_F(DoorsTest, ManagerResetsTheFirstRecordOfTheStartedStateOnly) {
  KnobDoor p1, p2;
  InteractiveDoor& first = door<InteractiveDoor>("First", p1);
  InteractiveDoor& second = door<InteractiveDoor>("Second", p2);
  auto& group = world->createObject("Group").addComponent<EnvironmentInteractableObjectGroup>();
  // The group's list includes the group itself. Passing a reset on to each member without a guard
  // would recurse without end.
  group.m_lstInteractableObjects = {&first, &group};  // listing itself resets once
  auto& manager = world->createObject("Interactables").addComponent<EnvironmentInteractableManager>();
  // The null entry must be skipped so that the group after it is still reset. The second record
  // has the same name apart from case, and since the match ignores case, it would close the second
  // door if the search did not stop at the first match.
  manager.m_lstLevelInteractables = {LevelInteractables{"Level1_100", {nullptr, &group}},
                                     LevelInteractables{"level1_100", {&second}},
                                     LevelInteractables{"Level1_200", {&second}}};
  manager.onCreated();
  // Opens both doors, since a reset can only be noticed on a door that is open.
  for (InteractiveDoor* d : {&first, &second}) d->onDoorHandlePointerInteract();
  stateStarted("LEVEL1_100");
  EXPECT_FALSE(first.IsDoorOpen());
  EXPECT_TRUE(second.IsDoorOpen()) << "only the first matching record";
  // No record has this name, so nothing may be reset.
  stateStarted("Level1_300");
  EXPECT_TRUE(second.IsDoorOpen());
  manager.onDestroyed();
  // The third record does match this state and would close the second door, so only the ended
  // subscription can keep it open.
  stateStarted("Level1_200");
  EXPECT_TRUE(second.IsDoorOpen()) << "unsubscribed when destroyed";
}

TEST_F(DoorsTest, OutlineAppendsItsMaterialOnceAndRecoloursTheLastMaterial) {
  auto& renderer = world->createObject("Mesh").addComponent<engine::MeshRenderer>();
  auto body = std::make_shared<engine::Material>("Body", "Standard");
  auto outline = std::make_shared<engine::Material>("Outline", "Outlined");
  renderer.setSharedMaterials({body});
  auto& h = renderer.object().addComponent<OutlineHighlighter>();
  h.m_MeshRenderer = &renderer;
  h.m_matOutlineHighlighter = outline;
  h.toggleHighlighter(true, kNormal);
  // The second call finds the outline already in the list and only changes its colour; the list
  // stays at two materials instead of growing to three.
  h.toggleHighlighter(true, kSelected);
  ASSERT_EQ(renderer.sharedMaterials().size(), 2u);
  EXPECT_EQ(renderer.materials().back().color("_OutlineColor"), kSelected);
  h.toggleHighlighter(false, kSelected);
  EXPECT_EQ(renderer.sharedMaterials().size(), 1u);

  // An outline already present but not last: the last material takes the colour.
  auto glass = std::make_shared<engine::Material>("Glass", "Clear");
  renderer.setSharedMaterials({std::make_shared<engine::Material>("Outline2", "OUTLINED"), glass});
  h.toggleHighlighter(true, kRestricted);
  // Still two, so the existing outline was recognised although "OUTLINED" is written in capitals
  // and it is a different material object from the highlighter's own. The colour goes to glass
  // because it is last.
  ASSERT_EQ(renderer.sharedMaterials().size(), 2u);
  EXPECT_EQ(renderer.materials()[1].color("_OutlineColor"), kRestricted);
  EXPECT_FALSE(renderer.materials()[0].color("_OutlineColor").has_value());
}

}  // namespace

namespace {

// The door task on a group locks and unlocks its doors only; bad ids and codes are one error
// line each and the sequence goes on.
class DoorTaskTest : public DoorsTest {
protected:
  void writeLists() override {
    using scripting_test::task;
    // Builds one door task. The lock value is passed as text, "True" or "False", as it would stand
    // in a task list.
    auto door = [](const char* id, const char* locked) {
      return task("TaskEnvironmentInteraction", {{"Code", "Door"}, {"GameObject_ID", id}, {"IsLocked", locked}});
    };
    // "Lock" begins with a valid group and follows it with an unknown id, an object without a door
    // and a misspelt code. The probe at the end records that it ran, which shows whether the
    // sequence got past the errors.
    writeTaskList("Common.json",
                  scripting_test::taskList(
                      "COMMON_LIST",
                      {scripting_test::sequence("Lock", {door("Group", "True"), door("Ghost", "True"), door("Plain", "True"),
                                                         task("TaskEnvironmentInteraction", {{"Code", "Dor"}}),
                                                         scripting_test::probe("after")}),
                       scripting_test::sequence("Unlock", {door("Group", "False")})}));
  }
};

TEST_F(DoorTaskTest, DoorTaskLocksTheDoorsOfAGroupAndReportsBadTargets) {
  KnobDoor p1, p2, p3;
  InteractiveDoor& first = door<InteractiveDoor>("First", p1);
  InteractiveDoor& second = door<InteractiveDoor>("Second", p2);
  InteractiveDoor& outside = door<InteractiveDoor>("Outside", p3);
  auto& other = world->createObject("Other").addComponent<EnvironmentInteractableObjectGroup>();
  other.m_lstInteractableObjects = {&outside};
  // The group is created through registered() because tasks find their target by id. Its member
  // doors need no id, as the group reaches them through its own list.
  auto& group = registered("Group").addComponent<EnvironmentInteractableObjectGroup>();
  // The nested group and the null entry stand before the second door, so that door is only locked
  // if both are passed over without ending the walk.
  group.m_lstInteractableObjects = {&first, &other, nullptr, &second};
  registered("Lone").addComponent<InteractiveDoor>();
  registered("Plain");
  // Drops anything logged while the scene was being built, so the error count belongs to the
  // sequence alone.
  clearLog();
  TaskManager::ExecuteSequence("Lock");
  EXPECT_TRUE(first.IsDoorLocked());
  EXPECT_TRUE(second.IsDoorLocked());
  EXPECT_FALSE(outside.IsDoorLocked()) << "a member that is no door is skipped, not walked";
  EXPECT_EQ(scripting_test::ProbeTask::runs.back(), "after");
  // One line each for "Ghost", "Plain" and "Dor". The nested group and the null entry in the valid
  // group add none.
  EXPECT_EQ(errorCount(), 3u) << log();
  EXPECT_TRUE(logHas("TaskEnvironmentInteraction::onExecute:: task list 'COMMON_LIST', sequence 'Lock'")) << log();
  EXPECT_TRUE(logHas("'Ghost' names no registered object")) << log();
  EXPECT_TRUE(logHas("'Plain' carries neither a door nor a group of interactables")) << log();
  EXPECT_TRUE(logHas("\"Code\" 'Dor' is not a code of TaskEnvironmentInteraction")) << log();
  // Runs the same group with "False", which shows that the flag's text is read and not just its
  // presence.
  TaskManager::ExecuteSequence("Unlock");
  EXPECT_FALSE(first.IsDoorLocked());
  EXPECT_FALSE(second.IsDoorLocked());
}

}  // namespace
