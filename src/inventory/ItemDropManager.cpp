/*
 * Hands out item drops from one pool per item type and takes them back by pointer, by id or all at
 * once. Static calls find the registered instance and pass to its members, where findPool builds
 * the pools if that is still due. A pick-up arrives as an attempt event from a drop, is offered to
 * the weapon or inventory manager, and once accepted runs announcement, return, objective trigger
 * and sound in that order. Listeners can re-enter this path, so it keeps its own trigger text per
 * nesting level.
 */
#include "inventory/ItemDropManager.hpp"

#include <charconv>

#include "audio/SoundConst.hpp"
#include "audio/SoundManager.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "core/PoolHandle.hpp"
#include "engine/Text.hpp"
#include "inventory/BulletDrop.hpp"
#include "inventory/InventoryDrop.hpp"
#include "inventory/InventoryManager.hpp"
#include "inventory/ItemDropBase.hpp"
#include "inventory/WeaponDropBase.hpp"
#include "objectives/ObjectiveManager.hpp"
#include "weapons/WeaponManager.hpp"

namespace ns_Brindle {

// The copy starts with no pools, no subscriptions and its id counter at zero, so it builds its own
// pools from the copied templates.
ItemDropManager::ItemDropManager(const ItemDropManager& other)
    : AbsComponentHandler(other), IReuseManager(other), m_lstItemDropObjects(other.m_lstItemDropObjects) {}

ItemDropManager::~ItemDropManager() = default;

void ItemDropManager::initialize() {
  // A manager that fails to claim the instance subscribes to nothing, so a pick-up is not handled
  // twice.
  if (!claimInstance(s_Instance, this)) return;
  m_Subscriptions.subscribe<&ItemDropManager::onGameplayEnded>(GAME_EVENT_TYPE::ON_GAMEPLAY_ENDED, this);
  m_Subscriptions.subscribe<&ItemDropManager::onItemPickupAttempted>(GAME_EVENT_TYPE::ON_ITEM_PICK_UP_ATTEMPTED, this);
  if (m_bPoolsBuilt) return;  // kept from an earlier registration of this manager
  // Templates still to be read wait for the first use of a pool; objects at hand are pooled now.
  if (!engine::anyPending(m_lstItemDropObjects)) buildPools();
}

void ItemDropManager::buildPools() {
  // Set before the loop because findPool is called inside it and would otherwise start buildPools
  // again without end.
  m_bPoolsBuilt = true;
  m_dictItemDropPool.reserve(m_lstItemDropObjects.size());
  for (std::size_t i = 0; i < m_lstItemDropObjects.size(); ++i) {
    ItemDropBase* prefab = m_lstItemDropObjects[i].get();
    const std::string where = "ItemDropManager::initialize:: m_lstItemDropObjects[" + std::to_string(i) + "]";
    if (!prefab) {
      logError(where + " is empty; skipped");
      continue;
    }
    // With templates AK47, HELMET, AK47, two pools result and index 2 is logged.
    if (findPool(prefab->getItemType())) {
      logError(where + ": a second template for item type '" + std::string(engine::enumName(prefab->getItemType())) +
               "'; the first is kept");
      continue;
    }
    m_dictItemDropPool.emplace_back(prefab->getItemType(),
                                    std::make_unique<ItemDropPool>(prefab, &object(), prefab->StartPoolCreatedSize()));
  }
}

// Only the registered instance unsubscribes. The pools and m_bPoolsBuilt stay, so a later
// initialize on the same object uses them again.
void ItemDropManager::destroy() {
  if (!releaseInstance(s_Instance, this)) return;
  m_Subscriptions.unsubscribeAll();
}

ItemDropPool* ItemDropManager::findPool(ITEM_TYPE a_ItemType) {
  if (!m_bPoolsBuilt) buildPools();
  for (const auto& [type, pool] : m_dictItemDropPool)
    if (type == a_ItemType) return pool.get();
  return nullptr;
}

ItemDropBase* ItemDropManager::findActive(ITEM_TYPE a_ItemType, std::string_view a_strID) {
  ItemDropPool* pool = findPool(a_ItemType);
  if (!pool) return nullptr;
  for (ItemDropBase* drop : pool->getActiveList())
    if (drop && engine::equalsIgnoreCase(drop->getID(), a_strID)) return drop;
  return nullptr;
}

ItemDropBase* ItemDropManager::getItemDrop(ITEM_TYPE a_ItemType, std::string_view a_strID) {
  ItemDropPool* pool = findPool(a_ItemType);
  if (!pool) {
    logError("ItemDropManager::GetItemDrop:: Item of type '" + std::string(engine::enumName(a_ItemType)) +
             "' is not registered in the unique item drop list");
    return nullptr;
  }
  ItemDropBase* drop = pool->getObject();
  if (!drop) return nullptr;
  // The id goes in before activation, so code that runs on activation already reads the new one
  // and not that of the drop's last use.
  drop->setID(a_strID);
  drop->object().setActive(true);
  return drop;
}

void ItemDropManager::returnAllToPool() { returnAllDrops(); }

void ItemDropManager::returnAllDrops() {
  // Pools not built yet have handed nothing out.
  for (auto& [type, pool] : m_dictItemDropPool) pool->returnAll();
}

void ItemDropManager::onGameplayEnded(const EventHash&) { returnAllDrops(); }

void ItemDropManager::onItemPickupAttempted(const EventHash& a_Args) {
  ItemDropBase* drop = a_Args.GetObject<ItemDropBase>(GameEventTypeConst::ID_ITEM_BASE);
  if (!drop) return;
  bool taken = false;
  // The category picks the receiver and the cast checks that the class fits it. A mismatch leaves
  // taken false, which counts as a refusal.
  switch (drop->getItemCategoryType()) {
    case ITEM_CATEGORY::GUN:
    case ITEM_CATEGORY::MELEE:
      if (auto* weaponDrop = dynamic_cast<WeaponDropBase*>(drop)) taken = WeaponManager::PickupWeapon(weaponDrop);
      break;
    case ITEM_CATEGORY::BULLET:
      if (auto* bulletDrop = dynamic_cast<BulletDrop*>(drop)) taken = WeaponManager::PickupBullets(bulletDrop);
      break;
    case ITEM_CATEGORY::INVENTORY:
      if (auto* inventoryDrop = dynamic_cast<InventoryDrop*>(drop)) taken = InventoryManager::PickupItem(inventoryDrop);
      break;
  }
  if (!taken) return;  // the drop stays where it is

  // Copied now because the sound choice below needs it after the drop may have been recycled.
  const ITEM_TYPE type = drop->getItemType();
  const PoolHandle<ItemDropBase> picked = drop;
  // The trigger is read before anything else runs: the listeners may recycle the drop. A
  // scratch text per nesting level keeps this free of allocations once warm.
  if (m_lstTriggerScratch.size() <= m_uPickupDepth) m_lstTriggerScratch.resize(m_uPickupDepth + 1);
  // An outer pick-up uses slot 0 and one started by its listeners slot 1, so neither overwrites
  // the other's text.
  std::string& trigger = m_lstTriggerScratch[m_uPickupDepth];
  trigger.assign(drop->ObjectiveTriggerOnPickup());
  ++m_uPickupDepth;
  EventHash& args = EventManager::GetEventHashtable();
  args.AddEnum(GameEventTypeConst::ID_ITEM_DROP_TYPE, type);
  args.AddObject(GameEventTypeConst::ID_ITEM_BASE, drop);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_ITEM_PICKED_UP_CONSUMED, args);
  // A listener may have returned it already; then it may be someone else's drop by now.
  if (ItemDropBase* still = picked.get()) ReturnItemToPool(still);
  // Indexed afresh because a nested pick-up may have grown the vector, which leaves the earlier
  // reference dangling. The depth drops only after this call, so pick-ups started by the trigger
  // take another slot.
  ObjectiveManager::TriggerObjective(m_lstTriggerScratch[m_uPickupDepth - 1]);
  --m_uPickupDepth;
  // Only ITEM_HELMET has its own clip; ITEM_CRACKED_HELMET gets the general one.
  SoundManager::PlayAudio(SoundConst::AUD_SRC_ITEM_PICKUP,
                          type == ITEM_TYPE::ITEM_HELMET ? SoundConst::AUD_CLIP_HELMET_PICKUP
                                                         : SoundConst::AUD_CLIP_ITEM_PICKUP,
                          false, 1.0f, AUDIO_SRC_TYPES::AUD_SRC_SFX);
}

