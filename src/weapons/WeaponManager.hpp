#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/AbsComponentHandler.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "inventory/ItemDropEnums.hpp"
#include "weapons/WeaponCategory.hpp"
#include "weapons/WeaponEnums.hpp"

namespace engine {
class Collider;
}

namespace ns_Brindle {

class BulletDrop;
class EventHash;
class WeaponBase;
class WeaponDropBase;
class WeaponInfo;
struct WeaponInventoryStructure;

// The player's weapons: which weapon each category holds, switching, pick-ups, the per-frame
// attack and reload gesture, the gunshot raycast and hit routing, and the weapon part of the
// sub-level save data. Static operations act on the registered instance.
class WeaponManager : public AbsComponentHandler {
public:
  static inline engine::Ref<WeaponManager> s_Instance;
  // The remote counts as pointing at the floor above this dot product with straight down.
  static constexpr float RELOAD_GESTURE_MIN_DOT = 0.85f;

  static WEAPON_CATEGORY_TYPE CurrentWeaponCategoryType() noexcept;
  static WEAPON_TYPE CurrentWeaponType() noexcept;
  static bool IsWeaponActive() noexcept;
  static void SetIsWeaponActive(bool a_bIsActive);
  static bool IsWeaponArmed() noexcept;
  static void SetIsWeaponArmed(bool a_bIsArmed) noexcept;
  static bool IsReloadInProgress() noexcept;
  // What a gunshot (and the chainsaw) can hit; 0 without a manager.
  static std::uint32_t GunHitInteractionLayer() noexcept;

  static void SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE a_CategoryType, WEAPON_TYPE a_WeaponType);
  static bool SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE a_CategoryType);
  // Cycle MELEE -> SECONDARY -> PRIMARY -> MELEE (or back), skipping empty categories.
  static void SetNextCategory();
  static void SetPreviousCategory();
  // The weapon's configured category; MELEE if no weapon object has that type.
  static WEAPON_CATEGORY_TYPE GetCategory(WEAPON_TYPE a_WeaponType);
  // NONE if there is no such category.
  static WEAPON_TYPE GetWeaponInCategory(WEAPON_CATEGORY_TYPE a_CategoryType);
  // A gun or melee drop; true when it was taken (the replaced weapon is put down in its place).
  static bool PickupWeapon(WeaponDropBase* a_WeaponDrop);
  // Ammunition for a held gun; true when it was taken.
  static bool PickupBullets(BulletDrop* a_BulletDrop);
  static void SetBulletCountInWeapon(WEAPON_TYPE a_WeaponType, int a_iTotal, int a_iFirstMag);
  // One gunshot: raycast, hit, ammunition and effects, ON_WEAPON_FIRED. Called by the firing
  // animation.
  static void FireProjectileWithCurrentGun();
  static WeaponBase* GetCurrentWeaponBase() noexcept;
  // Applies a hit of a gun or the chainsaw; nothing when there is no collider.
  static void OnWeaponHitItem(engine::Collider* a_Collider, WeaponBase* a_Weapon, engine::Vec3 a_v3HitPoint,
                              engine::Vec3 a_v3HitNormal, bool a_bIsNormalValid);

  // Restore from / write into the sub-level save data.
  static void SetCurrentWeaponInventory(const WeaponInventoryStructure& a_WeaponInventory);
  static void RetrieveWeaponInfo(WeaponInfo& a_WeaponInfo);

  // Setting a value above 0 from 0 starts a reload, 0 from above 0 ends it (ON_RELOAD_TOGGLED).
  float CurrentReloadWaitTime() const noexcept { return m_fCurrentReloadWaitTime; }
  void SetCurrentReloadWaitTime(float a_fTime);

  WeaponManager() = default;
  WeaponManager(const WeaponManager&) = default;

  int updatePriority() const noexcept override { return -80; }
  void initialize() override;
  void destroy() override;
  void onUpdate() override;

  // ---- scene configuration ----
  std::vector<engine::Ref<WeaponBase>> m_lstWeapons;
  engine::Ref<engine::SceneObject> m_WeaponHolder;
  engine::Vec3 m_v3HeadsetWeaponHolderOffset{};
  float m_fWeaponRaycastFireMaxDistance = 15.0f;
  std::uint32_t m_GunHitInteractionLayer = 0;
  std::string m_strGunWeaponHitAudID;
  std::string m_strMeleeWeaponHitAudID;

  // ---- state ----
  std::map<WEAPON_TYPE, engine::Ref<WeaponBase>> m_dictWeapons;
  std::map<WEAPON_CATEGORY_TYPE, WeaponCategory> m_dictWeaponCategories;
  WEAPON_CATEGORY_TYPE m_CurrentWeaponCategoryType = WEAPON_CATEGORY_TYPE::MELEE;
  WEAPON_TYPE m_CurrentWeaponType = WEAPON_TYPE::NONE;
  bool m_bIsWeaponActive = false;
  bool m_bIsWeaponArmed = false;
  float m_fCurrentReloadWaitTime = 0.0f;
  bool m_bIsReloadInProgress = false;
  engine::Ray m_WeaponFireRay;

private:
  WeaponCategory* findCategory(WEAPON_CATEGORY_TYPE a_CategoryType);
  WeaponBase* findWeapon(WEAPON_TYPE a_WeaponType) const;
  WeaponBase* findWeaponByItemType(ITEM_TYPE a_ItemType) const;
  void onWeaponOrCategoryChanged(WEAPON_CATEGORY_TYPE a_OldCategory, WEAPON_TYPE a_OldWeapon,
                                 WEAPON_CATEGORY_TYPE a_NewCategory, WEAPON_TYPE a_NewWeapon);
  void setCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE a_CategoryType, WEAPON_TYPE a_WeaponType);
  bool setCategoryAsCurrent(WEAPON_CATEGORY_TYPE a_CategoryType);
  void setIsWeaponActive(bool a_bIsActive);
  void stepCategory(int a_iStep);
  void rehangPointerRay();
  void placeWeaponHolder();
  void updateReloadGesture(WeaponBase& a_Weapon);
  void reloadCurrentWeapon(WeaponBase& a_Weapon);
  void fireProjectile();
  bool pickupWeapon(WeaponDropBase& a_Drop);
  bool pickupBullets(BulletDrop& a_Drop);
  void onPlayerStateChanged(const EventHash& a_Args);
  void onControllerChanged(const EventHash& a_Args);
  void onGamePausedToggled(const EventHash& a_Args);

  EventSubscriptions m_Subscriptions;
};

}  // namespace ns_Brindle
