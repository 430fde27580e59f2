// Smashables on simulated pieces, placement spots, interaction and hit triggers, damage zones.
#include <gtest/gtest.h>

#include "EnvironmentTestWorld.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/Physics.hpp"
#include "environment/EnvironmentTriggers.hpp"
#include "environment/InteractiveSelectiveLocation.hpp"
#include "environment/OutlineHighlighter.hpp"
#include "environment/SmashableBase.hpp"
#include "environment/SmashableHitCollider.hpp"

using namespace ns_Brindle;
using namespace environment_test;
using scripting_test::probe;
using scripting_test::sequence;
using scripting_test::taskList;

namespace {

// SetUp() gives this layer its name. The damage zone test puts the player's body on it and leaves
// the enemy off it.
constexpr int kPlayerLayer = 9;

// Records the outline colour it is switched to.
class OutlineSpy : public OutlineHighlighterBase {
public:
  using OutlineHighlighterBase::toggleHighlighter;
  // The on/off argument is dropped, so a call is recorded whichever way it switches. The
  // using-declaration above keeps the base class overloads visible, which this override would
  // otherwise hide.
  void toggleHighlighter(bool, float r, float g, float b, float a) override { colors.push_back({r, g, b, a}); }
  std::vector<engine::Color> colors;
};

// Collects the trigger ids in the order they arrive, duplicates included, so a test can check both
// the order and the number of sends.
struct ObjectiveListener : engine::Component {
  std::vector<std::string> ids;
  void onTriggered(const EventHash& args) { ids.emplace_back(args.GetText(GameEventTypeConst::ID_OBJECTIVE_TRIGGER_ID)); }
};

class SmashablesTest : public EnvironmentTest {
protected:
  // The task list is written before startEnvironment() starts the scripting side. The probe runs
  // are static and outlive a single test, so they are cleared at the end to give each test an
  // empty record.
  void SetUp() override {
    EnvironmentTest::SetUp();
    writeTaskList("Common.json", taskList("COMMON_LIST", {sequence("Placed", {probe("placed")}),
                                                          sequence("Shot", {probe("shot")}),
                                                          sequence("Burn", {probe("burn")})}));
    startEnvironment();
    world->defineLayer(kPlayerLayer, "PLAYER");
    listener = &world->createObject("Listener", root).addComponent<ObjectiveListener>();
    EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_LEVEL_OBJECTIVE_TRIGGERED,
                              EventCallback::Make<&ObjectiveListener::onTriggered>(listener));
    scripting_test::ProbeTask::runs.clear();
  }

