/*
 * Bundles a melee, a primary and a secondary record with the selected category, and compares two
 * such bundles by value.
 */
#pragma once
#include "levels/WeaponInfo.hpp"

namespace ns_Brindle {

// Saved weapons: one record per category and the selected category.
struct WeaponInventoryStructure {
  MeleeWeaponInfo m_MeleeWeaponInfo;
  PrimaryWeaponInfo m_PrimaryWeaponInfo;
  SecondaryWeaponInfo m_SecondaryWeaponInfo;
  WEAPON_CATEGORY_TYPE m_CurrentWeaponCateogoryType = WEAPON_CATEGORY_TYPE::MELEE;

  friend bool operator==(const WeaponInventoryStructure& a, const WeaponInventoryStructure& b) noexcept {
    // Each record meets its counterpart of the same class, so it does not matter that sameValues
    // leaves the category out.
    return a.m_MeleeWeaponInfo.sameValues(b.m_MeleeWeaponInfo) &&
           a.m_PrimaryWeaponInfo.sameValues(b.m_PrimaryWeaponInfo) &&
           a.m_SecondaryWeaponInfo.sameValues(b.m_SecondaryWeaponInfo) &&
           a.m_CurrentWeaponCateogoryType == b.m_CurrentWeaponCateogoryType;
  }
};

}  // namespace ns_Brindle
