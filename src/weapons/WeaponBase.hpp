#pragma once
#include "core/AbsComponentHandler.hpp"
#include "weapons/WeaponEnums.hpp"

namespace ns_Brindle {

// Common base of the weapon objects of the player's rig: identity and the operations the
// weapon manager drives every weapon through.
class WeaponBase : public AbsComponentHandler {
public:
  void initialize() override {}
  void destroy() override {}
  virtual void onWeaponSelected() {}

  WEAPON_CATEGORY_TYPE m_WeaponCategoryType = WEAPON_CATEGORY_TYPE::MELEE;
  WEAPON_TYPE m_WeaponType = WEAPON_TYPE::NONE;

protected:
  WeaponBase() = default;
  WeaponBase(const WeaponBase&) = default;
};

}  // namespace ns_Brindle
