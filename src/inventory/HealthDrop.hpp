#pragma once
#include "inventory/InventoryDrop.hpp"

namespace ns_Brindle {

// A health pack; its item type gives its size.
class HealthDrop : public InventoryDrop {
public:
  HealthDrop() { m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_HEALTH; }
  HealthDrop(const HealthDrop&) = default;
};

}  // namespace ns_Brindle