  // A crate resting on a floor: a simulated whole body, and 8 pieces in a 2x2x2 block.
  template <class Kind = SmashableCrate>
  Kind& crate(const std::string& name, engine::Vec3 at) {
    // One floor serves all crates of a test. Its centre is at -0.5 and it is 1 high, so its top
    // surface lies at y = 0 and resting heights can be read directly as half the height of the
    // body.
    if (!floorMade) {
      engine::SceneObject& floor = world->createObject("Floor");
      floor.transform().setPosition({0, -0.5f, 0});
      floor.addComponent<engine::BoxCollider>().setSize({40, 1, 40});
      floorMade = true;
    }
    engine::SceneObject& o = world->createObject(name);
    o.transform().setPosition(at);
    Kind& s = o.addComponent<Kind>();
    // The smashable sits on the outer object, while the collider, body and hit receiver sit on
    // this child. The child is what falls, so tests read the crate's position from
    // m_ObjectCommonParent and not from the smashable itself.
    engine::SceneObject& common = world->createObject(name + "Common", &o);
    auto& whole = common.addComponent<engine::BoxCollider>();
    auto& wholeBody = common.addComponent<engine::RigidBody>();
    common.addComponent<SmashableHitCollider>().m_Smashable = &s;
    engine::SceneObject& unbroken = world->createObject(name + "Whole", &common);
    engine::SceneObject& pieces = world->createObject(name + "Pieces", &common);
    // Hidden before the pieces are added, so their bodies do not take part in the simulation while
    // the crate is whole.
    pieces.setActive(false);
    for (int i = 0; i < 8; ++i) {
      engine::SceneObject& piece = world->createObject(name + "Piece" + std::to_string(i), &pieces);
      // The three low bits of i pick the sign on x, y and z. For example i = 5 is binary 101,
      // which gives (0.25, -0.25, 0.25), and i = 7 is the corner with all three positive.
      const engine::Vec3 local{(i & 1) ? 0.25f : -0.25f, (i & 2) ? 0.25f : -0.25f, (i & 4) ? 0.25f : -0.25f};
      piece.transform().setLocalPosition(local);
      // Piece centres are 0.5 apart and each piece is 0.45 wide, which leaves a gap of 0.05 so
      // that neighbours do not start out overlapping.
      piece.addComponent<engine::BoxCollider>().setSize({0.45f, 0.45f, 0.45f});
      auto& sp = piece.addComponent<SmashedPieces>();
      // Must equal the local position set above, since the reset test compares the pieces against
      // it.
      sp.m_v3StartPos = local;
      sp.m_rigidBody = &piece.addComponent<engine::RigidBody>();
      s.m_lstSmashedPieces.push_back(&sp);
    }
    s.m_UnbrokenObject = &unbroken;
    s.m_ParentBrokenObject = &pieces;
    s.m_ObjectCommonParent = &common;
    s.m_UnbrokenRigidBody = &wholeBody;
    s.m_UnbrokenCollider = &whole;
    // The source lives on an object of its own outside the crate's hierarchy, so hiding parts of
    // the crate does not touch it.
    s.m_AudSrc = &audioSource(name + "Audio");
    s.m_strBreakAudClipID = "AudClip_Break";
    return s;
  }
  static SmashableHitCollider& hitCollider(SmashableBase& s) {
    return *s.m_ObjectCommonParent->getComponent<SmashableHitCollider>();
  }
  // Steps whole frames until the given time is reached, so it can run up to about a frame longer
  // than asked, never a frame short by design. Expectations on timed effects need a margin for
  // that.
  void run(float seconds) {
    for (float t = 0; t < seconds; t += testing_support::kFrame) step();
  }

  ObjectiveListener* listener = nullptr;
  bool floorMade = false;
};

TEST_F(SmashablesTest, ShotsBreakACrateWhosePiecesFallSettleThenFreezeAndHide) {
  SmashableCrate& c = crate("Crate", {0, 1.5f, 0});
  // The crate starts with its centre at 1.5 and should come to rest at 0.5, half its height above
  // the floor.
  run(1.5f);
  EXPECT_NEAR(c.m_ObjectCommonParent->transform().position().y, 0.5f, 0.05f) << "the whole crate fell and rests";

  // Health starts at 10, so the first hit leaves 4 and the second takes it to -2. The value is not
  // clamped at zero, and that makes the ignored third hit visible: it would have given -8.
  hitCollider(c).inflictDamage(6);
  EXPECT_FALSE(c.IsSmashed());
  hitCollider(c).inflictDamage(6);
  ASSERT_TRUE(c.IsSmashed());
  EXPECT_EQ(heard(*c.m_AudSrc), "AudClip_Break");
  EXPECT_FALSE(c.m_UnbrokenObject->activeSelf());
  EXPECT_FALSE(c.m_UnbrokenCollider->enabled());
  EXPECT_TRUE(c.m_UnbrokenRigidBody->isKinematic());
  EXPECT_TRUE(c.m_ParentBrokenObject->activeSelf());
  hitCollider(c).inflictDamage(6);
  EXPECT_EQ(c.Health(), -2) << "a hit after the break changes nothing";

  step();
  for (const auto& piece : c.m_lstSmashedPieces) EXPECT_TRUE(piece->m_rigidBody->isSimulated());
  // With the single step before it this stays just under two seconds after the break, while the
  // pieces are still shown and simulated. The next run of 0.2 crosses the end of that window.
  run(1.9f);
  float lowest = 10;
  for (const auto& piece : c.m_lstSmashedPieces) lowest = std::min(lowest, piece->transform().position().y);
  // A piece is 0.45 high, so one lying flat on the floor has its centre at 0.225.
  EXPECT_NEAR(lowest, 0.225f, 0.05f) << "the pieces fall onto the floor";
  run(0.2f);
  EXPECT_FALSE(c.m_ParentBrokenObject->activeSelf()) << "hidden after the simulated window";
  for (const auto& piece : c.m_lstSmashedPieces) EXPECT_TRUE(piece->m_rigidBody->isKinematic());

  // Smashing again shows the debris frozen, with the sound again.
  c.smash();
  EXPECT_EQ(heard(*c.m_AudSrc), "AudClip_Break");
  // There was no resetValues() between the two breaks, so the pieces are still kinematic and no
  // second simulated window begins.
  run(0.5f);
  EXPECT_TRUE(c.m_ParentBrokenObject->activeSelf());
  for (const auto& piece : c.m_lstSmashedPieces) EXPECT_FALSE(piece->m_rigidBody->isSimulated());
}

