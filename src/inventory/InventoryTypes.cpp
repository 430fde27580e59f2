#include "inventory/InventoryTypes.hpp"

#include "engine/Registration.hpp"
#include "inventory/InventoryBloodBags.hpp"
#include "inventory/InventoryC4.hpp"
#include "inventory/InventoryHelmet.hpp"
#include "inventory/InventoryItem.hpp"
#include "inventory/InventoryManager.hpp"
#include "inventory/InventoryPowerNode.hpp"
#include "inventory/ItemDropManager.hpp"

namespace ns_Brindle {

void registerInventoryTypes(engine::TypeRegistry& registry) {
  using engine::registerType;
  registerType<InventoryItem>(registry, "ns_Brindle.InventoryItem")
      .base<AbsComponentHandler>()
      .field("m_ItemCarryType", &InventoryItem::m_ItemCarryType)
      .field("m_iItemsInInventory", &InventoryItem::m_iItemsInInventory)
      .field("m_InventoryID", &InventoryItem::m_InventoryID);
  registerType<InventoryHelmet>(registry, "ns_Brindle.InventoryHelmet")
      .base<InventoryItem>()
      .field("m_iCurrentStrength", &InventoryHelmet::m_iCurrentStrength);
  registerType<InventoryPowerNode>(registry, "ns_Brindle.InventoryPowerNode").base<InventoryItem>();
  registerType<InventoryC4>(registry, "ns_Brindle.InventoryC4").base<InventoryItem>();
  registerType<InventoryBloodBags>(registry, "ns_Brindle.InventoryBloodBags").base<InventoryItem>();
  registerType<InventoryManager>(registry, "ns_Brindle.InventoryManager")
      .base<AbsComponentHandler>()
      .field("m_lstPreDefinedInventoryItems", &InventoryManager::m_lstPreDefinedInventoryItems);
  registerType<ItemDropManager>(registry, "ns_Brindle.ItemDropManager")
      .base<AbsComponentHandler>()
      .staticMethod("ReturnAllToPool", &ItemDropManager::ReturnAllToPool);
}

}  // namespace ns_Brindle
