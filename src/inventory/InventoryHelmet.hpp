#pragma once
#include "inventory/InventoryItem.hpp"

namespace ns_Brindle {

// The helmet: an item with a strength of 0..40 (0 is cracked).
class InventoryHelmet : public InventoryItem {
public:
  static constexpr float MAX_HELMET_STRENGTH = 40.0f;

  InventoryHelmet() { m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_HELMET; }
  InventoryHelmet(const InventoryHelmet&) = default;

  int CurrentStrength() const noexcept { return m_iCurrentStrength; }
  void SetCurrentStrength(int a_iStrength);  // clamps to 0..40
  bool IsHelmetCracked() const noexcept { return m_iCurrentStrength == 0; }

  int m_iCurrentStrength = 40;
};

}  // namespace ns_Brindle