TEST_F(SmashablesTest, ResetDuringTheWindowPutsPiecesBackHiddenAndFreezesNothingLater) {
  SmashableCrate& c = crate("Crate", {0, 0.5f, 0});
  // Set before the first step, so the whole crate is held in place and the reset has a kinematic
  // state to return to.
  c.m_bIsPhysicsInUnbrokenObj = false;
  step();
  c.smash();
  // Half a second falls inside the simulated window, so the reset interrupts pieces that are still
  // moving.
  run(0.5f);
  c.resetValues();
  EXPECT_EQ(c.Health(), 10);
  EXPECT_FALSE(c.IsSmashed());
  EXPECT_EQ(c.m_fCurrentPhysicsTimePassed, 0.0f);
  EXPECT_FALSE(c.m_ParentBrokenObject->activeSelf());
  EXPECT_TRUE(c.m_UnbrokenObject->activeSelf());
  EXPECT_TRUE(c.m_UnbrokenCollider->enabled());
  EXPECT_TRUE(c.m_UnbrokenRigidBody->isKinematic()) << "the whole object without physics stays kinematic";
  for (const auto& piece : c.m_lstSmashedPieces) {
    EXPECT_EQ(piece->transform().localPosition(), piece->m_v3StartPos);
    EXPECT_FALSE(piece->m_rigidBody->isKinematic()) << "ready to simulate when shown";
  }
  // Long enough to pass the moment at which the interrupted window would have ended. Had its timer
  // survived the reset, the pieces would now be kinematic.
  run(3.0f);
  for (const auto& piece : c.m_lstSmashedPieces) EXPECT_FALSE(piece->m_rigidBody->isKinematic());
  c.smash();
  run(0.3f);
  // Piece 7 belongs to the upper layer and starts at a local height of 0.25, so any lower value
  // means that it moved.
  EXPECT_LT(c.m_lstSmashedPieces[7]->transform().localPosition().y, 0.25f) << "they fall again from their start";
}

// Covers two ways to break a smashable without dealing damage points: directly through the hit
// collider, and through a group. Only the dummy has a trigger id, so the plank adds nothing to the
// listener's list.
TEST_F(SmashablesTest, DummyTargetsReportTheirDestructionAndGroupsSmashEveryMember) {
  auto& dummy = crate<SmashableDummyTarget>("Dummy", {0, 0.5f, 0});
  dummy.m_strObjectiveTriggerOnSmash = "DUMMY_DOWN";
  SmashablePlank& plank = crate<SmashablePlank>("Plank", {3, 0.5f, 0});
  auto& group = world->createObject("Group").addComponent<EnvironmentSmashableObjectGroup>();
  group.m_lstSmashableObjects = {&dummy, &plank};
  hitCollider(dummy).startSmashOnHit();  // the chainsaw's path
  EXPECT_EQ(listener->ids, (std::vector<std::string>{"DUMMY_DOWN"}));
  // The dummy is already broken at this point and the plank is not. A direct smash() is not
  // skipped for a broken object, unlike damage, which is ignored after the break.
  group.smash();
  EXPECT_TRUE(plank.IsSmashed());
  EXPECT_EQ(listener->ids, (std::vector<std::string>{"DUMMY_DOWN", "DUMMY_DOWN"})) << "smashing again sends again";
  group.resetValues();
  EXPECT_FALSE(dummy.IsSmashed() || plank.IsSmashed());
}

