#pragma once
#include "inventory/WeaponDropBase.hpp"

namespace ns_Brindle {

// A gun lying in the world, with the bullets in its magazine.
class GunWeaponDrop : public WeaponDropBase {
public:
  GunWeaponDrop() = default;
  GunWeaponDrop(const GunWeaponDrop&) = default;
  ITEM_CATEGORY getItemCategoryType() const override { return ITEM_CATEGORY::GUN; }
  int BulletCount() const noexcept { return m_iBulletCount; }
  void SetBulletCount(int a_iCount) noexcept { m_iBulletCount = a_iCount; }

  int m_iBulletCount = 0;
};

}  // namespace ns_Brindle
