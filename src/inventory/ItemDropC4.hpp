#pragma once
#include "inventory/InventoryDrop.hpp"

namespace ns_Brindle {

// A C4 charge lying in the world.
class ItemDropC4 : public InventoryDrop {
public:
  ItemDropC4() { m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_C4; }
  ItemDropC4(const ItemDropC4&) = default;
};

}  // namespace ns_Brindle
