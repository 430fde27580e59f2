/*
 * Holds a bullet count for a dropped item and reports its category as BULLET; the count starts at
 * 0 and is stored without a range check.
 */
#pragma once
#include "inventory/ItemDropBase.hpp"

namespace ns_Brindle {

// Ammunition lying in the world.
class BulletDrop : public ItemDropBase {
public:
  BulletDrop() = default;
  BulletDrop(const BulletDrop&) = default;
  ITEM_CATEGORY getItemCategoryType() const override { return ITEM_CATEGORY::BULLET; }
  int BulletCount() const noexcept { return m_iBulletCount; }
  void SetBulletCount(int a_iCount) noexcept { m_iBulletCount = a_iCount; }

  int m_iBulletCount = 0;
};

}  // namespace ns_Brindle
