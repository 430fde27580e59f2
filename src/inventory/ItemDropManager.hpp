#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AbsComponentHandler.hpp"
#include "core/HandlerSupport.hpp"
#include "core/IReuseManager.hpp"
#include "engine/Ref.hpp"
#include "engine/TemplateRef.hpp"
#include "inventory/ItemDropEnums.hpp"
#include "inventory/ItemDropPool.hpp"

namespace ns_Brindle {

class EventHash;
class ItemDropBase;

// The pools of item drops lying in the world, one per item type, and the pick-up: a drop the
// player interacts with goes to the weapon or inventory manager, and when they take it the
// manager announces it, returns the drop, fires its objective trigger and plays the sound.
class ItemDropManager : public AbsComponentHandler, public IReuseManager {
public:
  static inline engine::Ref<ItemDropManager> s_Instance;

  // A drop from the type's pool, activated, with the next id ("1", "2", ...); null (logged)
  // when the type has no template.
  static ItemDropBase* GetItemDrop(ITEM_TYPE a_ItemType);
  // The same with the caller's id.
  static ItemDropBase* GetItemDrop(ITEM_TYPE a_ItemType, std::string_view a_strID);
  static void ReturnItemToPool(ItemDropBase* a_ItemDrop);
  // Every active drop of every pool back to its pool.
  static void ReturnAllToPool();
  // The first active drop of the type whose id matches (case ignored) back to its pool.
  static void ReturnActiveItemToPool(ITEM_TYPE a_ItemType, std::string_view a_strID);
  // The first active drop of the type whose id matches (case ignored), or null.
  static ItemDropBase* GetActiveItem(ITEM_TYPE a_ItemType, std::string_view a_strID);

  ItemDropManager() = default;
  // A copy takes the configuration, not the pools.
  ItemDropManager(const ItemDropManager& other);
  ~ItemDropManager() override;

  void initialize() override;
  void destroy() override;
  void returnAllToPool() override;
  // The pool of a type, or null. The first call builds the pools when initialize left them to
  // first use.
  ItemDropPool* findPool(ITEM_TYPE a_ItemType);

  // ---- scene configuration ----
  // Templates named by data are read when a pool is first needed, not before the first frame.
  std::vector<engine::TemplateRef<ItemDropBase>> m_lstItemDropObjects;

  // ---- state ----
  // In template order, so returning everything walks the pools in a fixed order.
  std::vector<std::pair<ITEM_TYPE, std::unique_ptr<ItemDropPool>>> m_dictItemDropPool;
  int m_iItemUniqueID = 0;

private:
  ItemDropBase* getItemDrop(ITEM_TYPE a_ItemType, std::string_view a_strID);
  ItemDropBase* findActive(ITEM_TYPE a_ItemType, std::string_view a_strID);
  // One pool per item type in template order, each with its start clones.
  void buildPools();
  void returnAllDrops();
  void onItemPickupAttempted(const EventHash& a_Args);
  void onGameplayEnded(const EventHash& a_Args);

  EventSubscriptions m_Subscriptions;
  std::vector<std::string> m_lstTriggerScratch;
  std::size_t m_uPickupDepth = 0;
  bool m_bPoolsBuilt = false;
};

}  // namespace ns_Brindle
