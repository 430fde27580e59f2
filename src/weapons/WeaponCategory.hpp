#pragma once
#include <set>

#include "weapons/WeaponEnums.hpp"

namespace ns_Brindle {

// One weapon category: the weapon it holds now and the weapons it may hold.
class WeaponCategory {
public:
  explicit WeaponCategory(WEAPON_CATEGORY_TYPE a_CategoryType) : m_WeaponCategoryType(a_CategoryType) {
    m_RegisteredWeaponTypes.insert(WEAPON_TYPE::NONE);
  }
  void addWeaponTypeToCategory(WEAPON_TYPE a_WeaponType) { m_RegisteredWeaponTypes.insert(a_WeaponType); }
  bool isWeaponTypeInCategoryExist(WEAPON_TYPE a_WeaponType) const {
    return m_RegisteredWeaponTypes.count(a_WeaponType) > 0;
  }

  WEAPON_CATEGORY_TYPE m_WeaponCategoryType;
  WEAPON_TYPE m_WeaponType = WEAPON_TYPE::NONE;
  std::set<WEAPON_TYPE> m_RegisteredWeaponTypes;
};

}  // namespace ns_Brindle
