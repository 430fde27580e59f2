#include "weapons/WeaponsTypes.hpp"

#include "engine/Registration.hpp"
#include "weapons/GunWeaponBase.hpp"
#include "weapons/WeaponBase.hpp"
#include "weapons/WeaponManager.hpp"

namespace ns_Brindle {

void registerWeaponsTypes(engine::TypeRegistry& registry) {
  using engine::registerType;
  registerType<WeaponBase>(registry, "ns_Brindle.WeaponBase")
      .base<AbsComponentHandler>()
      .field("m_WeaponCategoryType", &WeaponBase::m_WeaponCategoryType)
      .field("m_WeaponType", &WeaponBase::m_WeaponType);
  registerType<GunWeaponBase>(registry, "ns_Brindle.GunWeaponBase")
      .base<WeaponBase>()
      .field("m_iMaxMagazinesAllowed", &GunWeaponBase::m_iMaxMagazinesAllowed)
      .field("m_iMaxSingleMagazineBulletCapacity", &GunWeaponBase::m_iMaxSingleMagazineBulletCapacity)
      .field("m_iBulletCountInFirstMag", &GunWeaponBase::m_iBulletCountInFirstMag)
      .field("m_iTotalBullets", &GunWeaponBase::m_iTotalBullets);
  registerType<WeaponManager>(registry, "ns_Brindle.WeaponManager")
      .base<AbsComponentHandler>()
      .field("m_lstWeapons", &WeaponManager::m_lstWeapons)
      .staticMethod("SetCurrentWeaponInCategory", &WeaponManager::SetCurrentWeaponInCategory)
      .staticMethod("SetCategoryAsCurrent", &WeaponManager::SetCategoryAsCurrent)
      .staticMethod("SetNextCategory", &WeaponManager::SetNextCategory)
      .staticMethod("SetPreviousCategory", &WeaponManager::SetPreviousCategory)
      .staticMethod("SetBulletCountInWeapon", &WeaponManager::SetBulletCountInWeapon);
}

}  // namespace ns_Brindle
