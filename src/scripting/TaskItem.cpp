/*
 * Places item drops, returns them to their pools or switches their interaction, as the "Code"
 * attribute directs. onInitialize reads most attributes, act checks the code and the item type,
 * and activate fetches a drop, places it and then sets it up by category. Problems with the data
 * are reported, and the task completes regardless.
 */
#include "scripting/TaskItem.hpp"

#include <string>

#include "core/GameObjectManager.hpp"
#include "inventory/BulletDrop.hpp"
#include "inventory/GunWeaponDrop.hpp"
#include "inventory/HelmetDrop.hpp"
#include "inventory/InventoryDrop.hpp"
#include "inventory/ItemDropBase.hpp"
#include "inventory/ItemDropManager.hpp"

namespace ns_Brindle {

namespace {
constexpr std::string_view kWhere = "TaskItem::onExecute";
}

void TaskItem::onInitialize() {
  m_strCode = getString(KEY_CODE);
  m_ItemType = getEnum<ITEM_TYPE>(KEY_ITEM_TYPE);
  m_strItemID = getString(KEY_ITEM_ID);
  m_v3Position = getVec3(KEY_POSITION, {}, "TaskItem::onInitialize");
  m_v3Rotation = getVec3(KEY_ROTATION, {}, "TaskItem::onInitialize");
  m_strParentID = getString(KEY_PARENT_ID);
  // An empty id means no parent is wanted. An id that finds nothing also gives null, so place
  // looks at the id text first to tell the two apart.
  m_goParent = m_strParentID.empty() ? nullptr : GameObjectManager::GetGameObjectById(m_strParentID);
  m_bIsInteractive = getBool(KEY_IS_INTERACTIVE, true);
  m_fMinViewDistance = getFloat(KEY_MIN_VIEW_DISTANCE);
  m_strObjectiveTrigger = getString(KEY_OBJECTIVE_TRIGGER);
}

void TaskItem::onExecute() {
  act();
  onComplete();
}

void TaskItem::act() {
  if (m_strCode == CODE_RETURN_ALL) {
    ItemDropManager::ReturnAllToPool();
    return;
  }
  const bool activating = m_strCode == CODE_ACTIVATE;
  const bool deactivating = m_strCode == CODE_DEACTIVATE;
  const bool interaction = m_strCode == CODE_INTERACTION;
  if (!activating && !deactivating && !interaction) {
    reportDataError(kWhere, "\"Code\" '" + std::string(m_strCode) + "' is not a code of TaskItem");
    return;
  }
  // Checked after "ReturnAll", which works without a type; the three remaining codes all need one.
  if (!m_ItemType) {
    std::string_view text = getString(KEY_ITEM_TYPE);
    reportDataError(kWhere, text.empty() ? std::string("\"").append(m_strCode).append("\" needs an \"ItemType\"")
                                         : "\"ItemType\" '" + std::string(text) + "' is not an ITEM_TYPE name");
    return;
  }
  if (activating) {
    activate(*m_ItemType);
  } else if (deactivating) {
    ItemDropManager::ReturnActiveItemToPool(*m_ItemType, m_strItemID);
  } else if (ItemDropBase* drop = ItemDropManager::GetActiveItem(*m_ItemType, m_strItemID)) {
    // Runs only if such an item is active now; otherwise the task does nothing and reports
    // nothing.
    drop->toggleInteractive(m_bIsInteractive);
  }
}

void TaskItem::activate(ITEM_TYPE a_ItemType) {
  // Checked here so the line names the task; the manager's own line would not.
  if (ItemDropManager* manager = ItemDropManager::s_Instance.get(); manager && !manager->findPool(a_ItemType)) {
    reportDataError(kWhere, "item type '" + std::string(engine::enumName(a_ItemType)) + "' has no drop pool");
    return;
  }
  ItemDropBase* drop = ItemDropManager::GetItemDrop(a_ItemType, m_strItemID);
  if (!drop) return;
  // A parent that cannot be found does not stop the setup: the trigger, view distance and
  // interaction are still applied.
  place(*drop);
  drop->SetObjectiveTriggerOnPickup(m_strObjectiveTrigger);
  drop->SetMinViewableDistance(m_fMinViewDistance);
  const ITEM_CATEGORY category = drop->getItemCategoryType();
  const int bullets = getInt(KEY_BULLET_COUNT);
  drop->toggleInteractive(m_bIsInteractive);
  // The category selects which extra attribute applies, and each cast is tested, so a drop whose
  // class does not fit its category is left without that setting.
  switch (category) {
    case ITEM_CATEGORY::GUN:
      if (auto* gun = dynamic_cast<GunWeaponDrop*>(drop)) gun->SetBulletCount(bullets);
      break;
    case ITEM_CATEGORY::BULLET:
      if (auto* ammo = dynamic_cast<BulletDrop*>(drop)) ammo->SetBulletCount(bullets);
      break;
    case ITEM_CATEGORY::INVENTORY: {
      // A cracked helmet is an inventory drop too, but has no strength.
      auto* item = dynamic_cast<InventoryDrop*>(drop);
      // Both the item type and the inventory id must say helmet before the strength is read and
      // set.
      if (item && drop->getItemType() == ITEM_TYPE::ITEM_HELMET && item->InventoryID() == INVENTORY_ITEM_ID::INVENTORY_HELMET)
        if (auto* helmet = dynamic_cast<HelmetDrop*>(drop)) helmet->SetStrengthPercentage(getInt(KEY_STRENGTH_PERCENTAGE));
      break;
    }
    default:
      break;
  }
}

void TaskItem::place(ItemDropBase& a_Drop) {
  engine::Transform& t = a_Drop.object().transform();
  if (m_strParentID.empty()) {
    // Without a parent, "Position" and "Rotation" are handed over together, with the angles in
    // degrees turned into a rotation first.
    t.setPositionAndRotation(m_v3Position, engine::fromEulerDegrees(m_v3Rotation));
    return;
  }
  engine::SceneObject* parent = m_goParent.get();
  if (!parent) {
    // The drop keeps the placement its pool gave it.
    reportDataError(kWhere, "\"ParentID\" '" + std::string(m_strParentID) + "' names no registered object");
    return;
  }
  // The parent comes first because the local position and angles are relative to it. Under a
  // parent at (10, 0, 0) with no rotation or scaling, a "Position" of (1, 0, 0) puts the drop at
  // (11, 0, 0).
  t.setParent(&parent->transform(), true);
  t.setLocalPosition(m_v3Position);
  t.setLocalEulerAngles(m_v3Rotation);
}

}  // namespace ns_Brindle
