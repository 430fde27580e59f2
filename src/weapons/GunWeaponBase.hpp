#pragma once
#include <string>

#include "engine/Ref.hpp"
#include "weapons/WeaponBase.hpp"

namespace engine {
class Animator;
class ParticleEffect;
}  // namespace engine

namespace ns_Brindle {

// A gun: the magazine model, the shooting animation that paces the shots, per-shot effects,
// recoil of the gun holder and the gun's sounds. The loaded magazine is part of the total;
// total - first is the reserve.
class GunWeaponBase : public WeaponBase {
public:
  GunWeaponBase() = default;
  GunWeaponBase(const GunWeaponBase&) = default;

  int BulletCountInFirstMag() const noexcept { return m_iBulletCountInFirstMag; }
  void SetBulletCountInFirstMag(int a_iCount) noexcept;  // clamps to 0..capacity
  int TotalBullets() const noexcept { return m_iTotalBullets; }
  void SetTotalBullets(int a_iCount) noexcept;  // clamps to 0..magazines x capacity
  // Total first, then the first magazine, each clamped; neither is checked against the other.
  void initBulletCount(int a_iTotal, int a_iFirst) noexcept;

  // Reserve magazines (a started one counts) plus the loaded one when it is not empty.
  int CurrentMagCount() const noexcept;
  int getMaxBullets() const noexcept;
  int getMaxBulletsNotInFirstMag() const noexcept;
  int getBulletsNotInFirstMag() const noexcept { return m_iTotalBullets - m_iBulletCountInFirstMag; }
  // Room outside the loaded magazine; the empty part of the loaded magazine is not room.
  int getBulletsThatCanBeAdded() const noexcept;
  bool canAddBullets() const noexcept { return getBulletsThatCanBeAdded() > 0; }
  // Adds what fits and announces ON_BULLETS_ADDED, also when nothing fitted.
  void addBullets(int a_iCount);

  // ---- the weapon operations ----
  int getWeaponDamagePerInstance() override { return m_iDamagePerBullet; }
  bool isReloadRequired() override { return m_iBulletCountInFirstMag <= 0 && m_iTotalBullets > 0; }
  bool canCurrentWeaponBeFired() override { return m_iBulletCountInFirstMag > 0; }
  bool isReloadPossible() override;
  float getReloadWaitTime() override { return m_fWeaponReloadTime; }
  void startShootingAnim() override;
  void stopShootingAnim() override;
  void shootBullet() override;
  void reload() override;
  void onWeaponSelected() override;
  void onGunReloadBegin() override;
  void onGunReloadInterrupted() override;
  void onGunUnableToFire() override;
  void onGamePauseToggled(bool a_bIsPaused) override;

  // Recoil recovery.
  void onUpdate() override;

  // ---- scene configuration ----
  engine::Ref<engine::ParticleEffect> m_ChamberBulletRelease;
  engine::Ref<engine::ParticleEffect> m_MuzzleFlash;
  int m_iMaxMagazinesAllowed = 10;
  int m_iMaxSingleMagazineBulletCapacity = 10;
  engine::Ref<engine::ParticleEffect> m_TracerParticleSystem;
  std::string m_strAudClipIDOnShoot;
  std::string m_strAudClipIDReloadStarted;
  std::string m_strAudClipIDOnGunCock;
  std::string m_strAudClipIDNoFire;
  engine::Ref<engine::SceneObject> m_WeaponHolder;
  bool m_bGunFireAudSrcIndex1 = true;
  int m_iBulletCountInFirstMag = 10;
  int m_iDamagePerBullet = 15;
  engine::Ref<engine::Animator> m_animatorHands;
  float m_fWeaponReloadTime = 0.0f;
  int m_iTotalBullets = 0;
  float m_fMaxAngleGunRecoilRotX = 13.0f;
  float m_fPerShotGunRecoilRotXAngle = 4.0f;
  float m_fRotResetVelocityAnglePerSec = 13.0f;

private:
  // The last turn of the holder back to rest: once it is at rest the same inputs give the same
  // rotation, so the turn is skipped until one of them changes (a holder has no collider).
  struct RecoilReturn {
    const engine::Transform* holder = nullptr;
    engine::Quat from, rest, result;
    float step = 0;
  };
  RecoilReturn m_RecoilReturn;
};

}  // namespace ns_Brindle
