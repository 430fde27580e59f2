#pragma once
#include <map>
#include <vector>

#include "core/AbsComponentHandler.hpp"
#include "engine/Ref.hpp"
#include "inventory/InventoryEnums.hpp"

namespace ns_Brindle {

class InventoryDrop;
class InventoryItem;
struct ItemInventoryStructure;

// The player's carried items, one configured item object per kind. Static operations act
// on the registered instance.
class InventoryManager : public AbsComponentHandler {
public:
  static inline engine::Ref<InventoryManager> s_Instance;

  // The item object, or null.
  static InventoryItem* GetInventoryItem(INVENTORY_ITEM_ID a_InventoryID);
  // Takes a drop; true when it is used up (the drop leaves the world).
  static bool PickupItem(InventoryDrop* a_InventoryDrop);
  // Uses up one carried item of the kind; false (and nothing sent) when none is carried.
  static bool IsInventoryItemUsed(INVENTORY_ITEM_ID a_InventoryID);
  // Restore from / write into the sub-level save data.
  static void SetInventoryDataAsCurrent(const ItemInventoryStructure& a_ItemInventory);
  static void SetInventoryInfo(ItemInventoryStructure& a_ItemInventory);

  InventoryManager() = default;
  InventoryManager(const InventoryManager&) = default;

  void initialize() override;
  void destroy() override;

  std::vector<engine::Ref<InventoryItem>> m_lstPreDefinedInventoryItems;
  std::map<INVENTORY_ITEM_ID, engine::Ref<InventoryItem>> m_dictInventory;

private:
  bool pickupItem(InventoryDrop& a_Drop);
  bool pickupHelmet(InventoryItem& a_Item, InventoryDrop& a_Drop);
  bool pickupHealth(InventoryItem& a_Item, InventoryDrop& a_Drop);
};

}  // namespace ns_Brindle