// ---- static operations ------------------------------------------------------------------

ItemDropBase* ItemDropManager::GetItemDrop(ITEM_TYPE a_ItemType) {
  ItemDropManager* manager = instanceFor<ItemDropManager>("ItemDropManager", "GetItemDrop");
  if (!manager) return nullptr;
  // Checked before the counter moves, so an unknown type uses up no id. The counter is shared by
  // the types: a first AK47 gets "1" and a helmet after it "2".
  if (!manager->findPool(a_ItemType)) return manager->getItemDrop(a_ItemType, {});  // logs
  char text[16];
  // to_chars writes no terminator, so the length comes from the end pointer. A 32-bit int needs at
  // most 11 characters, which fit in the 16.
  const auto end = std::to_chars(text, text + sizeof text, ++manager->m_iItemUniqueID).ptr;
  return manager->getItemDrop(a_ItemType, std::string_view(text, static_cast<std::size_t>(end - text)));
}

ItemDropBase* ItemDropManager::GetItemDrop(ITEM_TYPE a_ItemType, std::string_view a_strID) {
  ItemDropManager* manager = instanceFor<ItemDropManager>("ItemDropManager", "GetItemDrop");
  return manager ? manager->getItemDrop(a_ItemType, a_strID) : nullptr;
}

void ItemDropManager::ReturnItemToPool(ItemDropBase* a_ItemDrop) {
  ItemDropManager* manager = instanceFor<ItemDropManager>("ItemDropManager", "ReturnItemToPool");
  if (!manager || !a_ItemDrop) return;
  // The drop's own type selects the pool, so m_ItemType must not change while the drop is out.
  ItemDropPool* pool = manager->findPool(a_ItemDrop->getItemType());
  if (!pool) {
    logError("ItemDropManager::ReturnItemToPool:: Item of type '" +
             std::string(engine::enumName(a_ItemDrop->getItemType())) +
             "' is not registered in the unique item drop list; the drop is deactivated instead");
    a_ItemDrop->object().setActive(false);
    return;
  }
  pool->returnToPool(a_ItemDrop);
}

void ItemDropManager::ReturnAllToPool() {
  if (ItemDropManager* manager = instanceFor<ItemDropManager>("ItemDropManager", "ReturnAllToPool"))
    manager->returnAllToPool();
}

void ItemDropManager::ReturnActiveItemToPool(ITEM_TYPE a_ItemType, std::string_view a_strID) {
  ItemDropManager* manager = instanceFor<ItemDropManager>("ItemDropManager", "ReturnActiveItemToPool");
  if (!manager) return;
  // The second lookup cannot give null, since findActive found the drop in that same pool.
  if (ItemDropBase* drop = manager->findActive(a_ItemType, a_strID)) manager->findPool(a_ItemType)->returnToPool(drop);
}

ItemDropBase* ItemDropManager::GetActiveItem(ITEM_TYPE a_ItemType, std::string_view a_strID) {
  ItemDropManager* manager = instanceFor<ItemDropManager>("ItemDropManager", "GetActiveItem");
  return manager ? manager->findActive(a_ItemType, a_strID) : nullptr;
}

}  // namespace ns_Brindle
