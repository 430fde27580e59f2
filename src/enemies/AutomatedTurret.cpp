/*
 * Runs a stationary gun through its states, with the current state's update held in
 * m_actNavStateUpdate. The trigger starts PATROL, which sweeps the gun until isPlayerInSight
 * succeeds; ALERT aims and fires until sight is lost, then returns to PATROL. Switching off enters
 * IDLE, which tips the gun downwards and ends in DEAD. The sight check also leaves its ray in
 * m_RayDetector, and ALERT aims along it, so the check has to run first.
 */
#include "enemies/AutomatedTurret.hpp"

#include "audio/SoundConst.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "engine/Particles.hpp"
#include "engine/Physics.hpp"
#include "engine/Render.hpp"
#include "engine/World.hpp"
#include "player/PlayerManager.hpp"

namespace ns_Brindle {

AutomatedTurret::AutomatedTurret(const AutomatedTurret& other)
    : StaticEnemy(other),
      m_transGunMiddle(other.m_transGunMiddle),
      m_transGunTop(other.m_transGunTop),
      m_fTimeBetweenShots(other.m_fTimeBetweenShots),
      m_fLeftMaxZ(other.m_fLeftMaxZ),
      m_fRightMaxZ(other.m_fRightMaxZ),
      m_iDamageOnHit(other.m_iDamageOnHit),
      m_particleMuzzleFlash1(other.m_particleMuzzleFlash1),
      m_particleMuzzleFlash2(other.m_particleMuzzleFlash2),
      m_AudioSoure(other.m_AudioSoure),
      m_matTurretDeactivated(other.m_matTurretDeactivated),
      m_matTurretActivated(other.m_matTurretActivated),
      m_lstMeshRenderers(other.m_lstMeshRenderers) {}

void AutomatedTurret::activateEnemy() {
  EnemyBase::activateEnemy();
  // NONE clears the state update, so the gun stays still until onTurretTriggeredToActivate starts
  // the patrol.
  SetNavState(ENEMY_STATE::NONE);
  toggleTurretActivate(false);
}

void AutomatedTurret::onStateChanged(ENEMY_STATE l_OldNavState, ENEMY_STATE a_NavState) {
  EnemyBase::onStateChanged(l_OldNavState, a_NavState);
  switch (a_NavState) {
    case ENEMY_STATE::IDLE:
      // The droop starts from zero each time; a value left from an earlier one would make it begin
      // faster.
      m_fRotTime = 0;
      setAction(&AutomatedTurret::onIdleStateUpdate);
      break;
    case ENEMY_STATE::PATROL: setAction(&AutomatedTurret::onPatrolStateUpdate); break;
    case ENEMY_STATE::ALERT: setAction(&AutomatedTurret::onAlertStateUpdate); break;
    case ENEMY_STATE::NONE:
    case ENEMY_STATE::DEAD: m_actNavStateUpdate = nullptr; break;
    // The update set earlier stays in place, so these states do not interrupt it.
    case ENEMY_STATE::SUFFER:
    case ENEMY_STATE::DAMAGE_INFLICTED: break;  // no hit reaction
  }
}

bool AutomatedTurret::isPlayerInSight() {
  // A dead player is no target: the turret sweeps on instead of firing until the restart.
  if (PlayerManager::HealthMeter() <= 0) return false;
  const engine::Vec3 origin = transform().position();
  m_RayDetector.origin = origin;
  m_RayDetector.direction = engine::normalized(PlayerManager::GetPosition() - origin);
  auto* physics = world().findService<engine::PhysicsWorld>();
  if (!physics) return false;
  const std::optional<engine::RaycastHit> hit =
      physics->raycast(m_RayDetector, m_fMaxDamagePlayerDamageRadius, m_AttackLayerMask);
  // A hit on another layer means something else was struck, so the player counts as hidden; no hit
  // within range gives false too.
  return hit && hit->object().layer() == playerLayer();
}

void AutomatedTurret::onPatrolStateUpdate() {
  // The direction turns only once the value has passed 0 or 1, so it can overshoot an end by one
  // frame's step.
  if (l_fRotationTime > 1)
    l_fRotationTimeMultiplier = -1;
  else if (l_fRotationTime < 0)
    l_fRotationTimeMultiplier = 1;
  // At 0.25 per second a sweep from one limit to the other takes about 4 seconds.
  l_fRotationTime += l_fRotationTimeMultiplier * world().time().deltaTime() * ROTATION_SPEED;
  if (engine::SceneObject* middle = m_transGunMiddle.get()) {
    engine::Vec3 euler = middle->transform().localEulerAngles();
    // The limits are applied to yaw: with -45 and 45, a value of 0.5 points the gun at 0 degrees.
    euler.y = engine::lerpAngleDegrees(m_fLeftMaxZ, m_fRightMaxZ, l_fRotationTime);
    middle->transform().setLocalEulerAngles(euler);
  }
  if (isPlayerInSight()) SetNavState(ENEMY_STATE::ALERT);
}

void AutomatedTurret::onAlertStateUpdate() {
  if (!isPlayerInSight()) {
    SetNavState(ENEMY_STATE::PATROL);
    // The patrol update does not touch the flashes, so they are stopped on the way out.
    stopMuzzleFlashes();
    return;
  }
  // The middle part takes only the yaw, while the top also takes the pitch. Both are world angles,
  // so the sweep's local angle does not add to them.
  const engine::Vec3 aim = engine::toEulerDegrees(engine::lookRotation(m_RayDetector.direction));
  if (engine::SceneObject* middle = m_transGunMiddle.get()) middle->transform().setEulerAngles({0, aim.y, 0});
  if (engine::SceneObject* top = m_transGunTop.get()) top->transform().setEulerAngles({aim.x, aim.y, 0});
  m_fTimeSinceLastShot += world().time().deltaTime();
  // With 0.3 seconds between shots and frames of 0.125, a timer at zero reaches 0.125, 0.25 and
  // 0.375, so the third frame fires. The reset drops the extra 0.075.
  if (m_fTimeSinceLastShot <= m_fTimeBetweenShots) return;
  m_fTimeSinceLastShot = 0;
  fireAtPlayer();
  if (UnpooledAudioSource* source = m_AudioSoure.get()) source->play(SoundConst::AUD_CLIP_TURRET_FIRE, false, 1.0f);
  // A flash that is still playing is left to run on instead of being restarted with each shot.
  for (engine::ParticleEffect* flash : {m_particleMuzzleFlash1.get(), m_particleMuzzleFlash2.get()})
    if (flash && !flash->isPlaying()) flash->play();
}

void AutomatedTurret::onIdleStateUpdate() {
  engine::SceneObject* top = m_transGunTop.get();
  // A dot product of 0.7 is about 46 degrees from straight down, so the droop ends well before
  // vertical. A missing gun top ends it at once.
  if (!top || engine::dot(top->transform().forward(), engine::Vec3::down()) >= DROOP_DEAD_DOT) {
    m_fRotTime = 0;
    SetNavState(ENEMY_STATE::DEAD);
    return;
  }
  m_fRotTime += world().time().deltaTime() * DROOP_RATE;
  engine::Transform& t = top->transform();
  // The blend starts from the current rotation and its share grows with m_fRotTime, so each frame
  // covers a larger part of the angle left.
  const engine::Quat toward = engine::slerp(t.rotation(), engine::lookRotation(engine::Vec3::down()), m_fRotTime);
  engine::Vec3 euler = t.eulerAngles();
  // Only the pitch is taken over, so the gun keeps its heading while it sinks.
  euler.x = engine::toEulerDegrees(toward).x;
  t.setEulerAngles(euler);
}

void AutomatedTurret::onTurretTriggeredToActivate() {
  SetNavState(ENEMY_STATE::PATROL);
  toggleTurretActivate(true);
}

void AutomatedTurret::setLeftRightMaxYAngle(float a_fLeftMax, float a_fRightMax) {
  m_fLeftMaxZ = a_fLeftMax;
  m_fRightMaxZ = a_fRightMax;
}

// Damage lands at once, with no projectile; onAlertStateUpdate has confirmed the line of sight in
// the same frame.
void AutomatedTurret::fireAtPlayer() { PlayerManager::InflictDamage(m_iDamageOnHit, DAMAGE_INFLICTION_TYPE::GUNFIRE); }

void AutomatedTurret::onSwitchedOff() {
  stopMuzzleFlashes();
  SetNavState(ENEMY_STATE::IDLE);
  toggleTurretActivate(false);
}

// Changes only the look of the listed renderers; callers set the state themselves.
void AutomatedTurret::toggleTurretActivate(bool a_bIsTurretActivate) {
  const std::shared_ptr<engine::Material>& material = a_bIsTurretActivate ? m_matTurretActivated : m_matTurretDeactivated;
  for (const auto& ref : m_lstMeshRenderers)
    if (engine::MeshRenderer* renderer = ref.get()) renderer->setMaterial(material);
}

void AutomatedTurret::stopMuzzleFlashes() {
  for (engine::ParticleEffect* flash : {m_particleMuzzleFlash1.get(), m_particleMuzzleFlash2.get()})
    if (flash) flash->stop();
}

}  // namespace ns_Brindle