// Walks one spot through refused, used and reset, checking the collider, outline, meshes, sound
// and sequence at each stage.
TEST_F(SmashablesTest, PlacementSpotsConsumeOneItemAndAreUsableAgainAfterAReset) {
  engine::SceneObject& o = world->createObject("Spot");
  auto& spot = o.addComponent<InteractiveC4SelectLocation>();
  auto& collider = o.addComponent<engine::BoxCollider>();
  auto& outline = o.addComponent<OutlineSpy>();
  spot.m_Collider = &collider;
  spot.m_OutLineHighlighter = &outline;
  spot.m_InventoryItemIDToPlace = INVENTORY_ITEM_ID::INVENTORY_C4;
  spot.m_strTriggerSequenceOnInteract = "Placed";
  spot.m_AudSrc = &audioSource("SpotAudio");
  spot.m_strAudioClipOnInteract = "AudClip_Place";
  spot.m_goTransparentMesh = &world->createObject("Ghost", &o);
  spot.m_goOpaqueMesh = &world->createObject("Charge", &o);
  // Puts the spot into its unused state, with the transparent mesh shown and the opaque one
  // hidden, before anything is checked.
  spot.resetValues();
  EXPECT_FALSE(spot.m_goOpaqueMesh->activeSelf());

  spot.onPointerInteract();  // no C4 carried
  // Gives a sequence the chance to run, so that the empty probe list below means it was never
  // triggered.
  step();
  EXPECT_TRUE(collider.enabled());
  EXPECT_EQ(heard(*spot.m_AudSrc), "");
  EXPECT_TRUE(scripting_test::ProbeTask::runs.empty());

  // Two charges, so that afterwards a count of 1 shows that exactly one was taken and not the
  // whole stock.
  c4->SetItemsInInventory(2);
  spot.onPointerEnter();
  EXPECT_EQ(outline.colors.back(), kSelected);
  spot.onPointerInteract();
  step();
  EXPECT_EQ(c4->ItemsInInventory(), 1);
  EXPECT_EQ(scripting_test::ProbeTask::runs, (std::vector<std::string>{"placed"}));
  EXPECT_EQ(heard(*spot.m_AudSrc), "AudClip_Place");
  // Using the spot turns its collider off; the reset further down has to turn it on again for the
  // spot to be reusable.
  EXPECT_FALSE(collider.enabled());
  EXPECT_EQ(outline.colors.back(), kDeactivated);
  EXPECT_TRUE(spot.m_goOpaqueMesh->activeSelf());
  EXPECT_FALSE(spot.m_goTransparentMesh->activeSelf());
  spot.onPointerExit();
  EXPECT_EQ(outline.colors.back(), kDeactivated) << "a used spot keeps its look";

  spot.resetValues();
  EXPECT_TRUE(collider.enabled());
  EXPECT_EQ(outline.colors.back(), kNormal);
  EXPECT_TRUE(spot.m_goTransparentMesh->activeSelf());
  EXPECT_FALSE(spot.m_goOpaqueMesh->activeSelf());
}

