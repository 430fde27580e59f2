// Pick-ups: inventory items, health, helmets and the drop pools; the helmet's strength and displays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../player/PlayerTestRig.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/Audio.hpp"
#include "engine/Physics.hpp"
#include "inventory/CrackedHelmetDrop.hpp"
#include "inventory/HealthDrop.hpp"
#include "inventory/HelmetDrop.hpp"
#include "inventory/InventoryC4.hpp"
#include "inventory/InventoryHealth.hpp"
#include "inventory/InventoryHelmet.hpp"
#include "inventory/InventoryManager.hpp"
#include "inventory/ItemDropC4.hpp"
#include "inventory/ItemDropManager.hpp"
#include "support/TestWorld.hpp"
#include "ui/UI_BulletsArmMonitor.hpp"
#include "ui/UI_HealthArmMonitor.hpp"
#include "ui/UI_PlayerHelmet.hpp"

using namespace ns_Brindle;
using testing_support::kFrame;
using Lines = std::vector<std::string>;

namespace {

// Turns three kinds of event into one list of text lines, so a test can check their order across
// kinds as well as their content. The handlers are bound to this object's address, so it must stay
// where it is after subscribe().
struct PickupEvents {
  void subscribe() {
    subs.subscribe<&PickupEvents::onConsumed>(GAME_EVENT_TYPE::ON_ITEM_PICKED_UP_CONSUMED, this);
    subs.subscribe<&PickupEvents::onTrigger>(GAME_EVENT_TYPE::ON_LEVEL_OBJECTIVE_TRIGGERED, this);
    subs.subscribe<&PickupEvents::onItemUsed>(GAME_EVENT_TYPE::ON_INVENTORY_ITEM_CONSUMED, this);
  }
  void onConsumed(const EventHash& a) {
    // The enum lookup is dereferenced directly, so the event has to carry an item type.
    lines.push_back("PICKED " + std::string(engine::enumName(*a.GetEnum<ITEM_TYPE>(GameEventTypeConst::ID_ITEM_DROP_TYPE))));
  }
  void onTrigger(const EventHash& a) { lines.push_back("TRIGGER " + std::string(a.GetText(GameEventTypeConst::ID_OBJECTIVE_TRIGGER_ID))); }
  void onItemUsed(const EventHash& a) {
    lines.push_back("USED " + std::string(engine::enumName(*a.GetEnum<INVENTORY_ITEM_ID>(GameEventTypeConst::ID_INVENTORY_TYPE))));
  }
  // Hands over the lines and leaves the list empty, so each call covers only what happened since
  // the previous one.
  Lines take() { return std::exchange(lines, {}); }
  Lines lines;
  EventSubscriptions subs;
};

class ItemDropsTest : public ::testing::Test {
protected:
  // The rig is built with initialize switched off because SetUp() first has to add clips to its
  // sound manager. The world is declared before the rig, which the rig's constructor relies on.
  ItemDropsTest() : rig(world, options()) {}
  static player_testing::RigOptions options() {
    player_testing::RigOptions o;
    o.startState = PLAYER_STATE::IN_GAME_MOVEMENT;
    o.initialize = false;
    return o;
  }

