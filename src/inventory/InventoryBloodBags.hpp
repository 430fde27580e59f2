#pragma once
#include "inventory/InventoryItem.hpp"

namespace ns_Brindle {

// Blood bags carried for the mission.
class InventoryBloodBags : public InventoryItem {
public:
  InventoryBloodBags() { m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_BLOOD_BAGS; }
  InventoryBloodBags(const InventoryBloodBags&) = default;
};

}  // namespace ns_Brindle
