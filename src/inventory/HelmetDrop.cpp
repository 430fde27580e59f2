/*
 * Stores a dropped helmet's strength and shows the sprite for the band that InventoryHelmet gives
 * it.
 */
#include "inventory/HelmetDrop.hpp"

#include <algorithm>

#include "inventory/InventoryHelmet.hpp"

namespace ns_Brindle {

void HelmetDrop::SetStrengthPercentage(int a_iPercentage) {
  // Clamping comes first, so 130 is stored as 100 and also shown as 100; the value is kept even
  // without an indicator.
  m_iStrengthPercentage = std::clamp(a_iPercentage, 0, 100);
  engine::SpriteRenderer* indicator = m_StrengthIndicator.get();
  if (!indicator) return;
  switch (InventoryHelmet::GetHelmetStrengthIndicatorFromPercentage(m_iStrengthPercentage)) {
    case HelmetStrengthIndicator::HELMET_STRENGTH_WEAK: indicator->setSprite(m_sprWeakStrength); break;
    case HelmetStrengthIndicator::HELMET_STRENGTH_MODERATE: indicator->setSprite(m_sprModerateStrength); break;
    case HelmetStrengthIndicator::HELMET_STRENGTH_STRONG: indicator->setSprite(m_sprStrongStrength); break;
  }
}

}  // namespace ns_Brindle
