#pragma once
#include "inventory/InventoryDrop.hpp"

namespace ns_Brindle {

// A power node lying in the world.
class ItemDropPowerNode : public InventoryDrop {
public:
  ItemDropPowerNode() { m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_POWER_NODE; }
  ItemDropPowerNode(const ItemDropPowerNode&) = default;
};

}  // namespace ns_Brindle
