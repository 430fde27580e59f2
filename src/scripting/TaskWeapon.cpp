/*
 * Changes the player's weapon setup as one step of a sequence. The code read in onInitialize picks
 * one of three actions; act() checks the code and the enum names first and calls WeaponManager
 * only when they are all good, so bad data is reported and changes nothing.
 */
#include "scripting/TaskWeapon.hpp"

#include <string>

#include "weapons/WeaponEnums.hpp"
#include "weapons/WeaponManager.hpp"

namespace ns_Brindle {

namespace {
constexpr std::string_view kWhere = "TaskWeapon::onExecute";
}

void TaskWeapon::onInitialize() { m_strCode = getString(KEY_CODE); }

void TaskWeapon::onExecute() {
  // Kept apart from onComplete() so that an early return in act() still completes the task.
  act();
  onComplete();
}

void TaskWeapon::act() {
  const bool setCategory = m_strCode == CODE_SET_CURRENT_CATEGORY;
  const bool setWeapon = m_strCode == CODE_SET_CATEGORY_WEAPON;
  const bool setBullets = m_strCode == CODE_SET_BULLET_COUNT;
  if (!setCategory && !setWeapon && !setBullets) {
    reportDataError(kWhere, "\"Code\" '" + std::string(m_strCode) + "' is not a code of TaskWeapon");
    return;
  }
  // Empty names mean the first enumerators; a name that is not empty must name one.
  WEAPON_CATEGORY_TYPE category = WEAPON_CATEGORY_TYPE::MELEE;
  // The names are checked whatever the code is: a wrong weapon name also stops SetCurrentCategory,
  // which does not use the weapon.
  if (std::string_view text = getString(KEY_CATEGORY_TYPE); !text.empty()) {
    std::optional<WEAPON_CATEGORY_TYPE> parsed = getEnum<WEAPON_CATEGORY_TYPE>(KEY_CATEGORY_TYPE);
    if (!parsed) {
      reportDataError(kWhere, "\"CategoryType\" '" + std::string(text) + "' is not a WEAPON_CATEGORY_TYPE name");
      return;
    }
    category = *parsed;
  }
  WEAPON_TYPE weapon = WEAPON_TYPE::NONE;
  if (std::string_view text = getString(KEY_WEAPON_TYPE); !text.empty()) {
    std::optional<WEAPON_TYPE> parsed = getEnum<WEAPON_TYPE>(KEY_WEAPON_TYPE);
    if (!parsed) {
      reportDataError(kWhere, "\"WeaponType\" '" + std::string(text) + "' is not a WEAPON_TYPE name");
      return;
    }
    weapon = *parsed;
  }
  if (setCategory) {
    WeaponManager::SetCategoryAsCurrent(category);
  } else if (setWeapon) {
    WeaponManager::SetCurrentWeaponInCategory(category, weapon);
  } else {
    // One number fills both count arguments: TotalBullets 30 is passed as 30 and 30.
    const int total = getInt(KEY_TOTAL_BULLETS);
    WeaponManager::SetBulletCountInWeapon(weapon, total, total);
  }
}

}  // namespace ns_Brindle
