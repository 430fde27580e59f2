#pragma once
#include "inventory/InventoryEnums.hpp"
#include "inventory/ItemDropBase.hpp"

namespace ns_Brindle {

// A carried item, health or a helmet lying in the world; the inventory manager takes it.
class InventoryDrop : public ItemDropBase {
public:
  ITEM_CATEGORY getItemCategoryType() const override { return ITEM_CATEGORY::INVENTORY; }
  INVENTORY_ITEM_ID InventoryID() const noexcept { return m_InventoryID; }

  INVENTORY_ITEM_ID m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_HEALTH;

protected:
  InventoryDrop() = default;
  InventoryDrop(const InventoryDrop&) = default;
};

}  // namespace ns_Brindle
