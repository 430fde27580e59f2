#pragma once
#include "inventory/InventoryItem.hpp"

namespace ns_Brindle {

// C4 charges carried for the mission.
class InventoryC4 : public InventoryItem {
public:
  InventoryC4() { m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_C4; }
  InventoryC4(const InventoryC4&) = default;
};

}  // namespace ns_Brindle
