/*
 * Checks the ammunition text on the player's arm against the weapon manager's current weapon. The
 * test goes through three stages on one monitor: no current weapon, a gun, then a melee weapon.
 * The monitor does not follow weapon changes by itself here, so updateInterface is called after
 * each one before the text is read.
 */
#include <gtest/gtest.h>

#include "game/ui/UITestWorld.hpp"
#include "ui/UI_BulletsArmMonitor.hpp"
#include "weapons/GunWeaponBase.hpp"
#include "weapons/WeaponManager.hpp"

using namespace ns_Brindle;

namespace {

// Derives from WeaponBase and not from GunWeaponBase, so it has no bullet counts to show.
class TestChainsaw : public WeaponBase {};

TEST(BulletsArmMonitorTest, ShowsMagazineOverTotalForAGunAndNothingForAMeleeWeapon) {
  ui_test::UITestWorld t;
  auto& monitor = t.addPanel<UI_BulletsArmMonitor>("Ammo", UI_TYPE::PLAYER_HELMET, UI_CATEGORY::UI_GAME, false);
  engine::UIText& text = t.addText(monitor.object(), "Count");
  monitor.m_txtBulletCount = &text;
  text.setText("old");

  engine::SceneObject& rig = t.world.createObject("Weapons");
  auto& weapons = rig.addComponent<WeaponManager>();
  // No current weapon yet: the text stays as it is.
  WeaponManager::s_Instance = &weapons;
  monitor.updateInterface();
  EXPECT_EQ(text.text(), "old");
  WeaponManager::s_Instance.reset();

  auto& gun = t.world.createObject("FN57", &rig).addComponent<GunWeaponBase>();
  gun.m_WeaponType = WEAPON_TYPE::FN57;
  gun.m_WeaponCategoryType = WEAPON_CATEGORY_TYPE::SECONDARY;
  auto& saw = t.world.createObject("Chainsaw", &rig).addComponent<TestChainsaw>();
  saw.m_WeaponType = WEAPON_TYPE::CHAINSAW;
  saw.m_WeaponCategoryType = WEAPON_CATEGORY_TYPE::MELEE;
  weapons.m_lstWeapons = {&gun, &saw};
  weapons.initialize();

  WeaponManager::SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::SECONDARY, WEAPON_TYPE::FN57);
  // The total comes before the magazine in this call, while the display puts the magazine first:
  // 21 and 7 are shown as "7/21".
  WeaponManager::SetBulletCountInWeapon(WEAPON_TYPE::FN57, 21, 7);
  ASSERT_TRUE(WeaponManager::SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE::SECONDARY));
  monitor.updateInterface();
  EXPECT_EQ(text.text(), "7/21");
  std::string view;
  monitor.appendTextView(view);
  EXPECT_EQ(view, "Ammo 7/21");

  WeaponManager::SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::MELEE, WEAPON_TYPE::CHAINSAW);
  ASSERT_TRUE(WeaponManager::SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE::MELEE));
  monitor.updateInterface();
  EXPECT_EQ(text.text(), "");
  // The string still holds the gun's line, and the next comparison expects the melee line alone.
  view.clear();
  monitor.appendTextView(view);
  EXPECT_EQ(view, "Ammo -");  // a blank count reads as a dash, not as a missing value
  weapons.destroy();
}

}  // namespace
