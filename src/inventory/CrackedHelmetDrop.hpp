#pragma once
#include "inventory/InventoryDrop.hpp"

namespace ns_Brindle {

// A cracked helmet lying in the world; nobody takes it.
class CrackedHelmetDrop : public InventoryDrop {
public:
  CrackedHelmetDrop() { m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_CRACKED_HELMET; }
  CrackedHelmetDrop(const CrackedHelmetDrop&) = default;
};

}  // namespace ns_Brindle
