#pragma once
#include <map>
#include <vector>

#include "core/AbsComponentHandler.hpp"
#include "engine/Ref.hpp"
#include "weapons/WeaponCategory.hpp"
#include "weapons/WeaponEnums.hpp"

namespace ns_Brindle {

class EventHash;
class WeaponBase;
class WeaponInfo;
struct WeaponInventoryStructure;

// The player's weapons: which weapon each category holds, the current category, and the
// weapon part of the sub-level save data. Static operations act on the registered instance.
class WeaponManager : public AbsComponentHandler {
public:
  static inline engine::Ref<WeaponManager> s_Instance;

  static WEAPON_CATEGORY_TYPE CurrentWeaponCategoryType() noexcept;
  static WEAPON_TYPE CurrentWeaponType() noexcept;
  static bool IsWeaponActive() noexcept;
  static void SetIsWeaponActive(bool a_bIsActive);
  static bool IsWeaponArmed() noexcept;
  static void SetIsWeaponArmed(bool a_bIsArmed) noexcept;

  static void SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE a_CategoryType, WEAPON_TYPE a_WeaponType);
  static bool SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE a_CategoryType);
  // Cycle MELEE -> SECONDARY -> PRIMARY -> MELEE (or back), skipping empty categories.
  static void SetNextCategory();
  static void SetPreviousCategory();
  // The weapon's configured category; MELEE if no weapon object has that type.
  static WEAPON_CATEGORY_TYPE GetCategory(WEAPON_TYPE a_WeaponType);
  // NONE if there is no such category.
  static WEAPON_TYPE GetWeaponInCategory(WEAPON_CATEGORY_TYPE a_CategoryType);
  static void SetBulletCountInWeapon(WEAPON_TYPE a_WeaponType, int a_iTotal, int a_iFirstMag);
  static WeaponBase* GetCurrentWeaponBase() noexcept;

  // Restore from / write into the sub-level save data.
  static void SetCurrentWeaponInventory(const WeaponInventoryStructure& a_WeaponInventory);
  static void RetrieveWeaponInfo(WeaponInfo& a_WeaponInfo);

  WeaponManager() = default;
  WeaponManager(const WeaponManager&) = default;

  int updatePriority() const noexcept override { return -80; }
  void initialize() override;
  void destroy() override;

  std::vector<engine::Ref<WeaponBase>> m_lstWeapons;

  std::map<WEAPON_TYPE, engine::Ref<WeaponBase>> m_dictWeapons;
  std::map<WEAPON_CATEGORY_TYPE, WeaponCategory> m_dictWeaponCategories;
  WEAPON_CATEGORY_TYPE m_CurrentWeaponCategoryType = WEAPON_CATEGORY_TYPE::MELEE;
  WEAPON_TYPE m_CurrentWeaponType = WEAPON_TYPE::NONE;
  bool m_bIsWeaponActive = false;
  bool m_bIsWeaponArmed = false;

private:
  WeaponCategory* findCategory(WEAPON_CATEGORY_TYPE a_CategoryType);
  WeaponBase* findWeapon(WEAPON_TYPE a_WeaponType) const;
  void onWeaponOrCategoryChanged(WEAPON_CATEGORY_TYPE a_OldCategory, WEAPON_TYPE a_OldWeapon,
                                 WEAPON_CATEGORY_TYPE a_NewCategory, WEAPON_TYPE a_NewWeapon);
  void setCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE a_CategoryType, WEAPON_TYPE a_WeaponType);
  bool setCategoryAsCurrent(WEAPON_CATEGORY_TYPE a_CategoryType);
  void setIsWeaponActive(bool a_bIsActive);
  void stepCategory(int a_iStep);
  void onPlayerStateChanged(const EventHash& a_Args);
};

}  // namespace ns_Brindle
