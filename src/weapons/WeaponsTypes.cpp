/*
 * Binds members of the weapon classes to string names in an engine type registry, so that a field
 * or method can be reached by its name. A single function does this in one pass: for each class it
 * opens an entry, names the base where there is one, and chains on the members. WeaponBase comes
 * first, then the gun and melee branches built on it, then the chainsaw built on melee, and the
 * manager last. No weapon is created here; the registry passed in is the only thing changed.
 */
#include "weapons/WeaponsTypes.hpp"

#include "audio/UnpooledAudioSource.hpp"
#include "engine/Animation.hpp"
#include "engine/Particles.hpp"
#include "engine/PhysicsTypes.hpp"
#include "engine/Registration.hpp"
#include "weapons/ChainsawWeaponBase.hpp"
#include "weapons/GunShootEvent.hpp"
#include "weapons/GunWeaponBase.hpp"
#include "weapons/MeleeWeaponBase.hpp"
#include "weapons/WeaponBase.hpp"
#include "weapons/WeaponManager.hpp"

namespace ns_Brindle {

// Each entry pairs a string with a member pointer, and the compiler checks only the pointer.
// Renaming a member breaks the build here, but a changed string still compiles and no longer
// matches data that spells the old name, so strings and data have to change together.
void registerWeaponsTypes(engine::TypeRegistry& registry) {
  using engine::registerType;
  // The gun and melee classes name this class as their base, directly or through MeleeWeaponBase,
  // and do not list these fields again.
  registerType<WeaponBase>(registry, "ns_Brindle.WeaponBase")
      .base<AbsComponentHandler>()
      .field("m_WeaponCategoryType", &WeaponBase::m_WeaponCategoryType)
      .field("m_WeaponType", &WeaponBase::m_WeaponType)
      .field("m_WeaponItemType", &WeaponBase::m_WeaponItemType)
      .field("m_BulletItemType", &WeaponBase::m_BulletItemType)
      .field("m_GunRayTransformParent", &WeaponBase::m_GunRayTransformParent)
      .field("m_ArmMonitorParent_BulletCount", &WeaponBase::m_ArmMonitorParent_BulletCount)
      .field("m_ArmMonitorParent_Health", &WeaponBase::m_ArmMonitorParent_Health);
  // WeaponManager also registers an m_WeaponHolder. The two are separate members, kept apart by
  // the class they are registered under.
  registerType<GunWeaponBase>(registry, "ns_Brindle.GunWeaponBase")
      .base<WeaponBase>()
      .field("m_ChamberBulletRelease", &GunWeaponBase::m_ChamberBulletRelease)
      .field("m_MuzzleFlash", &GunWeaponBase::m_MuzzleFlash)
      .field("m_iMaxMagazinesAllowed", &GunWeaponBase::m_iMaxMagazinesAllowed)
      .field("m_iMaxSingleMagazineBulletCapacity", &GunWeaponBase::m_iMaxSingleMagazineBulletCapacity)
      .field("m_TracerParticleSystem", &GunWeaponBase::m_TracerParticleSystem)
      .field("m_strAudClipIDOnShoot", &GunWeaponBase::m_strAudClipIDOnShoot)
      .field("m_strAudClipIDReloadStarted", &GunWeaponBase::m_strAudClipIDReloadStarted)
      .field("m_strAudClipIDOnGunCock", &GunWeaponBase::m_strAudClipIDOnGunCock)
      .field("m_strAudClipIDNoFire", &GunWeaponBase::m_strAudClipIDNoFire)
      .field("m_WeaponHolder", &GunWeaponBase::m_WeaponHolder)
      .field("m_iBulletCountInFirstMag", &GunWeaponBase::m_iBulletCountInFirstMag)
      .field("m_iDamagePerBullet", &GunWeaponBase::m_iDamagePerBullet)
      .field("m_animatorHands", &GunWeaponBase::m_animatorHands)
      .field("m_fWeaponReloadTime", &GunWeaponBase::m_fWeaponReloadTime)
      .field("m_iTotalBullets", &GunWeaponBase::m_iTotalBullets)
      .field("m_fMaxAngleGunRecoilRotX", &GunWeaponBase::m_fMaxAngleGunRecoilRotX)
      .field("m_fPerShotGunRecoilRotXAngle", &GunWeaponBase::m_fPerShotGunRecoilRotXAngle)
      .field("m_fRotResetVelocityAnglePerSec", &GunWeaponBase::m_fRotResetVelocityAnglePerSec);
  // The entry adds no field but is still a link in the chain: ChainsawWeaponBase names it as base
  // and gets to WeaponBase through it.
  registerType<MeleeWeaponBase>(registry, "ns_Brindle.MeleeWeaponBase").base<WeaponBase>();
  // The current damage interval is bound as well as its minimum and maximum, so all three can be
  // reached by name.
  registerType<ChainsawWeaponBase>(registry, "ns_Brindle.ChainsawWeaponBase")
      .base<MeleeWeaponBase>()
      .field("m_iDamagePerInterval", &ChainsawWeaponBase::m_iDamagePerInterval)
      .field("m_fTimeBetweenDamageMin", &ChainsawWeaponBase::m_fTimeBetweenDamageMin)
      .field("m_fTimeBetweenDamageMax", &ChainsawWeaponBase::m_fTimeBetweenDamageMax)
      .field("m_fTimeBetweenDamageCurrent", &ChainsawWeaponBase::m_fTimeBetweenDamageCurrent)
      .field("m_transformBlade", &ChainsawWeaponBase::m_transformBlade)
      .field("m_Animator", &ChainsawWeaponBase::m_Animator)
      .field("m_strSawNonRotateIdleAudID", &ChainsawWeaponBase::m_strSawNonRotateIdleAudID)
      .field("m_strSawRotateIdleAudID", &ChainsawWeaponBase::m_strSawRotateIdleAudID)
      .field("m_strSawStartAudID", &ChainsawWeaponBase::m_strSawStartAudID)
      .field("m_strSawStopAudID", &ChainsawWeaponBase::m_strSawStopAudID)
      .field("m_strSawCutLoopAudID", &ChainsawWeaponBase::m_strSawCutLoopAudID)
      .field("m_UnpooledAudSrc", &ChainsawWeaponBase::m_UnpooledAudSrc)
      .field("m_fTimeInStartState", &ChainsawWeaponBase::m_fTimeInStartState)
      .field("m_fTimeInStopState", &ChainsawWeaponBase::m_fTimeInStopState);
  registerType<GunShootEvent>(registry, "ns_Brindle.GunShootEvent").method("shootGun", &GunShootEvent::shootGun);
  // The builder is kept in a variable because the layer mask at the end needs its info(), which a
  // single chained expression would not leave at hand.
  auto manager = registerType<WeaponManager>(registry, "ns_Brindle.WeaponManager");
  // The fields bound here are scene configuration. Running state such as m_CurrentWeaponType or
  // m_fCurrentReloadWaitTime is left out; the latter has a setter that also raises
  // ON_RELOAD_TOGGLED, which a direct write would skip.
  manager.base<AbsComponentHandler>()
      .field("m_lstWeapons", &WeaponManager::m_lstWeapons)
      .field("m_WeaponHolder", &WeaponManager::m_WeaponHolder)
      .field("m_v3HeadsetWeaponHolderOffset", &WeaponManager::m_v3HeadsetWeaponHolderOffset)
      .field("m_fWeaponRaycastFireMaxDistance", &WeaponManager::m_fWeaponRaycastFireMaxDistance)
      .field("m_strGunWeaponHitAudID", &WeaponManager::m_strGunWeaponHitAudID)
      .field("m_strMeleeWeaponHitAudID", &WeaponManager::m_strMeleeWeaponHitAudID)
      .staticMethod("SetCurrentWeaponInCategory", &WeaponManager::SetCurrentWeaponInCategory)
      .staticMethod("SetCategoryAsCurrent", &WeaponManager::SetCategoryAsCurrent)
      .staticMethod("SetNextCategory", &WeaponManager::SetNextCategory)
      .staticMethod("SetPreviousCategory", &WeaponManager::SetPreviousCategory)
      .staticMethod("SetBulletCountInWeapon", &WeaponManager::SetBulletCountInWeapon)
      .staticMethod("FireProjectileWithCurrentGun", &WeaponManager::FireProjectileWithCurrentGun);
  // The member is a plain std::uint32_t, so its type cannot tell a layer mask from a number. The
  // separate call records that difference.
  engine::addLayerMaskField(manager.info(), "m_GunHitInteractionLayer", &WeaponManager::m_GunHitInteractionLayer);
}

}  // namespace ns_Brindle
