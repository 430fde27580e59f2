/*
 * Describes the inventory classes to the engine's type registry: each gets a text name, most get a
 * base, and many get fields and methods that can be reached by name. The carried items and their
 * manager come first, then the world drops and the drop manager. A type whose base is registered
 * here comes after that base. Fields are bound as plain member pointers, so a value written
 * through them does not pass the class's setters.
 */
#include "inventory/InventoryTypes.hpp"

#include "engine/Physics.hpp"
#include "engine/Registration.hpp"
#include "environment/OutlineHighlighter.hpp"
#include "inventory/BulletDrop.hpp"
#include "inventory/CrackedHelmetDrop.hpp"
#include "inventory/GunWeaponDrop.hpp"
#include "inventory/HealthDrop.hpp"
#include "inventory/HelmetDrop.hpp"
#include "inventory/InventoryBloodBags.hpp"
#include "inventory/InventoryC4.hpp"
#include "inventory/InventoryDrop.hpp"
#include "inventory/InventoryHealth.hpp"
#include "inventory/InventoryHelmet.hpp"
#include "inventory/InventoryItem.hpp"
#include "inventory/InventoryManager.hpp"
#include "inventory/InventoryPowerNode.hpp"
#include "inventory/ItemDropBase.hpp"
#include "inventory/ItemDropBloodBags.hpp"
#include "inventory/ItemDropC4.hpp"
#include "inventory/ItemDropManager.hpp"
#include "inventory/ItemDropPowerNode.hpp"
#include "inventory/MeleeWeaponDrop.hpp"
#include "inventory/WeaponDropBase.hpp"
#include "ui/UI_BulletsArmMonitor.hpp"
#include "ui/UI_HealthArmMonitor.hpp"
#include "ui/UI_PlayerHelmet.hpp"

