// The weapon manager's categories and its part of the saved player state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/World.hpp"
#include "levels/WeaponInventoryStructure.hpp"
#include "player/PlayerEnums.hpp"
#include "support/TestWorld.hpp"
#include "weapons/GunWeaponBase.hpp"
#include "weapons/WeaponManager.hpp"

using namespace ns_Brindle;

namespace {

// A weapon that is no gun, so the retrieve test can show that its ammunition fields stay
// untouched.
struct Hands : WeaponBase {};

// Global because the callback is a free function without state of its own; it outlives each test,
// so SetUp clears it.
std::vector<std::string> g_changes;
// Both types must be in the event, since each lookup is dereferenced at once; the first change of
// a test reads "NONE->UNARMED".
void onChanged(const EventHash& a) {
  g_changes.push_back(std::string(engine::enumName(*a.GetEnum<WEAPON_TYPE>(GameEventTypeConst::ID_OLD_WEAPON_TYPE))) +
                      "->" +
                      std::string(engine::enumName(*a.GetEnum<WEAPON_TYPE>(GameEventTypeConst::ID_NEW_WEAPON_TYPE))));
}

class WeaponManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing_support::registerAllTypes();
    g_changes.clear();
    bus = &world.createObject("Bus").addComponent<EventManager>();
    bus->initialize();
    // Subscribed before the manager initializes, because initialize already sends a change; a
    // later subscription would miss the "NONE->UNARMED" that the first test expects.
    EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_CURRENT_WEAPON_OR_CATEGORY_CHANGED, EventCallback::Make<&onChanged>());
    engine::SceneObject& rig = world.createObject("Weapons");
    manager = &rig.addComponent<WeaponManager>();
    auto& hands = world.createObject("Hands", &rig).addComponent<Hands>();
    // No category is set for the hands, yet the start test finds them in MELEE.
    hands.m_WeaponType = WEAPON_TYPE::UNARMED;
    pistol = &world.createObject("FN57", &rig).addComponent<GunWeaponBase>();
    pistol->m_WeaponType = WEAPON_TYPE::FN57;
    pistol->m_WeaponCategoryType = WEAPON_CATEGORY_TYPE::SECONDARY;
    rifle = &world.createObject("AK47", &rig).addComponent<GunWeaponBase>();
    rifle->m_WeaponType = WEAPON_TYPE::AK47;
    rifle->m_WeaponCategoryType = WEAPON_CATEGORY_TYPE::PRIMARY;
    // The list has to be filled before initialize, which picks the bare hands from it as the
    // starting weapon.
    manager->m_lstWeapons = {&hands, pistol, rifle};
    manager->initialize();
  }
  // The manager reacts to events of the bus, so it goes first, while the bus still exists.
  void TearDown() override {
    manager->destroy();
    bus->destroy();
  }

  engine::World world;
  EventManager* bus = nullptr;
  WeaponManager* manager = nullptr;
  GunWeaponBase* pistol = nullptr;
  GunWeaponBase* rifle = nullptr;
};

TEST_F(WeaponManagerTest, StartsWithBareHandsInTheMeleeCategory) {
  EXPECT_EQ(g_changes, std::vector<std::string>{"NONE->UNARMED"});
  EXPECT_EQ(WeaponManager::CurrentWeaponCategoryType(), WEAPON_CATEGORY_TYPE::MELEE);
  EXPECT_EQ(WeaponManager::CurrentWeaponType(), WEAPON_TYPE::UNARMED);
  EXPECT_FALSE(WeaponManager::SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE::PRIMARY));  // empty
  // MAX_WEAPON_CATEGORIES is no category that can be selected and must be refused like an empty
  // one.
  EXPECT_FALSE(WeaponManager::SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE::MAX_WEAPON_CATEGORIES));
}

TEST_F(WeaponManagerTest, CyclingSkipsEmptyCategories) {
  g_changes.clear();
  WeaponManager::SetNextCategory();  // only the hands: nothing changes, nothing is sent
  WeaponManager::SetPreviousCategory();
  EXPECT_TRUE(g_changes.empty());
  // MELEE is current here, so filling PRIMARY changes no held weapon and adds no line to
  // g_changes.
  WeaponManager::SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::PRIMARY, WEAPON_TYPE::AK47);
  WeaponManager::SetNextCategory();  // secondary is empty
  EXPECT_EQ(WeaponManager::CurrentWeaponCategoryType(), WEAPON_CATEGORY_TYPE::PRIMARY);
  WeaponManager::SetNextCategory();
  EXPECT_EQ(WeaponManager::CurrentWeaponCategoryType(), WEAPON_CATEGORY_TYPE::MELEE);
  // With only two filled categories, next and previous both lead to the other one, wrapping round
  // where needed.
  WeaponManager::SetPreviousCategory();
  EXPECT_EQ(WeaponManager::CurrentWeaponType(), WEAPON_TYPE::AK47);
  EXPECT_EQ(g_changes, (std::vector<std::string>{"UNARMED->AK47", "AK47->UNARMED", "UNARMED->AK47"}));
}

