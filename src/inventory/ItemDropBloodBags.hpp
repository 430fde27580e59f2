#pragma once
#include "inventory/InventoryDrop.hpp"

namespace ns_Brindle {

// Blood bags lying in the world.
class ItemDropBloodBags : public InventoryDrop {
public:
  ItemDropBloodBags() { m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_BLOOD_BAGS; }
  ItemDropBloodBags(const ItemDropBloodBags&) = default;
};

}  // namespace ns_Brindle