namespace ns_Brindle {

// The names are plain strings that the compiler does not compare with the members. Renaming a
// member forces a change to its pointer but not to its text, and anything that looks the type or
// field up by name depends on that text.
void registerInventoryTypes(engine::TypeRegistry& registry) {
  using engine::registerType;
  // A count written through this field skips the carry rule and the change hook of
  // SetItemsInInventory. The id decides which map slot the manager gives the item.
  registerType<InventoryItem>(registry, "ns_Brindle.InventoryItem")
      .base<AbsComponentHandler>()
      .field("m_ItemCarryType", &InventoryItem::m_ItemCarryType)
      .field("m_iItemsInInventory", &InventoryItem::m_iItemsInInventory)
      .field("m_InventoryID", &InventoryItem::m_InventoryID);
  // The display references, start strength and sound ids are open to configuration. An empty sound
  // id plays nothing, and the event subscriptions are left out because initialize makes them at
  // run time.
  registerType<InventoryHelmet>(registry, "ns_Brindle.InventoryHelmet")
      .base<InventoryItem>()
      .field("m_UIPlayerHelmet", &InventoryHelmet::m_UIPlayerHelmet)
      .field("m_UIHealthArmMonitor", &InventoryHelmet::m_UIHealthArmMonitor)
      .field("m_UIBulletsArmMonitor", &InventoryHelmet::m_UIBulletsArmMonitor)
      .field("m_iCurrentStrength", &InventoryHelmet::m_iCurrentStrength)
      .field("m_strHelmetCrackedAudID", &InventoryHelmet::m_strHelmetCrackedAudID)
      .field("m_strAudClipOnLowHelmetStrength", &InventoryHelmet::m_strAudClipOnLowHelmetStrength);
  // The three amounts that getHealthValueWithPickupType chooses from; the class defaults of 15, 35
  // and 60 hold unless they are set.
  registerType<InventoryHealth>(registry, "ns_Brindle.InventoryHealth")
      .base<InventoryItem>()
      .field("m_iSmallHealthValue", &InventoryHealth::m_iSmallHealthValue)
      .field("m_iMediumHealthValue", &InventoryHealth::m_iMediumHealthValue)
      .field("m_iLargeHealthValue", &InventoryHealth::m_iLargeHealthValue);
  // Adds no fields of its own: the carry type, count and id come from InventoryItem.
  registerType<InventoryPowerNode>(registry, "ns_Brindle.InventoryPowerNode").base<InventoryItem>();
  registerType<InventoryC4>(registry, "ns_Brindle.InventoryC4").base<InventoryItem>();
  registerType<InventoryBloodBags>(registry, "ns_Brindle.InventoryBloodBags").base<InventoryItem>();
  // Only the configured list is a field; m_dictInventory is left out because initialize rebuilds
  // it from that list. Of the static operations, just IsInventoryItemUsed can be called by name.
  registerType<InventoryManager>(registry, "ns_Brindle.InventoryManager")
      .base<AbsComponentHandler>()
      .field("m_lstPreDefinedInventoryItems", &InventoryManager::m_lstPreDefinedInventoryItems)
      .staticMethod("IsInventoryItemUsed", &InventoryManager::IsInventoryItemUsed);

  // Root of the drop types below, so the title, model, pool size, outline and collider fields are
  // declared once here and not repeated for each drop.
  registerType<ItemDropBase>(registry, "ns_Brindle.ItemDropBase")
      .field("m_goItemTitle", &ItemDropBase::m_goItemTitle)
      .field("m_goItemModel", &ItemDropBase::m_goItemModel)
      .field("m_iStartPoolCreatedSize", &ItemDropBase::m_iStartPoolCreatedSize)
      .field("m_ItemType", &ItemDropBase::m_ItemType)
      .field("m_OutlineGroupHighlighterBase", &ItemDropBase::m_OutlineGroupHighlighterBase)
      .field("m_colorOutlineNormal", &ItemDropBase::m_colorOutlineNormal)
      .field("m_colorOutlineHighlighted", &ItemDropBase::m_colorOutlineHighlighted)
      .field("m_fDefaultMinViewableDistance", &ItemDropBase::m_fDefaultMinViewableDistance)
      .field("m_fCurrentViewableDistance", &ItemDropBase::m_fCurrentViewableDistance)
      .field("m_strObjectiveTriggerOnPickup", &ItemDropBase::m_strObjectiveTriggerOnPickup)
      .field("m_Collider", &ItemDropBase::m_Collider)
      .method("toggleInteractive", &ItemDropBase::toggleInteractive)
      .method("SetMinViewableDistance", &ItemDropBase::SetMinViewableDistance);
  registerType<WeaponDropBase>(registry, "ns_Brindle.WeaponDropBase").base<ItemDropBase>();
  // The bullet count is open both as a raw field and through SetBulletCount; BulletDrop below has
  // the same pair but derives straight from ItemDropBase.
  registerType<GunWeaponDrop>(registry, "ns_Brindle.GunWeaponDrop")
      .base<WeaponDropBase>()
      .field("m_iBulletCount", &GunWeaponDrop::m_iBulletCount)
      .method("SetBulletCount", &GunWeaponDrop::SetBulletCount);
  registerType<MeleeWeaponDrop>(registry, "ns_Brindle.MeleeWeaponDrop").base<WeaponDropBase>();
  registerType<BulletDrop>(registry, "ns_Brindle.BulletDrop")
      .base<ItemDropBase>()
      .field("m_iBulletCount", &BulletDrop::m_iBulletCount)
      .method("SetBulletCount", &BulletDrop::SetBulletCount);
  // The constructors of this class are protected, so it serves only as a base. Its id steers the
  // manager's pickup and starts as INVENTORY_HEALTH, so a drop of another kind needs its own
  // value.
  registerType<InventoryDrop>(registry, "ns_Brindle.InventoryDrop")
      .base<ItemDropBase>()
      .field("m_InventoryID", &InventoryDrop::m_InventoryID);
  // The percentage is what a pickup turns into helmet strength, and SetStrengthPercentage is the
  // call the manager makes on a worn helmet that is put down.
  registerType<HelmetDrop>(registry, "ns_Brindle.HelmetDrop")
      .base<InventoryDrop>()
      .field("m_iStrengthPercentage", &HelmetDrop::m_iStrengthPercentage)
      .field("m_StrengthIndicator", &HelmetDrop::m_StrengthIndicator)
      .field("m_sprWeakStrength", &HelmetDrop::m_sprWeakStrength)
      .field("m_sprModerateStrength", &HelmetDrop::m_sprModerateStrength)
      .field("m_sprStrongStrength", &HelmetDrop::m_sprStrongStrength)
      .method("SetStrengthPercentage", &HelmetDrop::SetStrengthPercentage);
  // Based on InventoryDrop and not on HelmetDrop, so it has no strength percentage to set.
  registerType<CrackedHelmetDrop>(registry, "ns_Brindle.CrackedHelmetDrop").base<InventoryDrop>();
  registerType<HealthDrop>(registry, "ns_Brindle.HealthDrop").base<InventoryDrop>();
  registerType<ItemDropPowerNode>(registry, "ns_Brindle.ItemDropPowerNode").base<InventoryDrop>();
  registerType<ItemDropC4>(registry, "ns_Brindle.ItemDropC4").base<InventoryDrop>();
  registerType<ItemDropBloodBags>(registry, "ns_Brindle.ItemDropBloodBags").base<InventoryDrop>();
  // Holds the list of drop objects; ReturnAllToPool is static and so needs no object to be called
  // on.
  registerType<ItemDropManager>(registry, "ns_Brindle.ItemDropManager")
      .base<AbsComponentHandler>()
      .field("m_lstItemDropObjects", &ItemDropManager::m_lstItemDropObjects)
      .staticMethod("ReturnAllToPool", &ItemDropManager::ReturnAllToPool);
}

}  // namespace ns_Brindle
