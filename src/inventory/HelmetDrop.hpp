#pragma once
#include "engine/Ref.hpp"
#include "engine/Render.hpp"
#include "inventory/InventoryDrop.hpp"

namespace ns_Brindle {

// A helmet lying in the world, with its strength as a percentage and an indicator sprite.
class HelmetDrop : public InventoryDrop {
public:
  HelmetDrop() { m_InventoryID = INVENTORY_ITEM_ID::INVENTORY_HELMET; }
  HelmetDrop(const HelmetDrop&) = default;

  int StrengthPercentage() const noexcept { return m_iStrengthPercentage; }
  // Clamps to 0..100 and shows the weak, moderate or strong sprite.
  void SetStrengthPercentage(int a_iPercentage);

  int m_iStrengthPercentage = 100;
  engine::Ref<engine::SpriteRenderer> m_StrengthIndicator;
  engine::SpritePtr m_sprWeakStrength;
  engine::SpritePtr m_sprModerateStrength;
  engine::SpritePtr m_sprStrongStrength;
};

}  // namespace ns_Brindle
