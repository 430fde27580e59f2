/*
 * Supplies do-nothing defaults for the calls WeaponManager makes, so a derived weapon overrides
 * just what it needs. The public fields are set up from outside and tell the manager how to file
 * the weapon, which pick-ups belong to it and where the pointer ray hangs. They must be filled
 * before the manager's setup reads them.
 */
#pragma once
#include <string_view>

#include "core/AbsComponentHandler.hpp"
#include "engine/Ref.hpp"
#include "inventory/ItemDropEnums.hpp"
#include "weapons/WeaponEnums.hpp"

namespace ns_Brindle {

// Common base of the weapon objects of the player's rig: identity, the anchor points other
// parts hang things on, and the operations the weapon manager drives every weapon through.
class WeaponBase : public AbsComponentHandler {
public:
  // Animator parameter names.
  static constexpr std::string_view ANIM_STATE_SHOOT = "shoot";
  static constexpr std::string_view ANIM_STATE_OPEN_MENU = "Menu_1";
  static constexpr std::string_view ANIM_STATE_CLOSE_MENU = "Menu_2";
  static constexpr std::string_view ANIM_STATE_IDLE_HANDS = "idle";

  void initialize() override {}
  void destroy() override {}

  virtual void reload() {}
  virtual void startShootingAnim() {}
  virtual void shootBullet() {}
  virtual void stopShootingAnim() {}
  virtual void onWeaponSelected() {}
  // With these defaults a weapon can be fired but has nothing to reload: the manager starts its
  // shooting animation on the trigger and its reload gesture has no effect.
  virtual bool isReloadRequired() { return false; }
  virtual void onGamePauseToggled(bool /*a_bIsPaused*/) {}
  virtual bool isReloadPossible() { return false; }
  virtual float getReloadWaitTime() { return 0.0f; }
  virtual bool canCurrentWeaponBeFired() { return true; }
  virtual void onGunReloadInterrupted() {}
  virtual void onGunReloadBegin() {}
  virtual void onGunUnableToFire() {}
  virtual int getWeaponDamagePerInstance() { return 0; }

  ITEM_TYPE WeaponItemType() const noexcept { return m_WeaponItemType; }
  ITEM_TYPE BulletItemType() const noexcept { return m_BulletItemType; }
  // May be null; the manager then hangs the ray from its weapon holder instead.
  engine::SceneObject* GunRayTransformParent() const noexcept { return m_GunRayTransformParent.get(); }
  engine::SceneObject* ArmMonitorParent_BulletCount() const noexcept { return m_ArmMonitorParent_BulletCount.get(); }
  engine::SceneObject* ArmMonitorParent_Health() const noexcept { return m_ArmMonitorParent_Health.get(); }

  // ---- scene configuration ----
  WEAPON_CATEGORY_TYPE m_WeaponCategoryType = WEAPON_CATEGORY_TYPE::MELEE;
  // Key of the manager's weapon map, so it must be unique: a second weapon of the same type is
  // logged and skipped.
  WEAPON_TYPE m_WeaponType = WEAPON_TYPE::NONE;
  // Matched against a drop's item type to find the weapon being picked up.
  ITEM_TYPE m_WeaponItemType = ITEM_TYPE::ITEM_NONE;
  ITEM_TYPE m_BulletItemType = ITEM_TYPE::ITEM_NONE;
  engine::Ref<engine::SceneObject> m_GunRayTransformParent;
  engine::Ref<engine::SceneObject> m_ArmMonitorParent_BulletCount;
  engine::Ref<engine::SceneObject> m_ArmMonitorParent_Health;

protected:
  WeaponBase() = default;
  WeaponBase(const WeaponBase&) = default;
};

}  // namespace ns_Brindle
