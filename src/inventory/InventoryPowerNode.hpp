#pragma once
#include "inventory/InventoryItem.hpp"

namespace ns_Brindle {

// A power node carried for the mission.
class InventoryPowerNode : public InventoryItem {
public:
  InventoryPowerNode() { m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_POWER_NODE; }
  InventoryPowerNode(const InventoryPowerNode&) = default;
};

}  // namespace ns_Brindle