TEST_F(SmashablesTest, InteractionAndHitTriggersRunTheirSequencesAndCallbacks) {
  engine::SceneObject& o = world->createObject("Lever");
  // Kept inactive while the fields and callbacks are filled in, so that the later activation is
  // the first one to see them.
  o.setActive(false);
  auto& trigger = o.addComponent<OnInteractEnvironmentTriggerEvent>();
  trigger.m_Collider = &o.addComponent<engine::BoxCollider>();
  trigger.m_strTriggerSequenceOnInteract = "Placed";
  trigger.m_strObjectiveTrigger = "LEVER_PULLED";
  int enabled = 0, interacted = 0;
  trigger.m_EventOnEnable.add([&] { ++enabled; });
  trigger.m_EventOnInteract.add([&] { ++interacted; });
  o.setActive(true);
  EXPECT_EQ(enabled, 0) << "without an outliner the on-enable callbacks never run";
  trigger.onPointerInteract();
  step();
  EXPECT_EQ(scripting_test::ProbeTask::runs, (std::vector<std::string>{"placed"}));
  EXPECT_EQ(listener->ids, (std::vector<std::string>{"LEVER_PULLED"}));
  EXPECT_EQ(interacted, 1);
  // This type reacts to the pointer only; the hit counterpart is tested at the end with
  // OnHitEnvironmentTriggerEvent.
  trigger.onObjectHit();
  EXPECT_EQ(interacted, 1) << "a shot does nothing";

  // With an outliner assigned, deactivating paints the deactivated colour, and activating paints
  // the normal one and runs the on-enable callbacks.
  auto& outline = o.addComponent<OutlineSpy>();
  trigger.m_OutLineHighlighter = &outline;
  o.setActive(false);
  EXPECT_EQ(outline.colors.back(), kDeactivated);
  o.setActive(true);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(outline.colors.back(), kNormal);

  auto& target = world->createObject("Target").addComponent<OnHitEnvironmentTriggerEvent>();
  target.m_strSequenceToTrigger = "Shot";
  int hits = 0;
  target.m_OnTrigger.add([&] { ++hits; });
  scripting_test::ProbeTask::runs.clear();
  // Both hits arrive before the next step, yet both sequences run and both callbacks fire, so the
  // trigger is neither used up by a hit nor merges hits.
  target.onObjectHit();
  target.onObjectHit();
  step();
  EXPECT_EQ(scripting_test::ProbeTask::runs, (std::vector<std::string>{"shot", "shot"}));
  EXPECT_EQ(hits, 2);
}

TEST_F(SmashablesTest, DamageZoneHurtsAtItsRateAndAForcedOneKeepsHurtingOutside) {
  // Starting from a known value lets each later expectation be read as a number of damage ticks of
  // 2.
  player->m_iHealthMeter = 100;
  engine::SceneObject& zoneObject = world->createObject("Fire");
  auto& zone = zoneObject.addComponent<OnEnterLocationDamageInflict>();
  zone.m_strTriggerSeqOnEnter = "Burn";
  engine::SceneObject& body = world->createObject("PlayerBody");
  body.setLayer(kPlayerLayer);
  auto& playerCollider = body.addComponent<engine::CapsuleCollider>();
  auto& enemyCollider = world->createObject("Enemy").addComponent<engine::CapsuleCollider>();

  // The enemy's object was never put on the player layer, so the zone ignores it.
  zone.onTriggerEnter(enemyCollider);
  EXPECT_FALSE(zone.IsPlayerInside());
  zone.onTriggerEnter(playerCollider);
  // Two ticks fall in this span, at about one and two seconds, which takes 100 to 96. The sequence
  // belongs to the entry and not to the ticks, so it runs once.
  run(2.0f);
  EXPECT_EQ(player->m_iHealthMeter, 96) << "2 each second, the first a second after entry";
  EXPECT_EQ(scripting_test::ProbeTask::runs, (std::vector<std::string>{"burn"}));
  zone.onTriggerExit(playerCollider);
  // Longer than one damage period, so a tick that survived the exit would show.
  run(1.5f);
  EXPECT_EQ(player->m_iHealthMeter, 96);

  zone.m_bIsForceDamageOnEnter = true;
  zone.onTriggerEnter(playerCollider);
  zone.onTriggerExit(playerCollider);
  // Slightly more than one period, so exactly one tick lands and 96 becomes 94.
  run(1.02f);
  EXPECT_EQ(player->m_iHealthMeter, 94) << "forced: leaving does not stop it";
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_LEVEL_RESTARTED, EventManager::GetEventHashtable());
  run(1.5f);
  EXPECT_EQ(player->m_iHealthMeter, 94) << "a restart clears it";

  // The forced flag is still set here, so only the deactivation can end the damage that this entry
  // started.
  zone.onTriggerEnter(playerCollider);
  zoneObject.setActive(false);
  zoneObject.setActive(true);
  run(1.5f);
  EXPECT_EQ(player->m_iHealthMeter, 94) << "deactivation clears it";

  // With the meter at zero the entry is refused as a whole: no inside state and no sequence.
  player->m_iHealthMeter = 0;
  scripting_test::ProbeTask::runs.clear();
  zone.onTriggerEnter(playerCollider);
  step();
  EXPECT_FALSE(zone.IsPlayerInside()) << "a dead player starts nothing";
  EXPECT_TRUE(scripting_test::ProbeTask::runs.empty());
}

}  // namespace
