/*
 * Swaps a whole object for its broken pieces and puts it back on a reset. Damage lowers the health
 * until smash() shows the pieces; onUpdate then counts the time they may move, and
 * onSmashPhysicsComplete freezes and hides them. The object stays marked as smashed after that,
 * until resetValues restores health, timer, positions and visibility.
 */
#include "environment/SmashableBase.hpp"

#include "audio/UnpooledAudioSource.hpp"
#include "engine/World.hpp"
#include "objectives/ObjectiveManager.hpp"

namespace ns_Brindle {

void SmashableBase::inflictDamage(int a_iDamage) {
  // Later hits must not reach smash() again, which would replay the break sound.
  if (m_bIsSmashed) return;
  m_iHealth -= a_iDamage;
  // With 10 health and hits of 4, the values run 6, 2, -2, and the third hit smashes. The call is
  // virtual, so a dummy target also triggers its objective here.
  if (m_iHealth <= 0) smash();
}

void SmashableBase::smash() {
  if (m_UnbrokenRigidBody) m_UnbrokenRigidBody->setKinematic(true);
  if (m_UnbrokenCollider) m_UnbrokenCollider->setEnabled(false);
  if (m_UnbrokenObject) m_UnbrokenObject->setActive(false);
  // The pieces' bodies are simulated: shown, they fall apart under gravity and contact.
  if (m_ParentBrokenObject) m_ParentBrokenObject->setActive(true);
  m_bIsSmashed = true;
  if (m_AudSrc) m_AudSrc->play(m_strBreakAudClipID, false, 1.0f);
}

void SmashableBase::onUpdate() {
  // With a window of 2.0 and steps of 0.5, the fourth update reaches 2.0 and finishes; later
  // updates return here.
  if (!m_bIsSmashed || m_fCurrentPhysicsTimePassed >= m_fAllowedPhysicsTime) return;
  m_fCurrentPhysicsTimePassed += world().time().deltaTime();
  // Reaching the window exactly ends it too: the timer stops counting there, so a strict test
  // would leave the debris simulated and shown for good.
  if (m_fCurrentPhysicsTimePassed >= m_fAllowedPhysicsTime) onSmashPhysicsComplete();
}

void SmashableBase::onSmashPhysicsComplete() {
  for (const auto& piece : m_lstSmashedPieces)
    if (piece && piece->m_rigidBody) piece->m_rigidBody->setKinematic(true);
  if (m_ParentBrokenObject) m_ParentBrokenObject->setActive(false);
}

void SmashableBase::resetValues() {
  m_iHealth = m_iMaxHealth;
  for (const auto& piece : m_lstSmashedPieces) {
    if (!piece) continue;
    engine::RigidBody* body = piece->m_rigidBody.get();
    // Kinematic while it is moved, so the physics engine does not drive the body during the
    // repositioning.
    if (body) body->setKinematic(true);
    engine::Transform& t = piece->transform();
    t.setLocalPosition(piece->m_v3StartPos);
    t.setLocalRotation(engine::Quat::identity());
    t.setLocalScale(engine::Vec3::one());
    // Undoes the freeze from onSmashPhysicsComplete as well, so the pieces can fall at the next
    // smash.
    if (body) body->setKinematic(false);
  }
  if (m_ParentBrokenObject) m_ParentBrokenObject->setActive(false);
  m_bIsSmashed = false;
  m_fCurrentPhysicsTimePassed = 0.0f;
  if (m_UnbrokenRigidBody) m_UnbrokenRigidBody->setKinematic(true);
  if (m_ObjectCommonParent) {
    m_ObjectCommonParent->transform().setLocalPosition(engine::Vec3::zero());
    m_ObjectCommonParent->transform().setLocalRotation(engine::Quat::identity());
  }
  // Only now does the body get its configured mode back, after the parent has returned to its
  // origin.
  if (m_UnbrokenRigidBody) m_UnbrokenRigidBody->setKinematic(!m_bIsPhysicsInUnbrokenObj);
  if (m_UnbrokenObject) m_UnbrokenObject->setActive(true);
  if (m_UnbrokenCollider) m_UnbrokenCollider->setEnabled(true);
}

void SmashableDummyTarget::smash() {
  SmashableBase::smash();
  ObjectiveManager::TriggerObjective(m_strObjectiveTriggerOnSmash);
}

void EnvironmentSmashableObjectGroup::smash() {
  const auto members = m_lstSmashableObjects;
  for (const auto& member : members)
    if (member) member->smash();
}

void EnvironmentSmashableObjectGroup::resetValues() {
  const auto members = m_lstSmashableObjects;
  for (const auto& member : members)
    if (member) member->resetValues();
}

}  // namespace ns_Brindle