  void SetUp() override {
    testing_support::addClips(*rig.sound, {"AudClip_ItemPickUp", "HelmetPickUp", "Cracked", "Low"}, 0.1);
    rig.initialize();
    rig.mountWithRightRemote();

    engine::SceneObject& hud = world.createObject("Hud");
    visor = &world.createObject("Visor", &hud).addComponent<UI_PlayerHelmet>();
    visor->initialize();
    healthPanel = &world.createObject("HealthArm", &hud).addComponent<UI_HealthArmMonitor>();
    bulletsPanel = &world.createObject("BulletsArm", &hud).addComponent<UI_BulletsArmMonitor>();

    engine::SceneObject& inv = world.createObject("Inventory");
    inventory = &inv.addComponent<InventoryManager>();
    helmet = &world.createObject("Helmet", &inv).addComponent<InventoryHelmet>();
    // The helmet drives these three displays itself, so they are connected before the inventory is
    // initialized.
    helmet->m_UIPlayerHelmet = visor;
    helmet->m_UIHealthArmMonitor = healthPanel;
    helmet->m_UIBulletsArmMonitor = bulletsPanel;
    helmet->m_strHelmetCrackedAudID = "Cracked";
    helmet->m_strAudClipOnLowHelmetStrength = "Low";
    health = &world.createObject("Health", &inv).addComponent<InventoryHealth>();
    health->m_ItemCarryType = InventoryItem::ITEM_CARRY_TYPE::CONSUME_ON_PICKUP;
    c4 = &world.createObject("C4", &inv).addComponent<InventoryC4>();
    c4->m_ItemCarryType = InventoryItem::ITEM_CARRY_TYPE::CAN_CARRY_MULTIPLE;
    inventory->m_lstPreDefinedInventoryItems = {helmet, health, c4};
    inventory->initialize();

    // addTemplate() appends to this manager's list, so the manager must exist first, and
    // initialize() must follow the last template.
    drops = &world.createObject("Drops").addComponent<ItemDropManager>();
    addTemplate<HelmetDrop>("Drop_Helmet", ITEM_TYPE::ITEM_HELMET);
    addTemplate<CrackedHelmetDrop>("Drop_Cracked", ITEM_TYPE::ITEM_CRACKED_HELMET);
    addTemplate<HealthDrop>("Drop_HealthLarge", ITEM_TYPE::ITEM_HEALTH_LARGE);
    // The only template with an objective trigger id. Drops of the other types send the trigger
    // event with an empty text.
    addTemplate<ItemDropC4>("Drop_C4", ITEM_TYPE::ITEM_C4).m_strObjectiveTriggerOnPickup = "GotTheC4";
    drops->initialize();
    events.subscribe();
    // Discards the sounds of the setup, so the first check in a test sees only its own.
    rig.takePlays();
  }
  // Drops and inventory go before the visor, which the helmet still refers to.
  void TearDown() override {
    drops->destroy();
    inventory->destroy();
    visor->destroy();
  }

  // Builds a drop of the given type with the model, title and collider it needs, and registers it.
  // The returned reference lets the caller set further fields before the drop manager is
  // initialized.
  template <class T>
  T& addTemplate(const char* name, ITEM_TYPE type) {
    engine::SceneObject& t = world.createTemplate(name);
    auto& drop = t.addComponent<T>();
    drop.m_ItemType = type;
    drop.m_goItemModel = &world.createObject("Model", &t);
    drop.m_goItemTitle = &world.createObject("Title", &t);
    drop.m_Collider = &t.addComponent<engine::BoxCollider>();
    drops->m_lstItemDropObjects.push_back(&drop);
    return drop;
  }
  // Takes a drop from its pool under the id "placed" and moves it. The type must have a template
  // and T must match it: an unregistered type or a wrong T gives a null pointer, which the next
  // line would dereference.
  template <class T = ItemDropBase>
  T* place(ITEM_TYPE type, engine::Vec3 at = {0, 0, 2}) {
    auto* drop = dynamic_cast<T*>(ItemDropManager::GetItemDrop(type, "placed"));
    drop->transform().setPosition(at);
    return drop;
  }
  // Only for types that have a template, since the pool pointer is used without a check.
  std::size_t active(ITEM_TYPE type) { return drops->findPool(type)->activeCount(); }

