/*
 * Holds what the carried item kinds share: an id, a carry type and a count with one checked
 * setter. Subclasses set the id and may react to a changed count.
 */
#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "core/AbsComponentHandler.hpp"
#include "inventory/InventoryEnums.hpp"

namespace ns_Brindle {

// Base of the carried item kinds: the carry rule and the count.
class InventoryItem : public AbsComponentHandler {
public:
  enum class ITEM_CARRY_TYPE : int {
    CAN_CARRY_ONE = 0,
    CAN_CARRY_MULTIPLE = 1,
    // The setter refuses every count for this type, so the count stays at its configured value.
    CONSUME_ON_PICKUP = 2,
  };

  InventoryItem() = default;
  InventoryItem(const InventoryItem&) = default;

  void initialize() override {}
  void destroy() override {}
  // Called after the new count is stored, and not when the same count is set again.
  virtual void onItemAmountInInventoryChanged() {}

  ITEM_CARRY_TYPE ItemCarryType() const noexcept { return m_ItemCarryType; }
  INVENTORY_ITEM_ID InventoryID() const noexcept { return m_InventoryID; }
  int ItemsInInventory() const noexcept { return m_iItemsInInventory; }
  // The count rule: stored only for CAN_CARRY_MULTIPLE, or CAN_CARRY_ONE below 2; a change
  // calls onItemAmountInInventoryChanged.
  void SetItemsInInventory(int a_iCount);
  bool IsItemInInventory() const noexcept { return m_iItemsInInventory > 0; }

  ITEM_CARRY_TYPE m_ItemCarryType = ITEM_CARRY_TYPE::CAN_CARRY_ONE;
  int m_iItemsInInventory = 0;
  // A subclass sets its own id in its constructor; two items with the same id would clash in the
  // manager's map.
  INVENTORY_ITEM_ID m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_HELMET;
};

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::InventoryItem::ITEM_CARRY_TYPE> {
  using E = ns_Brindle::InventoryItem::ITEM_CARRY_TYPE;
  static constexpr std::array<std::pair<E, std::string_view>, 3> values{{
      {E::CAN_CARRY_ONE, "CAN_CARRY_ONE"},
      {E::CAN_CARRY_MULTIPLE, "CAN_CARRY_MULTIPLE"},
      {E::CONSUME_ON_PICKUP, "CONSUME_ON_PICKUP"},
  }};
};
