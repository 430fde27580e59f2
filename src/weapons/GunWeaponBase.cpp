/*
 * Keeps a gun's ammunition counts and plays the effects of using it. Shots lower both the total
 * and the loaded magazine, while a reload only raises the loaded count, since those bullets are
 * already in the total. Each shot also kicks the holder towards a recoil limit, and onUpdate turns
 * it back a little every frame. Shooting, cocking, reloading and dry-fire sounds share one audio
 * source, with a second one used for alternate shots.
 */
#include "weapons/GunWeaponBase.hpp"

#include <algorithm>

#include "audio/SoundConst.hpp"
#include "audio/SoundManager.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/Animation.hpp"
#include "engine/Particles.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

namespace {

// One-shot sound effect at full volume; an unconfigured (empty) clip plays nothing.
void playOnce(std::string_view a_strAudSrc, const std::string& a_strClip) {
  if (a_strClip.empty()) return;
  SoundManager::PlayAudio(a_strAudSrc, a_strClip, false, 1.0f, AUDIO_SRC_TYPES::AUD_SRC_SFX);
}

// Widened before multiplying: 100000 magazines of 100000 bullets would overflow an int. A negative
// product counts as no room.
long long maxBullets(int a_iMagazines, int a_iCapacity) {
  return std::max(0LL, static_cast<long long>(a_iMagazines) * a_iCapacity);
}

int clampToInt(long long a_lValue) {
  return static_cast<int>(std::clamp<long long>(a_lValue, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void GunWeaponBase::SetBulletCountInFirstMag(int a_iCount) noexcept {
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  m_iBulletCountInFirstMag = std::clamp(a_iCount, 0, std::max(0, m_iMaxSingleMagazineBulletCapacity));
}

void GunWeaponBase::SetTotalBullets(int a_iCount) noexcept {
  const long long limit = maxBullets(m_iMaxMagazinesAllowed, m_iMaxSingleMagazineBulletCapacity);
  // The limit may exceed an int, but the result is never above a positive a_iCount, so the cast
  // back loses nothing.
  m_iTotalBullets = static_cast<int>(std::clamp(static_cast<long long>(a_iCount), 0LL, limit));
}

void GunWeaponBase::initBulletCount(int a_iTotal, int a_iFirst) noexcept {
  SetTotalBullets(a_iTotal);
  SetBulletCountInFirstMag(a_iFirst);
}

int GunWeaponBase::CurrentMagCount() const noexcept {
  int count = 0;
  // A capacity of 0 has no reserve magazines to count (and must not divide).
  if (m_iMaxSingleMagazineBulletCapacity > 0) {
    // The two counts are clamped separately, so the loaded one can exceed the total; the reserve
    // then counts as 0.
    const int reserve = std::max(0, getBulletsNotInFirstMag());
    // Rounds up: total 25 with 3 loaded and a capacity of 10 leaves 22 in reserve, which is 3
    // magazines, and the loaded one makes 4.
    count = reserve / m_iMaxSingleMagazineBulletCapacity + (reserve % m_iMaxSingleMagazineBulletCapacity != 0 ? 1 : 0);
  }
  if (m_iBulletCountInFirstMag > 0) ++count;
  return count;
}

int GunWeaponBase::getMaxBullets() const noexcept {
  return clampToInt(maxBullets(m_iMaxMagazinesAllowed, m_iMaxSingleMagazineBulletCapacity));
}

int GunWeaponBase::getMaxBulletsNotInFirstMag() const noexcept {
  return clampToInt(maxBullets(m_iMaxMagazinesAllowed, m_iMaxSingleMagazineBulletCapacity) -
                    m_iMaxSingleMagazineBulletCapacity);
}

int GunWeaponBase::getBulletsThatCanBeAdded() const noexcept {
  // With a maximum of 100, capacity 10, 4 loaded and a total of 30, the reserve is 26 of at most
  // 90, so 64 fit. The result can be negative: a total of 100 with 4 loaded gives -6.
  return clampToInt(maxBullets(m_iMaxMagazinesAllowed, m_iMaxSingleMagazineBulletCapacity) -
                    m_iMaxSingleMagazineBulletCapacity + m_iBulletCountInFirstMag - m_iTotalBullets);
}

void GunWeaponBase::addBullets(int a_iCount) {
  const int added = std::min(a_iCount, getBulletsThatCanBeAdded());
  // Skips a negative request as well as negative room, so adding can never take bullets away.
  if (added > 0) SetTotalBullets(clampToInt(static_cast<long long>(m_iTotalBullets) + added));
  EventHash& args = EventManager::GetEventHashtable();
  args.AddObject(GameEventTypeConst::ID_GUN_WEAPON, this);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_BULLETS_ADDED, args);
}

bool GunWeaponBase::isReloadPossible() {
  return m_iBulletCountInFirstMag < m_iMaxSingleMagazineBulletCapacity && getBulletsNotInFirstMag() > 0;
}

void GunWeaponBase::startShootingAnim() {
  if (isReloadRequired()) return;
  if (engine::Animator* animator = m_animatorHands.get()) animator->setBool(ANIM_STATE_SHOOT, true);
}

void GunWeaponBase::stopShootingAnim() {
  if (engine::Animator* animator = m_animatorHands.get()) animator->setBool(ANIM_STATE_SHOOT, false);
}

void GunWeaponBase::shootBullet() {
  // Both counts drop because the loaded bullets are part of the total: 30 with 10 loaded becomes
  // 29 with 9, and the reserve stays at 20. The setters stop each at 0.
  SetTotalBullets(m_iTotalBullets - 1);
  SetBulletCountInFirstMag(m_iBulletCountInFirstMag - 1);
  if (engine::ParticleEffect* chamber = m_ChamberBulletRelease.get()) chamber->play();
  if (engine::ParticleEffect* flash = m_MuzzleFlash.get()) flash->play();
  if (engine::ParticleEffect* tracer = m_TracerParticleSystem.get()) {
    if (engine::SceneObject* start = m_GunRayTransformParent.get())
      tracer->transform().setPositionAndRotation(start->transform().position(), start->transform().rotation());
    tracer->play();
  }
  if (engine::SceneObject* holder = m_WeaponHolder.get()) {
    // The limit is a fixed rotation, not an offset from the current one, so quick shots can't pile
    // up past it. With the defaults and no recovery between shots, a holder at identity goes to 4,
    // 8, 12 and then 13 degrees.
    const engine::Quat limit = engine::angleAxis(m_fMaxAngleGunRecoilRotX, engine::Vec3::right());
    holder->transform().setLocalRotation(
        engine::rotateTowards(holder->transform().localRotation(), limit, m_fPerShotGunRecoilRotXAngle));
  }
  // Two voices in turn, so a shot does not cut off the one before.
  playOnce(m_bGunFireAudSrcIndex1 ? SoundConst::AUD_SRC_GUN_FIRE_1 : SoundConst::AUD_SRC_GUN_FIRE, m_strAudClipIDOnShoot);
  m_bGunFireAudSrcIndex1 = !m_bGunFireAudSrcIndex1;
}

void GunWeaponBase::reload() {
  if (!isReloadPossible()) return;
  // The setter's clamp does the work: a total of 25 loads a full 10, a total of 7 loads 7.
  SetBulletCountInFirstMag(m_iTotalBullets);
  SoundManager::StopAudioSrcWithID(SoundConst::AUD_SRC_GUN_FIRE);
}

void GunWeaponBase::onWeaponSelected() {
  if (engine::SceneObject* holder = m_WeaponHolder.get()) holder->transform().setLocalRotation(engine::Quat::identity());
  // Must come before the cocking sound, which uses the same source and would otherwise be cut off
  // at once.
  SoundManager::StopAudioSrcWithID(SoundConst::AUD_SRC_GUN_FIRE);
  if (canCurrentWeaponBeFired()) playOnce(SoundConst::AUD_SRC_GUN_FIRE, m_strAudClipIDOnGunCock);
  if (engine::Animator* animator = m_animatorHands.get()) {
    animator->setBool(ANIM_STATE_SHOOT, false);
    animator->setTrigger(ANIM_STATE_IDLE_HANDS);
  }
}

void GunWeaponBase::onGunReloadBegin() { playOnce(SoundConst::AUD_SRC_GUN_FIRE, m_strAudClipIDReloadStarted); }

void GunWeaponBase::onGunReloadInterrupted() { SoundManager::StopAudioSrcWithID(SoundConst::AUD_SRC_GUN_FIRE); }

void GunWeaponBase::onGunUnableToFire() { playOnce(SoundConst::AUD_SRC_GUN_FIRE, m_strAudClipIDNoFire); }

void GunWeaponBase::onGamePauseToggled(bool a_bIsPaused) {
  if (engine::Animator* animator = m_animatorHands.get())
    animator->setTrigger(a_bIsPaused ? ANIM_STATE_OPEN_MENU : ANIM_STATE_CLOSE_MENU);
  SoundManager::StopAudioSrcWithID(SoundConst::AUD_SRC_GUN_FIRE);
}

void GunWeaponBase::onUpdate() {
  engine::SceneObject* holder = m_WeaponHolder.get();
  if (!holder) return;
  const engine::SceneObject* parent = holder->parent();
  const engine::Quat rest = parent ? parent->transform().localRotation() : engine::Quat::identity();
  engine::Transform& t = holder->transform();
  const engine::Quat from = t.localRotation();
  // Degrees for this frame: at 13 per second a frame of 0.02 s turns the holder by 0.26.
  const float step = m_fRotResetVelocityAnglePerSec * world().time().deltaTime();
  RecoilReturn& last = m_RecoilReturn;
  // The last turn must have ended where it began, and nothing may have changed since. During
  // recovery the result differs from the start, so the turn is never skipped early. The stored
  // holder pointer is only compared, not followed.
  if (last.holder == &t && step == last.step && engine::sameBits(from, last.from) &&
      engine::sameBits(from, last.result) && engine::sameBits(rest, last.rest))
    return;
  t.setLocalRotation(engine::rotateTowards(from, rest, step));
  // The result is read back from the transform, so the comparison uses what was actually stored
  // there.
  last = {&t, from, rest, t.localRotation(), step};
}

}  // namespace ns_Brindle
