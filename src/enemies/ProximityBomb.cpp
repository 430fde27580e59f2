/*
 * Drives a bomb through its states: IDLE until a collider of the attack layers enters the volume,
 * ALERT while a countdown runs, and DEAD, whose entry sets off the blast. onStateChanged does the
 * entry work of each state and picks the per-frame action, which exists only during ALERT.
 * Activation has to hand this bomb to the volume as its receiver, or nothing would arm it.
 */
#include "enemies/ProximityBomb.hpp"

#include <cmath>

#include "audio/SoundConst.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "enemies/EnemyManager.hpp"
#include "engine/Animation.hpp"
#include "engine/Particles.hpp"
#include "engine/Physics.hpp"
#include "engine/Render.hpp"
#include "engine/World.hpp"
#include "environment/ColliderTriggerEngager.hpp"
#include "player/PlayerManager.hpp"

namespace ns_Brindle {

// Takes over the configuration but not m_fCurrTimeInAlertMode, which starts at 0 in the copy.
ProximityBomb::ProximityBomb(const ProximityBomb& other)
    : StaticEnemy(other),
      IColliderEventReceiver(other),
      m_fDetonationTimeAfterAlert(other.m_fDetonationTimeAfterAlert),
      m_iBlastDamageMax(other.m_iBlastDamageMax),
      m_Animator(other.m_Animator),
      m_BlastParticleSystem(other.m_BlastParticleSystem),
      m_ProximityBombBody(other.m_ProximityBombBody),
      m_AudioSrc(other.m_AudioSrc),
      m_matAlerted(other.m_matAlerted),
      m_matIdle(other.m_matIdle),
      m_lstRenderers(other.m_lstRenderers),
      m_ColliderTriggerEngager(other.m_ColliderTriggerEngager) {}

int ProximityBomb::BlastDamage(int a_iBlastDamageMax, float a_fDistance, float a_fRadius) {
  // Written as a negated comparison so that a NaN radius is turned away too.
  if (!(a_fRadius > 0) || std::isnan(a_fDistance)) return 0;
  const float falloff = 1.0f - engine::clamp01(a_fDistance / a_fRadius);
  // Rounds toward zero. With a maximum of 20 and a radius of 10, distance 2.5 gives 20 * 0.75 =
  // 15, while distance 9.7 gives about 0.6 and so 0. The clamp keeps distances past the radius
  // from giving negative damage.
  return static_cast<int>(std::trunc(static_cast<double>(a_iBlastDamageMax) * falloff));
}

void ProximityBomb::activateEnemy() {
  EnemyBase::activateEnemy();
  if (ColliderTriggerEngager* volume = m_ColliderTriggerEngager.get()) volume->setColliderReceiver(this);
  // The previous explosion hid the body, so a reused bomb has to show it again.
  if (engine::SceneObject* body = m_ProximityBombBody.get()) body->setActive(true);
  SetNavState(ENEMY_STATE::IDLE);
  stopAudio();
}

void ProximityBomb::deactivateEnemy() {
  EnemyBase::deactivateEnemy();
  // Entering NONE clears the per-frame action, so a countdown in progress does not go on.
  SetNavState(ENEMY_STATE::NONE);
  stopAudio();
}

void ProximityBomb::onTriggerEnterCallback(engine::Collider& a_Collider) {
  // Arms once: in any other state a body entering changes nothing.
  if (m_NavState != ENEMY_STATE::IDLE) return;
  if (!engine::PhysicsWorld::inMask(m_AttackLayerMask, a_Collider.object().layer())) return;
  SetNavState(ENEMY_STATE::ALERT);
}

void ProximityBomb::onStateChanged(ENEMY_STATE l_OldNavState, ENEMY_STATE a_NavState) {
  EnemyBase::onStateChanged(l_OldNavState, a_NavState);
  switch (a_NavState) {
    case ENEMY_STATE::IDLE:
      if (engine::Animator* animator = m_Animator.get()) animator->setTrigger(ANIM_TRIGGER_IDLE);
      toggleAlertedMat(false);
      m_actNavStateUpdate = nullptr;
      break;
    case ENEMY_STATE::NONE: m_actNavStateUpdate = nullptr; break;
    case ENEMY_STATE::ALERT:
      toggleAlertedMat(true);
      if (UnpooledAudioSource* source = m_AudioSrc.get())
        source->play(SoundConst::AUD_CLIP_PROXIMITY_BOMB_ARMED, false, 1.0f);
      if (engine::Animator* animator = m_Animator.get()) animator->setTrigger(ANIM_TRIGGER_START_DETONATE);
      // A reused bomb still holds the time of its last countdown.
      m_fCurrTimeInAlertMode = 0;
      setAction(&ProximityBomb::onAlertStateUpdate);
      break;
    case ENEMY_STATE::DEAD: explode(); break;
    default: break;
  }
}

void ProximityBomb::explode() {
  // Ends the countdown action, which would otherwise find its time exceeded again on the next
  // update.
  m_actNavStateUpdate = nullptr;
  if (engine::ParticleEffect* blast = m_BlastParticleSystem.get()) blast->play();
  if (engine::SceneObject* body = m_ProximityBombBody.get()) body->setActive(false);
  if (UnpooledAudioSource* source = m_AudioSrc.get()) source->play(SoundConst::AUD_CLIP_PROXIMITY_BOMB_BLAST, false, 1.0f);
  // Comes before the early returns below, so enemies are alerted even when the blast reaches
  // nothing.
  EnemyManager::ForceAllEnemyAlertOnProximity();

  const engine::Vec3 origin = transform().position();
  const engine::Vec3 player = PlayerManager::GetPosition();
  m_RayDetector.origin = origin;
  m_RayDetector.direction = engine::normalized(player - origin);
  auto* physics = world().findService<engine::PhysicsWorld>();
  if (!physics || !(m_fMaxDamagePlayerDamageRadius > 0)) return;
  // Any hit within the reach lets the blast through, not only the player.
  if (!physics->raycast(m_RayDetector, m_fMaxDamagePlayerDamageRadius, m_AttackLayerMask)) return;
  // Distance is measured to the player, not to the hit. With a reach of 10, a ray stopped at 3
  // while the player stands at 12 gives 0 damage.
  const int damage = BlastDamage(m_iBlastDamageMax, engine::distance(origin, player), m_fMaxDamagePlayerDamageRadius);
  PlayerManager::InflictDamage(damage, DAMAGE_INFLICTION_TYPE::BLAST);
}

void ProximityBomb::onAlertStateUpdate() {
  m_fCurrTimeInAlertMode += world().time().deltaTime();
  // Goes through onKilled instead of calling explode directly, so the detonation counts as a kill;
  // explode itself belongs to the DEAD entry.
  if (m_fCurrTimeInAlertMode > m_fDetonationTimeAfterAlert) onKilled();
}

void ProximityBomb::toggleAlertedMat(bool a_bIsAlerted) {
  const std::shared_ptr<engine::Material>& material = a_bIsAlerted ? m_matAlerted : m_matIdle;
  for (const auto& ref : m_lstRenderers)
    if (engine::MeshRenderer* renderer = ref.get()) renderer->setMaterial(material);
}

void ProximityBomb::stopAudio() {
  if (UnpooledAudioSource* source = m_AudioSrc.get()) source->stop();
}

}  // namespace ns_Brindle
