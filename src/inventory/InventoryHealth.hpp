#pragma once
#include "inventory/InventoryItem.hpp"
#include "inventory/ItemDropEnums.hpp"

namespace ns_Brindle {

// Health packs: applied at once when picked up, never carried.
class InventoryHealth : public InventoryItem {
public:
  InventoryHealth() { m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_HEALTH; }
  InventoryHealth(const InventoryHealth&) = default;

  // The health a pack of that item type gives; 0 (logged) for a type that is no health pack.
  int getHealthValueWithPickupType(ITEM_TYPE a_ItemType) const;

  int m_iSmallHealthValue = 15;
  int m_iMediumHealthValue = 35;
  int m_iLargeHealthValue = 60;
};

}  // namespace ns_Brindle
