/*
 * Runs the player's inventory: it takes drops from the world, uses up carried items and copies the
 * counts to and from save data. The static calls find the registered instance and then look the
 * item up by id in m_dictInventory, which initialize builds from the configured list, so they find
 * nothing before that. Counts change through SetItemsInInventory, which applies the carry rule and
 * lets the item react. Helmet and health pickups have paths of their own, while the other kinds
 * just add one. Consumption is announced by an event once the new values are in place.
 */
#include "inventory/InventoryManager.hpp"

#include <algorithm>

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/World.hpp"
#include "inventory/HelmetDrop.hpp"
#include "inventory/InventoryDrop.hpp"
#include "inventory/InventoryHealth.hpp"
#include "inventory/InventoryHelmet.hpp"
#include "inventory/ItemDropManager.hpp"
#include "player/PlayerManager.hpp"
#include "inventory/InventoryItem.hpp"
#include "levels/ItemInventoryStructure.hpp"

namespace ns_Brindle {

namespace {

// The namespace prefix selects the shared template, since the plain name would find this function
// itself. Callers treat null as nothing to do.
InventoryManager* instanceFor(std::string_view a_strOperation) {
  return ns_Brindle::instanceFor<InventoryManager>("InventoryManager", a_strOperation);
}

// Gives null for a kind that was not configured, so callers must test the result.
InventoryItem* itemOf(const InventoryManager& a_Manager, INVENTORY_ITEM_ID a_InventoryID) {
  auto it = a_Manager.m_dictInventory.find(a_InventoryID);
  return it == a_Manager.m_dictInventory.end() ? nullptr : it->second.get();
}

}  // namespace

void InventoryManager::initialize() {
  // A manager that does not get the instance slot stops here and leaves its items uninitialized.
  if (!claimInstance(s_Instance, this)) return;
  // Starts from an empty map, so entries from an earlier run do not count as duplicates below.
  m_dictInventory.clear();
  for (std::size_t i = 0; i < m_lstPreDefinedInventoryItems.size(); ++i) {
    InventoryItem* item = m_lstPreDefinedInventoryItems[i].get();
    if (!item) {
      world().logError("InventoryManager::initialize:: m_lstPreDefinedInventoryItems[" + std::to_string(i) +
                       "] is empty; skipped");
      continue;
    }
    // The first item with an id wins; a later one is neither mapped nor initialized, so no pickup
    // or use reaches it.
    if (m_dictInventory.count(item->InventoryID())) {
      world().logError("InventoryManager::initialize:: m_lstPreDefinedInventoryItems[" + std::to_string(i) +
                       "]: a second item with id '" + std::string(engine::enumName(item->InventoryID())) +
                       "'; the first is kept");
      continue;
    }
    m_dictInventory.emplace(item->InventoryID(), item);
    item->initialize();
  }
}

void InventoryManager::destroy() {
  if (!holdsInstance(s_Instance, this)) return;
  // Walks the configured list, not the map, so a skipped duplicate is destroyed too; an item's
  // destroy must therefore cope with having had no initialize.
  for (auto& item : m_lstPreDefinedInventoryItems)
    if (InventoryItem* i = item.get()) i->destroy();
  // Released last, so that an item's destroy can still reach the manager.
  releaseInstance(s_Instance, this);
}

InventoryItem* InventoryManager::GetInventoryItem(INVENTORY_ITEM_ID a_InventoryID) {
  InventoryManager* im = instanceFor("GetInventoryItem");
  return im ? itemOf(*im, a_InventoryID) : nullptr;
}

void InventoryManager::SetInventoryDataAsCurrent(const ItemInventoryStructure& a_ItemInventory) {
  InventoryManager* im = instanceFor("SetInventoryDataAsCurrent");
  if (!im) return;
  if (auto* helmet = dynamic_cast<InventoryHelmet*>(itemOf(*im, INVENTORY_ITEM_ID::INVENTORY_HELMET))) {
    // Strength goes in before the count, so when the helmet becomes carried the redraw already
    // uses the restored strength.
    helmet->SetCurrentStrength(a_ItemInventory.m_HelmetStructure.m_iHelmetStrength);
    if (helmet->ItemCarryType() != InventoryItem::ITEM_CARRY_TYPE::CONSUME_ON_PICKUP)
      helmet->SetItemsInInventory(a_ItemInventory.m_HelmetStructure.m_bIsHelmetCarried ? 1 : 0);
  }
  // Restored counts pass the carry rule as well: a saved 2 for a CAN_CARRY_ONE item is refused and
  // the present count stays.
  if (InventoryItem* c4 = itemOf(*im, INVENTORY_ITEM_ID::INVENTORY_C4)) c4->SetItemsInInventory(a_ItemInventory.m_iC4Count);
  if (InventoryItem* node = itemOf(*im, INVENTORY_ITEM_ID::INVENTORY_POWER_NODE))
    node->SetItemsInInventory(a_ItemInventory.m_iPowerNodeCount);
  if (InventoryItem* bags = itemOf(*im, INVENTORY_ITEM_ID::INVENTORY_BLOOD_BAGS))
    bags->SetItemsInInventory(a_ItemInventory.m_iBloodBagCount);
}

// The reverse of SetInventoryDataAsCurrent. A kind with no item leaves its fields as the caller
// filled them.
void InventoryManager::SetInventoryInfo(ItemInventoryStructure& a_ItemInventory) {
  InventoryManager* im = instanceFor("SetInventoryInfo");
  if (!im) return;
  if (auto* helmet = dynamic_cast<InventoryHelmet*>(itemOf(*im, INVENTORY_ITEM_ID::INVENTORY_HELMET))) {
    a_ItemInventory.m_HelmetStructure.m_bIsHelmetCarried = helmet->ItemsInInventory() > 0;
    a_ItemInventory.m_HelmetStructure.m_iHelmetStrength = helmet->CurrentStrength();
  }
  if (InventoryItem* c4 = itemOf(*im, INVENTORY_ITEM_ID::INVENTORY_C4)) a_ItemInventory.m_iC4Count = c4->ItemsInInventory();
  if (InventoryItem* node = itemOf(*im, INVENTORY_ITEM_ID::INVENTORY_POWER_NODE))
    a_ItemInventory.m_iPowerNodeCount = node->ItemsInInventory();
  if (InventoryItem* bags = itemOf(*im, INVENTORY_ITEM_ID::INVENTORY_BLOOD_BAGS))
    a_ItemInventory.m_iBloodBagCount = bags->ItemsInInventory();
}

bool InventoryManager::PickupItem(InventoryDrop* a_InventoryDrop) {
  InventoryManager* im = instanceFor("PickupItem");
  return im && a_InventoryDrop && im->pickupItem(*a_InventoryDrop);
}

bool InventoryManager::pickupItem(InventoryDrop& a_Drop) {
  const INVENTORY_ITEM_ID id = a_Drop.InventoryID();
  InventoryItem* item = itemOf(*this, id);
  // A refused drop stays in the world. Cracked helmets are turned away even if an item was
  // configured under that id.
  if (!item || id == INVENTORY_ITEM_ID::INVENTORY_CRACKED_HELMET) return false;
  switch (id) {
    case INVENTORY_ITEM_ID::INVENTORY_HELMET: return pickupHelmet(*item, a_Drop);
    case INVENTORY_ITEM_ID::INVENTORY_HEALTH: return pickupHealth(*item, a_Drop);
    default:
      // A second item of a carry-one kind leaves the world without raising the count.
      item->SetItemsInInventory(item->ItemsInInventory() + 1);
      return true;
  }
}

bool InventoryManager::pickupHelmet(InventoryItem& a_Item, InventoryDrop& a_Drop) {
  auto* helmet = dynamic_cast<InventoryHelmet*>(&a_Item);
  auto* helmetDrop = dynamic_cast<HelmetDrop*>(&a_Drop);
  // The id is a configurable field and proves nothing about the class, so both objects are checked
  // before anything changes.
  if (!helmet || !helmetDrop) {
    logError("InventoryManager::PickupItem:: the helmet item or the drop '" + a_Drop.object().name() +
             "' is not of a helmet class; the drop is refused");
    return false;
  }
  if (helmet->IsHelmetCarried()) {
    // The worn helmet is put down where the new one lay.
    const bool cracked = helmet->IsHelmetCracked();
    // If no drop can be had for the old helmet, the swap goes on without putting one down.
    if (ItemDropBase* old =
            ItemDropManager::GetItemDrop(cracked ? ITEM_TYPE::ITEM_CRACKED_HELMET : ITEM_TYPE::ITEM_HELMET)) {
      // Only a whole helmet hands its wear over, as a percentage: strength 20 is put down as 50.
      if (auto* oldHelmet = dynamic_cast<HelmetDrop*>(old); oldHelmet && !cracked)
        oldHelmet->SetStrengthPercentage(InventoryHelmet::GetPercentageFromHelmetCondition(helmet->CurrentStrength()));
      engine::Transform& from = a_Drop.transform();
      engine::Transform& to = old->transform();
      // The parent comes first, because the local position copied last means the same place only
      // under the same parent.
      to.setParent(from.parent(), false);
      to.setPositionAndRotation(from.position(), from.rotation());
      to.setLocalPosition(from.localPosition());
    }
  }
  // Must follow the swap above, which still reads the worn helmet's strength. A drop at 50 percent
  // gives strength 20, and the count is set afterwards so that a newly worn helmet is drawn with
  // it.
  helmet->SetCurrentStrength(InventoryHelmet::GetHelmetStrengthFromPercentage(helmetDrop->StrengthPercentage()));
  if (helmet->ItemCarryType() != InventoryItem::ITEM_CARRY_TYPE::CONSUME_ON_PICKUP) helmet->SetItemsInInventory(1);
  return true;
}

// A pack is used up on the spot and the item's count is left alone. Once past the full-health
// check the drop is consumed, even when its value is 0.
bool InventoryManager::pickupHealth(InventoryItem& a_Item, InventoryDrop& a_Drop) {
  const int health = PlayerManager::HealthMeter();
  if (health == PlayerManager::MAX_PLAYER_HEALTH) return false;  // the pack stays
  int value = 0;
  if (auto* healthItem = dynamic_cast<InventoryHealth*>(&a_Item))
    value = healthItem->getHealthValueWithPickupType(a_Drop.getItemType());
  else
    logError("InventoryManager::PickupItem:: the health item '" + a_Item.object().name() +
             "' is not an InventoryHealth; the pack adds nothing");
  // The sum is made in 64 bits and then capped, so a player 5 below the maximum gains only 5 from
  // a pack of 15.
  PlayerManager::SetHealthMeter(static_cast<int>(std::min<long long>(static_cast<long long>(health) + value, PlayerManager::MAX_PLAYER_HEALTH)));
  EventHash& args = EventManager::GetEventHashtable();
  args.AddEnum(GameEventTypeConst::ID_INVENTORY_TYPE, INVENTORY_ITEM_ID::INVENTORY_HEALTH);
  args.AddObject(GameEventTypeConst::ID_INVENTORY_ITEM, &a_Item);
  // Sent after the health is set, so the helmet's refresh on this event shows the new value.
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_INVENTORY_ITEM_CONSUMED, args);
  return true;
}

// Despite its name this is an action, not a query: a successful call takes one item away.
bool InventoryManager::IsInventoryItemUsed(INVENTORY_ITEM_ID a_InventoryID) {
  InventoryManager* im = instanceFor("IsInventoryItemUsed");
  InventoryItem* item = im ? itemOf(*im, a_InventoryID) : nullptr;
  if (!item || item->ItemsInInventory() <= 0) return false;
  // The count drops before the event goes out, so with 3 carried a listener already reads 2.
  if (item->ItemCarryType() != InventoryItem::ITEM_CARRY_TYPE::CONSUME_ON_PICKUP)
    item->SetItemsInInventory(item->ItemsInInventory() - 1);
  EventHash& args = EventManager::GetEventHashtable();
  args.AddEnum(GameEventTypeConst::ID_INVENTORY_TYPE, a_InventoryID);
  args.AddObject(GameEventTypeConst::ID_INVENTORY_ITEM, item);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_INVENTORY_ITEM_CONSUMED, args);
  return true;
}

}  // namespace ns_Brindle
