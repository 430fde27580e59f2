/*
 * Picks the health amount for a small, medium or large pack, and logs an error for another item
 * type.
 */
#include "inventory/InventoryHealth.hpp"

#include <string>

#include "core/GameLog.hpp"

namespace ns_Brindle {

int InventoryHealth::getHealthValueWithPickupType(ITEM_TYPE a_ItemType) const {
  switch (a_ItemType) {
    case ITEM_TYPE::ITEM_HEALTH_SMALL: return m_iSmallHealthValue;
    case ITEM_TYPE::ITEM_HEALTH_MEDIUM: return m_iMediumHealthValue;
    case ITEM_TYPE::ITEM_HEALTH_LARGE: return m_iLargeHealthValue;
    default: break;
  }
  logError("InventoryHealth::getHealthValueWithPickupType:: Cannot find health value to add with item pickup of type : '" +
           std::string(engine::enumName(a_ItemType)) + "'");
  // The manager's pickup adds this to the player's health, so 0 adds nothing.
  return 0;
}

}  // namespace ns_Brindle
