/*
 * Stores an item's count under its carry rule and reports a real change; a refused count leaves
 * the old one in place.
 */
#include "inventory/InventoryItem.hpp"

namespace ns_Brindle {

void InventoryItem::SetItemsInInventory(int a_iCount) {
  const bool stores = m_ItemCarryType == ITEM_CARRY_TYPE::CAN_CARRY_MULTIPLE ||
                      (m_ItemCarryType == ITEM_CARRY_TYPE::CAN_CARRY_ONE && a_iCount < 2);
  if (!stores) return;
  const int old = m_iItemsInInventory;
  m_iItemsInInventory = a_iCount;
  if (old != a_iCount) onItemAmountInInventoryChanged();
}

}  // namespace ns_Brindle
