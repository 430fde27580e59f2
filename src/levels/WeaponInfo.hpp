/*
 * Holds the weapon type and two bullet counts kept for one weapon category. The three derived
 * classes add no data: they differ only in the category their override returns, and the comparison
 * in the base works on the shared fields.
 */
#pragma once
#include "weapons/WeaponEnums.hpp"

namespace ns_Brindle {

// The saved state of one weapon category; each kind answers its category.
class WeaponInfo {
public:
  virtual ~WeaponInfo() = default;
  virtual WEAPON_CATEGORY_TYPE getCategoryType() const noexcept { return WEAPON_CATEGORY_TYPE::MAX_WEAPON_CATEGORIES; }

  WEAPON_TYPE m_WeaponType = WEAPON_TYPE::NONE;
  int m_iTotalBulletsCount = 0;
  int m_iBulletInFirstMag = 0;

  // Compares the three fields but not the category, so a melee and a primary record with equal
  // fields count as equal.
  bool sameValues(const WeaponInfo& a_Other) const noexcept {
    return m_WeaponType == a_Other.m_WeaponType && m_iTotalBulletsCount == a_Other.m_iTotalBulletsCount &&
           m_iBulletInFirstMag == a_Other.m_iBulletInFirstMag;
  }
};

class MeleeWeaponInfo : public WeaponInfo {
public:
  WEAPON_CATEGORY_TYPE getCategoryType() const noexcept override { return WEAPON_CATEGORY_TYPE::MELEE; }
};

class PrimaryWeaponInfo : public WeaponInfo {
public:
  WEAPON_CATEGORY_TYPE getCategoryType() const noexcept override { return WEAPON_CATEGORY_TYPE::PRIMARY; }
};

class SecondaryWeaponInfo : public WeaponInfo {
public:
  WEAPON_CATEGORY_TYPE getCategoryType() const noexcept override { return WEAPON_CATEGORY_TYPE::SECONDARY; }
};

}  // namespace ns_Brindle