TEST_F(WeaponManagerTest, PlayerStateShowsOrHidesTheCurrentWeapon) {
  // Shown is whether the weapon's object is active, armed whether it may be used. IN_GAME_PAUSED
  // is the one row where they differ: the pistol stays visible but cannot be used.
  struct Case {
    PLAYER_STATE state;
    bool shown, armed;
  };
  const Case cases[] = {{PLAYER_STATE::IN_GAME_MOVEMENT, true, true},  {PLAYER_STATE::IN_GAME_PAUSED, true, false},
                        {PLAYER_STATE::IN_GAME_HALTED, true, true},    {PLAYER_STATE::CINEMATIC, false, false},
                        {PLAYER_STATE::MENU_SELECTION, false, false}, {PLAYER_STATE::IN_GAME_PARALYSED, false, false}};
  WeaponManager::SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::SECONDARY, WEAPON_TYPE::FN57);
  WeaponManager::SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE::SECONDARY);
  for (const Case& c : cases) {
    // The event is sent by hand, always with NO_INTERACTION as the old state, although the pass
    // before left another one. The expected result therefore depends on the new state alone.
    EventHash& args = EventManager::GetEventHashtable();
    args.AddEnum(GameEventTypeConst::ID_OLD_PLAYER_STATE, PLAYER_STATE::NO_INTERACTION);
    args.AddEnum(GameEventTypeConst::ID_NEW_PLAYER_STATE, c.state);
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_PLAYER_STATE_CHANGED, args);
    EXPECT_EQ(pistol->object().activeSelf(), c.shown) << engine::enumName(c.state);
    EXPECT_EQ(WeaponManager::IsWeaponArmed(), c.armed) << engine::enumName(c.state);
    // The rifle was put in no category, so no state may bring it into view.
    EXPECT_FALSE(rifle->object().activeSelf());
  }
}

TEST_F(WeaponManagerTest, RestoreIgnoresWeaponsACategoryCannotHoldAndClampsAmmunition) {
  g_changes.clear();
  WeaponInventoryStructure saved;
  saved.m_MeleeWeaponInfo.m_WeaponType = WEAPON_TYPE::UNARMED;
  saved.m_PrimaryWeaponInfo.m_WeaponType = WEAPON_TYPE::FN57;  // not a primary weapon
  saved.m_SecondaryWeaponInfo.m_WeaponType = WEAPON_TYPE::FN57;
  // Both counts exceed what the pistol can hold: 500 must come down to 100 in total and 50 to a
  // magazine of 10.
  saved.m_SecondaryWeaponInfo.m_iTotalBulletsCount = 500;
  saved.m_SecondaryWeaponInfo.m_iBulletInFirstMag = 50;
  saved.m_CurrentWeaponCateogoryType = WEAPON_CATEGORY_TYPE::SECONDARY;
  // The restore has to reject the pistol for PRIMARY, leaving NONE there, and still go on to fill
  // SECONDARY and make it current.
  WeaponManager::SetCurrentWeaponInventory(saved);
  EXPECT_EQ(WeaponManager::GetWeaponInCategory(WEAPON_CATEGORY_TYPE::PRIMARY), WEAPON_TYPE::NONE);
  EXPECT_EQ(WeaponManager::CurrentWeaponType(), WEAPON_TYPE::FN57);
  EXPECT_EQ(pistol->TotalBullets(), 100);  // 10 magazines of 10
  EXPECT_EQ(pistol->BulletCountInFirstMag(), 10);
  EXPECT_EQ(g_changes, std::vector<std::string>{"UNARMED->FN57"});  // filling a category that is not current is silent
}

TEST_F(WeaponManagerTest, RetrieveWritesTheHeldWeaponAndForGunsItsAmmunition) {
  WeaponManager::SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::PRIMARY, WEAPON_TYPE::AK47);
  // The counts live on the gun, not in the category, so values set after the gun was put in place
  // are the ones retrieved.
  rifle->initBulletCount(34, 8);
  PrimaryWeaponInfo primary;
  WeaponManager::RetrieveWeaponInfo(primary);
  EXPECT_EQ(primary.m_WeaponType, WEAPON_TYPE::AK47);
  EXPECT_EQ(primary.m_iTotalBulletsCount, 34);
  EXPECT_EQ(primary.m_iBulletInFirstMag, 8);

  SecondaryWeaponInfo secondary;  // empty category: the counts keep their values
  // 7 is a marker: finding it again afterwards proves that the retrieve wrote the type NONE but no
  // count.
  secondary.m_iTotalBulletsCount = 7;
  WeaponManager::RetrieveWeaponInfo(secondary);
  EXPECT_EQ(secondary.m_WeaponType, WEAPON_TYPE::NONE);
  EXPECT_EQ(secondary.m_iTotalBulletsCount, 7);

  MeleeWeaponInfo melee;
  // The same marker idea for a filled category: the hands are no gun, so their type is written and
  // the 3 survives.
  melee.m_iBulletInFirstMag = 3;
  WeaponManager::RetrieveWeaponInfo(melee);
  EXPECT_EQ(melee.m_WeaponType, WEAPON_TYPE::UNARMED);
  EXPECT_EQ(melee.m_iBulletInFirstMag, 3);
}

}  // namespace
