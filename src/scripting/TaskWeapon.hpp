/*
 * Declares the sequence task for weapon changes, with the keys and the code values that a record
 * may use.
 */
#pragma once
#include <string_view>

#include "scripting/TaskBase.hpp"

namespace ns_Brindle {

// Arranges the player's weapons: the current category, a category's weapon, a gun's bullets.
class TaskWeapon : public TaskBase {
public:
  void onInitialize() override;
  void onExecute() override;

  static constexpr std::string_view KEY_CODE = "Code";
  static constexpr std::string_view KEY_CATEGORY_TYPE = "CategoryType";
  static constexpr std::string_view KEY_WEAPON_TYPE = "WeaponType";
  static constexpr std::string_view KEY_TOTAL_BULLETS = "TotalBullets";
  // Compared with the record's text exactly, so upper and lower case matter.
  static constexpr std::string_view CODE_SET_CURRENT_CATEGORY = "SetCurrentCategory";
  static constexpr std::string_view CODE_SET_CATEGORY_WEAPON = "SetCategoryWeapon";
  static constexpr std::string_view CODE_SET_BULLET_COUNT = "SetBulletCount";

  // A view and not a copy: the text behind it must stay alive until the task has executed.
  std::string_view m_strCode;

private:
  void act();
};

}  // namespace ns_Brindle
