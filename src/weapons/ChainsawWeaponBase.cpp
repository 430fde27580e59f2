/*
 * Runs the chainsaw as a small state machine fed by trigger contacts. Entering a state resets its
 * clock, picks the member function that onUpdate calls each frame and starts that state's sound.
 * Trigger callbacks keep a registry of damageable colliders; whether it is empty moves the motor
 * between idling and cutting, and cutting sends hits to WeaponManager for its entries. Each frame,
 * colliders that are gone must leave the registry before the state function runs, because that
 * function decides by the registry's content.
 */
#include "weapons/ChainsawWeaponBase.hpp"

#include <algorithm>

#include "audio/UnpooledAudioSource.hpp"
#include "core/GameConsts.hpp"
#include "core/GeneralUtils.hpp"
#include "enemies/EnemyHitCollider.hpp"
#include "engine/Animation.hpp"
#include "engine/Physics.hpp"
#include "engine/Random.hpp"
#include "engine/World.hpp"
#include "environment/SmashableHitCollider.hpp"
#include "weapons/WeaponManager.hpp"

namespace ns_Brindle {

ChainsawWeaponBase::ChainsawWeaponBase() {
  m_dictTriggeredColliders.reserve(10);
  m_stackRemoveColliders.reserve(5);
  m_lstHitPass.reserve(10);
}

// The list is written by hand, so a new configuration field must be added here or copies silently
// get its default. The state, its clock, the damage timer and the registry are left out and start
// from their initializers.
ChainsawWeaponBase::ChainsawWeaponBase(const ChainsawWeaponBase& other)
    : MeleeWeaponBase(other),
      m_iDamagePerInterval(other.m_iDamagePerInterval),
      m_fTimeBetweenDamageMin(other.m_fTimeBetweenDamageMin),
      m_fTimeBetweenDamageMax(other.m_fTimeBetweenDamageMax),
      m_fTimeBetweenDamageCurrent(other.m_fTimeBetweenDamageCurrent),
      m_transformBlade(other.m_transformBlade),
      m_Animator(other.m_Animator),
      m_strSawNonRotateIdleAudID(other.m_strSawNonRotateIdleAudID),
      m_strSawRotateIdleAudID(other.m_strSawRotateIdleAudID),
      m_strSawStartAudID(other.m_strSawStartAudID),
      m_strSawStopAudID(other.m_strSawStopAudID),
      m_strSawCutLoopAudID(other.m_strSawCutLoopAudID),
      m_UnpooledAudSrc(other.m_UnpooledAudSrc),
      m_fTimeInStartState(other.m_fTimeInStartState),
      m_fTimeInStopState(other.m_fTimeInStopState) {
  m_dictTriggeredColliders.reserve(10);
  m_stackRemoveColliders.reserve(5);
  m_lstHitPass.reserve(10);
}

// ---- weapon operations ----------------------------------------------------------------------

void ChainsawWeaponBase::onWeaponSelected() {
  // SetCurrentChainsawState ignores a state that is already current. Passing through NONE makes
  // sure STATIC is really entered, so the clock restarts and the idle sound plays even if the saw
  // was STATIC before.
  SetCurrentChainsawState(CHAINSAW_STATE::NONE);
  SetCurrentChainsawState(CHAINSAW_STATE::STATIC);
  if (engine::Animator* animator = m_Animator.get()) {
    animator->setBool(ANIM_STATE_SHOOT, false);
    animator->setTrigger(ANIM_STATE_IDLE_HANDS);
  }
}

void ChainsawWeaponBase::startShootingAnim() {
  // Calls while the motor is already turning are ignored, so they can't restart the spin-up.
  // Starting during ROTATE_STOP is allowed and goes through the full spin-up again.
  if (m_CurrentChainsawState != CHAINSAW_STATE::STATIC && m_CurrentChainsawState != CHAINSAW_STATE::ROTATE_STOP) return;
  SetCurrentChainsawState(CHAINSAW_STATE::ROTATE_START);
  if (engine::Animator* animator = m_Animator.get()) animator->setBool(ANIM_STATE_SHOOT, true);
}

void ChainsawWeaponBase::stopShootingAnim() {
  // At rest there is nothing to spin down, and going on would play the stopping sound. A repeated
  // call during ROTATE_STOP doesn't restart that state's clock.
  if (m_CurrentChainsawState == CHAINSAW_STATE::STATIC) return;
  SetCurrentChainsawState(CHAINSAW_STATE::ROTATE_STOP);
  if (engine::Animator* animator = m_Animator.get()) animator->setBool(ANIM_STATE_SHOOT, false);
}

void ChainsawWeaponBase::onGamePauseToggled(bool a_bIsPaused) {
  if (engine::Animator* animator = m_Animator.get())
    animator->setTrigger(a_bIsPaused ? ANIM_STATE_OPEN_MENU : ANIM_STATE_CLOSE_MENU);
  if (UnpooledAudioSource* source = m_UnpooledAudSrc.get()) source->stop();
}

// ---- states -------------------------------------------------------------------------------------

void ChainsawWeaponBase::SetCurrentChainsawState(CHAINSAW_STATE a_State) {
  if (a_State == m_CurrentChainsawState) return;
  setState(a_State);
}

// Enters the state even if it is already current; the guard is in SetCurrentChainsawState. NONE
// and STATIC have no update function, so time alone never ends them.
void ChainsawWeaponBase::setState(CHAINSAW_STATE a_State) {
  m_CurrentChainsawState = a_State;
  m_fTimeInCurrentState = 0.0f;
  switch (a_State) {
    case CHAINSAW_STATE::NONE: m_ActionStateUpdate = nullptr; break;
    case CHAINSAW_STATE::STATIC:
      m_ActionStateUpdate = nullptr;
      playLoop(m_strSawNonRotateIdleAudID);
      break;
    case CHAINSAW_STATE::ROTATE_START:
      m_ActionStateUpdate = &ChainsawWeaponBase::updateStart;
      // The start and stop sounds loop as well: the state's configured time ends it, not the
      // length of the clip.
      playLoop(m_strSawStartAudID);
      break;
    case CHAINSAW_STATE::ROTATE_STOP:
      m_ActionStateUpdate = &ChainsawWeaponBase::updateStop;
      playLoop(m_strSawStopAudID);
      break;
    case CHAINSAW_STATE::ROTATE_IDLE:
      m_ActionStateUpdate = &ChainsawWeaponBase::updateIdle;
      playLoop(m_strSawRotateIdleAudID);
      break;
    case CHAINSAW_STATE::ROTATE_CUTTING:
      m_ActionStateUpdate = &ChainsawWeaponBase::updateCutting;
      playLoop(m_strSawCutLoopAudID);
      break;
  }
}

void ChainsawWeaponBase::playLoop(const std::string& a_strClip) {
  // Returning here also leaves the previous state's sound running, as nothing stops it.
  if (a_strClip.empty()) return;  // not configured
  if (UnpooledAudioSource* source = m_UnpooledAudSrc.get()) source->play(a_strClip, true, 1.0f);
}

void ChainsawWeaponBase::updateStart() {
  // The comparison is strict: with 1.0 s configured and frames of 0.25 s, the fourth update
  // reaches exactly 1.0 and stays, and the fifth moves on.
  if (m_fTimeInCurrentState > m_fTimeInStartState) SetCurrentChainsawState(CHAINSAW_STATE::ROTATE_IDLE);
}

void ChainsawWeaponBase::updateStop() {
  if (m_fTimeInCurrentState > m_fTimeInStopState) SetCurrentChainsawState(CHAINSAW_STATE::STATIC);
}

void ChainsawWeaponBase::updateIdle() {
  // Colliders touched during the spin-up are already registered, so cutting can begin on the first
  // idle update. The damage timer first advances one update later, when updateCutting is called.
  if (!m_dictTriggeredColliders.empty()) SetCurrentChainsawState(CHAINSAW_STATE::ROTATE_CUTTING);
}

void ChainsawWeaponBase::updateCutting() {
  if (m_dictTriggeredColliders.empty()) {
    SetCurrentChainsawState(CHAINSAW_STATE::ROTATE_IDLE);
    return;
  }
  // Not reset on a state change: a new cut can land its first hit early.
  if (m_fTimePassedSinceLastDamageInfliction == 0.0f)
    m_fTimeBetweenDamageCurrent = world().random().rangeFloat(std::min(m_fTimeBetweenDamageMin, m_fTimeBetweenDamageMax),
                                                              std::max(m_fTimeBetweenDamageMin, m_fTimeBetweenDamageMax));
  // A timer of exactly zero marks a new interval, for which a wait was just drawn. With a wait of
  // 0.45 s and frames of 0.1 s the hit comes on the fifth frame; the surplus is dropped when the
  // timer returns to zero.
  m_fTimePassedSinceLastDamageInfliction += world().time().deltaTime();
  if (m_fTimePassedSinceLastDamageInfliction > m_fTimeBetweenDamageCurrent) {
    m_fTimePassedSinceLastDamageInfliction = 0.0f;
    hitRegisteredColliders();
  }
}

void ChainsawWeaponBase::hitRegisteredColliders() {
  // Every collider in the pass gets the same point and normal: the blade's, or the weapon's own
  // when no blade is set.
  engine::Vec3 point = transform().position();
  engine::Vec3 normal = -transform().forward();
  if (engine::SceneObject* blade = m_transformBlade.get()) {
    point = blade->transform().position();
    normal = -blade->transform().forward();  // towards the player
  }
  // A hit can kill the last enemy, end the sub-level and hide the chainsaw (which clears the
  // registry), or make colliders leave: walk a copy and re-check before every hit.
  m_lstHitPass.assign(m_dictTriggeredColliders.begin(), m_dictTriggeredColliders.end());
  for (const Entry& entry : m_lstHitPass) {
    // Once the saw is inactive or no longer cutting the rest of the pass is void, hence break; the
    // two checks below concern one collider and only skip it.
    if (!isActiveAndEnabled() || m_CurrentChainsawState != CHAINSAW_STATE::ROTATE_CUTTING) break;
    engine::Collider* collider = entry.second.get();
    if (!collider) continue;
    const bool registered = std::any_of(m_dictTriggeredColliders.begin(), m_dictTriggeredColliders.end(),
                                        [&](const Entry& e) { return e.first == entry.first; });
    if (!registered) continue;
    WeaponManager::OnWeaponHitItem(collider, this, point, normal, true);
  }
  // Drops the references but keeps the capacity for the next pass. As the list is a member,
  // hitRegisteredColliders must not be called again from within a hit.
  m_lstHitPass.clear();
}

// ---- registry -------------------------------------------------------------------------------------

void ChainsawWeaponBase::clearRegistry() noexcept {
  // m_lstHitPass is left alone on purpose of safety in iteration: a hit can lead here while the
  // pass is still walking that list.
  m_dictTriggeredColliders.clear();
  m_stackRemoveColliders.clear();
}

bool ChainsawWeaponBase::IsColliderRegistered(const engine::Collider& a_Collider) const noexcept {
  // The key is the object, not the collider: two colliders on one object share a single entry, and
  // the exit of either removes it.
  const engine::InstanceId id = a_Collider.object().id();
  return std::any_of(m_dictTriggeredColliders.begin(), m_dictTriggeredColliders.end(),
                     [&](const Entry& e) { return e.first == id; });
}

void ChainsawWeaponBase::dropGoneColliders() {
  // Ids are gathered first and erased afterwards, because erasing inside this loop would
  // invalidate its iterators. The id is stored beside the reference, so an entry can be removed
  // even when its collider no longer exists.
  for (const Entry& entry : m_dictTriggeredColliders) {
    const engine::Collider* collider = entry.second.get();
    if (!collider || !collider->enabled() || !collider->object().activeInHierarchy())
      m_stackRemoveColliders.push_back(entry.first);
  }
  while (!m_stackRemoveColliders.empty()) {
    const engine::InstanceId id = m_stackRemoveColliders.back();
    m_stackRemoveColliders.pop_back();
    std::erase_if(m_dictTriggeredColliders, [&](const Entry& e) { return e.first == id; });
  }
}

void ChainsawWeaponBase::onTriggerEnter(engine::Collider& a_Collider) {
  const int layer = a_Collider.object().layer();
  if (!GeneralUtils::IsLayerInLayerMask(WeaponManager::GunHitInteractionLayer(), layer)) return;
  const std::string& name = world().layerName(layer);
  if (name != GameConsts::LAYER_ENEMY_HIT_COLLIDER && name != GameConsts::LAYER_SMASHABLE) return;
  // The layer alone is not enough: the object must also carry one of the two components that take
  // hits.
  if (!a_Collider.object().getComponent<EnemyHitCollider>() && !a_Collider.object().getComponent<SmashableHitCollider>())
    return;
  if (IsColliderRegistered(a_Collider)) return;
  m_dictTriggeredColliders.emplace_back(a_Collider.object().id(), &a_Collider);
}

void ChainsawWeaponBase::onTriggerExit(engine::Collider& a_Collider) {
  const engine::InstanceId id = a_Collider.object().id();
  std::erase_if(m_dictTriggeredColliders, [&](const Entry& e) { return e.first == id; });
}

// Contacts don't survive a disable and enable: a collider is hit again only after a new
// onTriggerEnter.
void ChainsawWeaponBase::onEnabled() { clearRegistry(); }

void ChainsawWeaponBase::onDisabled() { clearRegistry(); }

// ---- per frame ------------------------------------------------------------------------------------

void ChainsawWeaponBase::onUpdate() {
  // The clock advances before the state function runs, so the time limits already include the
  // current frame.
  m_fTimeInCurrentState += world().time().deltaTime();
  dropGoneColliders();
  if (m_ActionStateUpdate) (this->*m_ActionStateUpdate)();
}

}  // namespace ns_Brindle