  engine::World world;
  player_testing::PlayerRig rig;
  UI_PlayerHelmet* visor = nullptr;
  UI_HealthArmMonitor* healthPanel = nullptr;
  UI_BulletsArmMonitor* bulletsPanel = nullptr;
  InventoryManager* inventory = nullptr;
  InventoryHelmet* helmet = nullptr;
  InventoryHealth* health = nullptr;
  InventoryC4* c4 = nullptr;
  ItemDropManager* drops = nullptr;
  PickupEvents events;
};

// The pick-up event comes before the objective trigger, and the drop is back in its pool by the
// time the call returns.
TEST_F(ItemDropsTest, APickedDropLeavesTheWorldFiresItsTriggerAndPlaysItsSound) {
  ItemDropBase* drop = place(ITEM_TYPE::ITEM_C4);
  drop->onPointerInteract();
  EXPECT_FALSE(drop->object().activeSelf());
  EXPECT_EQ(active(ITEM_TYPE::ITEM_C4), 0u);
  EXPECT_EQ(c4->ItemsInInventory(), 1);
  EXPECT_EQ(events.take(), (Lines{"PICKED ITEM_C4", "TRIGGER GotTheC4"}));
  EXPECT_EQ(rig.takePlays(), Lines{"AudSrc_ItemPickedUp:AudClip_ItemPickUp"});
}

TEST_F(ItemDropsTest, HealthPacksAreRefusedAtFullHealthAndFillUpToIt) {
  ItemDropBase* pack = place(ITEM_TYPE::ITEM_HEALTH_LARGE);
  // At full health there is nothing to fill, so the pack is not consumed and stays active, with no
  // event and no sound.
  PlayerManager::SetHealthMeter(100);
  pack->onPointerInteract();
  EXPECT_TRUE(pack->object().activeSelf()) << "the pack stays where it was";
  EXPECT_TRUE(events.take().empty());
  EXPECT_TRUE(rig.takePlays().empty());

  // Ten points are missing, and the meter ends at exactly 100. The item's use is announced before
  // the pick-up, and the trigger text is empty because this template has no id.
  PlayerManager::SetHealthMeter(90);
  pack->onPointerInteract();
  EXPECT_EQ(PlayerManager::HealthMeter(), 100);
  EXPECT_FALSE(pack->object().activeSelf());
  EXPECT_EQ(events.take(), (Lines{"USED INVENTORY_HEALTH", "PICKED ITEM_HEALTH_LARGE", "TRIGGER "}));
}

TEST_F(ItemDropsTest, AHelmetSwapPutsTheWornHelmetDownAndACrackedOneIsRefused) {
  helmet->SetItemsInInventory(1);
  // 20 of a maximum of 40, so the helmet put down has to show 50 percent.
  helmet->SetCurrentStrength(20);
  auto* fresh = place<HelmetDrop>(ITEM_TYPE::ITEM_HELMET, {1, 0, 3});
  fresh->SetStrengthPercentage(100);
  fresh->onPointerInteract();
  EXPECT_EQ(helmet->CurrentStrength(), 40);
  // One active drop after the swap: the fresh helmet has gone back to the pool and the worn one
  // stands at its position.
  ASSERT_EQ(active(ITEM_TYPE::ITEM_HELMET), 1u);
  auto* old = dynamic_cast<HelmetDrop*>(drops->findPool(ITEM_TYPE::ITEM_HELMET)->getActiveList()[0]);
  EXPECT_EQ(old->StrengthPercentage(), 50);
  EXPECT_NEAR(engine::distance(old->transform().position(), {1, 0, 3}), 0.0f, 1e-5f);
  EXPECT_EQ(rig.takePlays(), Lines{"AudSrc_ItemPickedUp:HelmetPickUp"});

  helmet->SetCurrentStrength(0);  // worn and broken: a cracked helmet goes down instead
  // Picks up the 50 percent helmet again. What is put down depends on the strength of the worn
  // one, which is now 0.
  old->onPointerInteract();
  EXPECT_EQ(active(ITEM_TYPE::ITEM_CRACKED_HELMET), 1u);
  ItemDropBase* cracked = drops->findPool(ITEM_TYPE::ITEM_CRACKED_HELMET)->getActiveList()[0];
  // Drops the events of the swap, so the check below covers only the refused cracked helmet.
  events.take();
  cracked->onPointerInteract();
  EXPECT_TRUE(cracked->object().activeSelf());
  EXPECT_TRUE(events.take().empty());
}

TEST_F(ItemDropsTest, UsingACarriedItemCountsDownAndAnnouncesIt) {
  // Asking to use an item that is not carried returns false and sends nothing. Despite its name
  // the call is no plain query: on success it takes one item off the count.
  EXPECT_FALSE(InventoryManager::IsInventoryItemUsed(INVENTORY_ITEM_ID::INVENTORY_C4));
  EXPECT_TRUE(events.take().empty());
  c4->SetItemsInInventory(2);
  EXPECT_TRUE(InventoryManager::IsInventoryItemUsed(INVENTORY_ITEM_ID::INVENTORY_C4));
  EXPECT_EQ(c4->ItemsInInventory(), 1);
  EXPECT_EQ(events.take(), Lines{"USED INVENTORY_C4"});
}

TEST_F(ItemDropsTest, DropsShowOnlyNearThePlayerAndTheViewDistanceHasAFloor) {
  ItemDropBase* drop = place(ITEM_TYPE::ITEM_C4, {0, 0, 8});
  // Visibility is worked out during a step, so moving the drop has no visible effect until the
  // next one.
  world.step(kFrame);
  EXPECT_FALSE(drop->m_goItemModel->activeSelf());
  EXPECT_FALSE(drop->m_goItemTitle->activeSelf());
  drop->transform().setPosition({0, 0, 3});
  world.step(kFrame);
  EXPECT_TRUE(drop->m_goItemModel->activeSelf());
  EXPECT_TRUE(drop->m_goItemTitle->activeSelf());
  // The title has to face the player's head. For unit vectors a dot product above 0.999 means an
  // angle of less than about 2.6 degrees.
  const engine::Vec3 toHead = engine::normalized(rig.headAnchor->transform().position() - drop->m_goItemTitle->transform().position());
  EXPECT_GT(engine::dot(drop->m_goItemTitle->transform().forward(), toHead), 0.999f);

  // A distance that is too small is not raised to the limit: 0.3 ends up as 10, while 0.5 is
  // accepted unchanged.
  drop->SetMinViewableDistance(0.3f);
  EXPECT_EQ(drop->MinViewableDistance(), 10.0f);
  drop->SetMinViewableDistance(0.5f);
  EXPECT_EQ(drop->MinViewableDistance(), 0.5f);
}

TEST_F(ItemDropsTest, ReturningAndRetakingADropResetsItsHighlight) {
  ItemDropBase* drop = place(ITEM_TYPE::ITEM_C4);
  drop->onPointerEnter();
  EXPECT_TRUE(drop->IsHighlighted());
  // The drop was registered as "placed", so this also proves that the lookup by id works for a
  // drop that is in use.
  ItemDropManager::ReturnActiveItemToPool(ITEM_TYPE::ITEM_C4, "PLACED");  // ids ignore case
  EXPECT_EQ(active(ITEM_TYPE::ITEM_C4), 0u);
  ItemDropBase* again = place(ITEM_TYPE::ITEM_C4);
  // The pool hands out the very same object again, which is why the highlight left by the first
  // use has to be cleared.
  EXPECT_EQ(again, drop);
  EXPECT_FALSE(again->IsHighlighted());
  // Without an id the drops are numbered from 1. The placed one does not use up a number, as its
  // id was given.
  EXPECT_EQ(ItemDropManager::GetItemDrop(ITEM_TYPE::ITEM_C4)->getID(), "1");
  EXPECT_EQ(ItemDropManager::GetItemDrop(ITEM_TYPE::ITEM_C4)->getID(), "2");
  // No template of this type was added, so the result is null and a log entry names the type.
  EXPECT_EQ(ItemDropManager::GetItemDrop(ITEM_TYPE::ITEM_FN57), nullptr);
  EXPECT_TRUE(testing_support::logHas(
      world, "ItemDropManager::GetItemDrop:: Item of type 'ITEM_FN57' is not registered in the unique item drop list"));
  ItemDropManager::ReturnAllToPool();
  EXPECT_EQ(active(ITEM_TYPE::ITEM_C4), 0u);
}

TEST_F(ItemDropsTest, AThousandDropAndPickUpCyclesKeepThePoolsBounded) {
  // Each round takes one drop and returns it through the pick-up, so at most one is active at a
  // time and the pool has no reason to grow. The carried count has no upper limit at this size.
  for (int i = 0; i < 1000; ++i) place(ITEM_TYPE::ITEM_C4)->onPointerInteract();
  ItemDropPool* pool = drops->findPool(ITEM_TYPE::ITEM_C4);
  EXPECT_EQ(pool->activeCount(), 0u);
  EXPECT_EQ(pool->freeCount(), 2u) << "the start size is enough for one drop at a time";
  EXPECT_EQ(c4->ItemsInInventory(), 1000);
}

// ---- helmet -----------------------------------------------------------------------------------------

TEST(HelmetConversionTest, PercentagesAndStrengthsTruncate) {
  // Percent is strength * 100 / 40, cut to an integer and held within 0 to 100: 13 gives 32.5 and
  // so 32, 27 gives 67.5 and so 67, while 55 stops at 100 and -3 at 0.
  const std::pair<int, int> toPercent[] = {{13, 32}, {27, 67}, {40, 100}, {0, 0}, {55, 100}, {-3, 0}};
  for (auto [strength, percent] : toPercent) EXPECT_EQ(InventoryHelmet::GetPercentageFromHelmetCondition(strength), percent);
  // The way back is percent * 40 / 100, also cut: 32 gives 12.8 and so 12. A helmet of strength 13
  // that is turned into a percentage and back therefore loses a point.
  const std::pair<int, int> toStrength[] = {{32, 12}, {50, 20}, {100, 40}, {150, 40}, {-5, 0}};
  for (auto [percent, strength] : toStrength) EXPECT_EQ(InventoryHelmet::GetHelmetStrengthFromPercentage(percent), strength);
  // 66 and 67 lie on either side of the border between the middle and the strong band.
  EXPECT_EQ(InventoryHelmet::GetHelmetStrengthIndicatorFromPercentage(32), HelmetStrengthIndicator::HELMET_STRENGTH_WEAK);
  EXPECT_EQ(InventoryHelmet::GetHelmetStrengthIndicatorFromPercentage(66), HelmetStrengthIndicator::HELMET_STRENGTH_MODERATE);
  EXPECT_EQ(InventoryHelmet::GetHelmetStrengthIndicatorFromPercentage(67), HelmetStrengthIndicator::HELMET_STRENGTH_STRONG);
}

TEST_F(ItemDropsTest, TheHelmetWarnsInTheWeakBandAndCracksAtZero) {
  helmet->SetItemsInInventory(1);
  EXPECT_TRUE(visor->object().activeSelf());
  EXPECT_TRUE(healthPanel->object().activeSelf());
  // Takes the helmet from 40 to 10, which is 25 percent and so inside the weak band.
  PlayerManager::InflictDamage(30, DAMAGE_INFLICTION_TYPE::DEFAULT);
  EXPECT_EQ(helmet->CurrentStrength(), 10);
  // Keeps only plays from the helmet's own source, since damage may make other sources sound as
  // well. The call empties the rig's list, so plays that are filtered out are gone too.
  auto helmetOnly = [&] {
    Lines out;
    for (auto& p : rig.takePlays())
      if (p.rfind("Helmet:", 0) == 0) out.push_back(p);
    return out;
  };
  EXPECT_TRUE(helmetOnly().empty()) << "crossing into the weak band is silent";
  // From 10 to 5: the helmet was already weak before this hit, and that is when the warning
  // sounds.
  PlayerManager::InflictDamage(5, DAMAGE_INFLICTION_TYPE::DEFAULT);
  EXPECT_EQ(helmetOnly(), Lines{"Helmet:Low"});
  // 20 is more than the 5 left, so the helmet cracks. The crack sounds first and the low warning
  // still follows it.
  PlayerManager::InflictDamage(20, DAMAGE_INFLICTION_TYPE::DEFAULT);
  EXPECT_TRUE(helmet->IsHelmetCracked());
  EXPECT_EQ(helmetOnly(), (Lines{"Helmet:Cracked", "Helmet:Low"}));
  // A cracked helmet is still worn, so the visor stays while both arm displays go dark.
  EXPECT_TRUE(visor->object().activeSelf());
  EXPECT_FALSE(healthPanel->object().activeSelf());
  EXPECT_FALSE(bulletsPanel->object().activeSelf());
}

TEST_F(ItemDropsTest, WithoutAHelmetOrInMenusNothingIsShownButStrengthStillFalls) {
  // The helmet is not carried here, yet its strength drops from 40 to 25, so damage does not check
  // for possession.
  PlayerManager::InflictDamage(15, DAMAGE_INFLICTION_TYPE::DEFAULT);
  EXPECT_EQ(helmet->CurrentStrength(), 25);
  EXPECT_FALSE(visor->object().activeSelf());
  // Changing the count updates the displays at once, without a step.
  helmet->SetItemsInInventory(1);
  EXPECT_TRUE(visor->object().activeSelf());
  // The helmet is still carried, so it is the menu state alone that hides the displays.
  PlayerManager::SetPlayerState(PLAYER_STATE::MENU_SELECTION, true);
  EXPECT_FALSE(visor->object().activeSelf());
  EXPECT_FALSE(healthPanel->object().activeSelf());
}

TEST_F(ItemDropsTest, TheHandDisplaysAreMirroredForTheLeftHand) {
  // The old remote is disconnected and the new one connected before it is made active; the step
  // then lets the displays pick up the change.
  rig.input().setConnected(engine::vr::Controller::RightRemote, false);
  rig.input().setConnected(engine::vr::Controller::LeftRemote, true);
  rig.input().setActiveController(engine::vr::Controller::LeftRemote);
  rig.step();
  // A scale of -1 on x mirrors the panel, while the other axes stay as they are.
  EXPECT_EQ(healthPanel->transform().localScale(), (engine::Vec3{-1, 1, 1}));
  // Switching back must restore the plain scale, which shows that the mirroring is set from the
  // current hand and not flipped once for good.
  rig.input().setConnected(engine::vr::Controller::LeftRemote, false);
  rig.input().setConnected(engine::vr::Controller::RightRemote, true);
  rig.input().setActiveController(engine::vr::Controller::RightRemote);
  rig.step();
  EXPECT_EQ(bulletsPanel->transform().localScale(), engine::Vec3::one());
}

}  // namespace
