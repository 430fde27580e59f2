/*
 * Runs a gun through a start delay, a round of shots and a pause, then round and pause in turn.
 * SetCurrentShootState enters a state by resetting its clock and choosing the member function that
 * onUpdate calls each frame. The trigger callbacks only keep the flag saying whether the player is
 * in range; fireWeapon reads it at the moment of each shot.
 */
#include "enemies/StealthTurret.hpp"

#include "audio/EffectsManager.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "core/GameConsts.hpp"
#include "engine/Particles.hpp"
#include "engine/Physics.hpp"
#include "engine/Random.hpp"
#include "engine/World.hpp"
#include "environment/ColliderTriggerEngager.hpp"
#include "player/PlayerManager.hpp"

namespace ns_Brindle {

// Copies configuration only. Timers, counters, the range flag and the state function keep their
// defaults, so a copy does nothing on update until onEnabled has put it into START_DELAY.
StealthTurret::StealthTurret(const StealthTurret& other)
    : engine::Component(other),
      IColliderEventReceiver(other),
      m_AttackLayerMask(other.m_AttackLayerMask),
      m_fDelayOnStart(other.m_fDelayOnStart),
      m_fTimeBetweenEachShot(other.m_fTimeBetweenEachShot),
      m_iShotsInOneRound(other.m_iShotsInOneRound),
      m_fTimeBetweenEachRound(other.m_fTimeBetweenEachRound),
      m_ColliderTriggerEngager(other.m_ColliderTriggerEngager),
      m_lstDefaultShootPositions(other.m_lstDefaultShootPositions),
      m_AudSrc(other.m_AudSrc),
      m_strAudClipOnFire(other.m_strAudClipOnFire),
      m_iDamageOnShot(other.m_iDamageOnShot),
      m_GunTracerParticleSystem(other.m_GunTracerParticleSystem),
      m_strAudClipOnHitObject(other.m_strAudClipOnHitObject) {}

void StealthTurret::SetCurrentShootState(SHOOT_STATE a_State) {
  m_CurrentShootState = a_State;
  onChangeState(a_State);
}

void StealthTurret::onEnabled() {
  SetCurrentShootState(SHOOT_STATE::START_DELAY);
  // Forgets a player seen before the gun was disabled; only a new enter callback sets the flag
  // again.
  m_bIsPlayerinShootingRange = false;
  if (ColliderTriggerEngager* volume = m_ColliderTriggerEngager.get()) volume->setColliderReceiver(this);
  // Decoy points added to the list after this are not drawn until the gun is enabled again.
  m_iDefaultShootPositionsCount = static_cast<int>(m_lstDefaultShootPositions.size());
}

void StealthTurret::onUpdate() {
  // Advanced before the state function runs, so that function sees the current frame's time
  // included.
  m_fTimeInCurrentState += world().time().deltaTime();
  if (m_actStateUpdate) (this->*m_actStateUpdate)();
}

void StealthTurret::onTriggerEnterCallback(engine::Collider& a_Collider) {
  // -2 marks the layer as not looked up yet; the lookup is done on first need and its result kept.
  if (m_iPlayerLayer == -2) m_iPlayerLayer = world().nameToLayer(GameConsts::LAYER_PLAYER);
  if (a_Collider.object().layer() == m_iPlayerLayer) m_bIsPlayerinShootingRange = true;
}

void StealthTurret::onTriggerExitCallback(engine::Collider& a_Collider) {
  if (m_iPlayerLayer == -2) m_iPlayerLayer = world().nameToLayer(GameConsts::LAYER_PLAYER);
  if (a_Collider.object().layer() == m_iPlayerLayer) m_bIsPlayerinShootingRange = false;
}

void StealthTurret::onChangeState(SHOOT_STATE a_State) {
  // Each state measures its time from its own entry, and re-entering the current state restarts
  // it.
  m_fTimeInCurrentState = 0;
  switch (a_State) {
    case SHOOT_STATE::START_DELAY: m_actStateUpdate = &StealthTurret::delayStateUpdate; break;
    case SHOOT_STATE::SHOOT:
      m_iBulletsFiredInCurrentRound = 0;
      // The first shot of a round therefore also waits a full shot interval.
      m_fTimeSinceLastShot = 0;
      m_actStateUpdate = &StealthTurret::shootStateUpdate;
      break;
    case SHOOT_STATE::PAUSE_BETWEEN_ROUND: m_actStateUpdate = &StealthTurret::pauseBetweenRoundStateUpdate; break;
  }
}

void StealthTurret::delayStateUpdate() {
  if (m_fTimeInCurrentState > m_fDelayOnStart) SetCurrentShootState(SHOOT_STATE::SHOOT);
}

void StealthTurret::shootStateUpdate() {
  m_fTimeSinceLastShot += world().time().deltaTime();
  if (m_fTimeSinceLastShot > m_fTimeBetweenEachShot) {
    // Reset to zero, not reduced by the interval, so the overshoot is dropped and a long frame
    // gives one shot at most. With an interval of 0.5 and frames of 0.2 s, the timer reads 0.2,
    // 0.4, 0.6 and a shot goes off every 0.6 s.
    m_fTimeSinceLastShot = 0;
    fireWeapon();
    ++m_iBulletsFiredInCurrentRound;
  }
  // With the defaults, 4 shots 0.5 s apart make a round of a little over 2 s, followed by a pause
  // of 5 s.
  if (m_iBulletsFiredInCurrentRound >= m_iShotsInOneRound) SetCurrentShootState(SHOOT_STATE::PAUSE_BETWEEN_ROUND);
}

void StealthTurret::pauseBetweenRoundStateUpdate() {
  if (m_fTimeInCurrentState > m_fTimeBetweenEachRound) SetCurrentShootState(SHOOT_STATE::SHOOT);
}

void StealthTurret::fireWeapon() {
  const engine::Vec3 origin = transform().position();
  engine::Vec3 target;
  if (m_bIsPlayerinShootingRange) {
    target = PlayerManager::GetPosition();
  } else {
    // The smaller of the two counts keeps the index valid if the list has shrunk since onEnabled.
    // An empty list gives a null decoy without drawing a random number.
    const int count = std::min(m_iDefaultShootPositionsCount, static_cast<int>(m_lstDefaultShootPositions.size()));
    engine::SceneObject* decoy =
        count > 0 ? m_lstDefaultShootPositions[static_cast<std::size_t>(world().random().rangeInt(0, count))].get()
                  : nullptr;
    if (!decoy) return;  // nothing to aim at
    target = decoy->transform().position();
  }
  m_GunRay.origin = origin;
  m_GunRay.direction = engine::normalized(target - origin);
  if (UnpooledAudioSource* source = m_AudSrc.get(); source && !m_strAudClipOnFire.empty())
    source->play(m_strAudClipOnFire, false, 1.0f);
  auto* physics = world().findService<engine::PhysicsWorld>();
  // The ray has no length limit, and what it hits decides the outcome: a shot aimed at a decoy
  // still hurts a player it strikes, and one aimed at the player does no harm when it strikes
  // something else.
  const std::optional<engine::RaycastHit> hit =
      physics ? physics->raycast(m_GunRay, engine::PhysicsWorld::kUnlimited, m_AttackLayerMask) : std::nullopt;
  engine::ParticleEffect* tracer = m_GunTracerParticleSystem.get();
  if (hit) {
    const engine::Vec3 point = hit->point;
    const engine::Vec3 normal = hit->normal;
    const engine::Vec3 hitObject = hit->object().transform().position();
    if (m_iPlayerLayer == -2) m_iPlayerLayer = world().nameToLayer(GameConsts::LAYER_PLAYER);
    if (hit->object().layer() == m_iPlayerLayer)
      PlayerManager::InflictDamage(m_iDamageOnShot, DAMAGE_INFLICTION_TYPE::GUNFIRE);
    if (EffectsBase* effect = EffectsManager::getEffectsBase()) {
      if (!m_strAudClipOnHitObject.empty()) effect->playAudioID(m_strAudClipOnHitObject, 1.0f, false);
      // Places the impact effect on the surface, facing out along its normal.
      effect->transform().setPositionAndRotation(point, engine::lookRotation(normal));
    }
    if (tracer) tracer->transform().lookAt(hitObject);
  }
  // Plays on a miss too, with the tracer left at the orientation it already had.
  if (tracer) tracer->play(true);
}

}  // namespace ns_Brindle
