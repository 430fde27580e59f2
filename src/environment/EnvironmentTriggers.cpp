/*
 * Reacts to the player by running task sequences, objectives, callbacks and damage. The pointer
 * and hit triggers answer a call straight away and hold no run state of their own. The damage zone
 * works over time instead: entering sets a flag and zeroes a counter, onUpdate adds frame time
 * while the flag is set, and resetDetection clears both.
 */
#include "environment/EnvironmentTriggers.hpp"

#include "core/GameConsts.hpp"
#include "core/GameManager.hpp"
#include "engine/World.hpp"
#include "environment/OutlineHighlighter.hpp"
#include "objectives/ObjectiveManager.hpp"
#include "player/PlayerManager.hpp"
#include "scripting/TaskManager.hpp"

namespace ns_Brindle {

// ---- interaction trigger ----

void OnInteractEnvironmentTriggerEvent::onEnabled() {
  if (!m_OutLineHighlighter) return;  // the on-enable callbacks belong to the outlined kind only
  m_OutLineHighlighter->toggleHighlighter(true, GameManager::ColOutlineHighlighterNormal());
  if (!m_EventOnEnable.empty()) m_EventOnEnable.invoke();
}

// Passes true with the deactivated colour, so the outline is recoloured here and not switched off.
void OnInteractEnvironmentTriggerEvent::onDisabled() {
  if (m_OutLineHighlighter) m_OutLineHighlighter->toggleHighlighter(true, GameManager::ColOutlineHighlighterDeactivated());
}

void OnInteractEnvironmentTriggerEvent::remapRefs(const engine::RefRemap& a_Remap) {
  m_EventOnInteract.remap(a_Remap);
  m_EventOnEnable.remap(a_Remap);
}

// Gates only the pointer colours. onPointerInteract does not ask it, so a trigger without a
// highlighter or collider can still be used.
bool OnInteractEnvironmentTriggerEvent::canHighlight() const {
  return m_OutLineHighlighter && object().activeInHierarchy() && m_Collider && m_Collider->enabled();
}

void OnInteractEnvironmentTriggerEvent::onPointerEnter() {
  if (canHighlight()) m_OutLineHighlighter->toggleHighlighter(true, GameManager::ColOutlineHighlighterSelected());
}

void OnInteractEnvironmentTriggerEvent::onPointerExit() {
  if (canHighlight()) m_OutLineHighlighter->toggleHighlighter(true, GameManager::ColOutlineHighlighterNormal());
}

// The steps are independent, and an unset one is skipped. No used flag is kept, so a second press
// runs them all again.
void OnInteractEnvironmentTriggerEvent::onPointerInteract() {
  if (!m_strTriggerSequenceOnInteract.empty()) TaskManager::ExecuteSequence(m_strTriggerSequenceOnInteract);
  if (!m_strObjectiveTrigger.empty()) ObjectiveManager::TriggerObjective(m_strObjectiveTrigger);
  if (m_OutLineHighlighter) m_OutLineHighlighter->toggleHighlighter(true, GameManager::ColOutlineHighlighterDeactivated());
  if (!m_EventOnInteract.empty()) m_EventOnInteract.invoke();
  if (m_AnimOnInteract) m_AnimOnInteract->play();
}

// ---- hit trigger ----

void OnHitEnvironmentTriggerEvent::onObjectHit() {
  TaskManager::ExecuteSequence(m_strSequenceToTrigger);
  if (!m_OnTrigger.empty()) m_OnTrigger.invoke();
}

// ---- damage zone ----

void OnEnterLocationDamageInflict::onCreated() {
  m_Subscriptions.subscribe<&OnEnterLocationDamageInflict::onLevelEvent>(GAME_EVENT_TYPE::ON_LEVEL_RESTARTED, this);
  m_Subscriptions.subscribe<&OnEnterLocationDamageInflict::onLevelEvent>(GAME_EVENT_TYPE::ON_GAMEPLAY_ENDED, this);
}

// The subscriptions hold this object's address, so they must end before it goes.
void OnEnterLocationDamageInflict::onDestroyed() { m_Subscriptions.unsubscribeAll(); }

void OnEnterLocationDamageInflict::resetDetection() noexcept {
  m_fTimeCounterCompletedInTriggerArea = 0.0f;
  m_bIsPlayerInside = false;
}

void OnEnterLocationDamageInflict::onLevelEvent(const EventHash&) { resetDetection(); }

bool OnEnterLocationDamageInflict::isPlayer(const engine::Collider& a_Other) const {
  return a_Other.object().layer() == world().nameToLayer(GameConsts::LAYER_PLAYER);
}

void OnEnterLocationDamageInflict::onTriggerEnter(engine::Collider& a_Other) {
  // A player with no health left does not start the count.
  if (!isPlayer(a_Other) || PlayerManager::HealthMeter() <= 0) return;
  m_fTimeCounterCompletedInTriggerArea = 0.0f;
  m_bIsPlayerInside = true;
  if (!m_strTriggerSeqOnEnter.empty()) TaskManager::ExecuteSequence(m_strTriggerSeqOnEnter);
}

void OnEnterLocationDamageInflict::onTriggerExit(engine::Collider& a_Other) {
  // With the force flag set, leaving does not stop the damage; disabling the zone, a level restart
  // or the end of gameplay does.
  if (!isPlayer(a_Other) || m_bIsForceDamageOnEnter) return;
  resetDetection();
}

void OnEnterLocationDamageInflict::onUpdate() {
  if (!m_bIsPlayerInside) return;
  m_fTimeCounterCompletedInTriggerArea += world().time().deltaTime();
  if (m_fTimeCounterCompletedInTriggerArea < m_fDamageAfterTime) return;
  // Starts again from zero and drops the overshoot, so one update deals damage at most once. With
  // a limit of 1.0 and frames of 0.4, the counter reads 0.4, 0.8, 1.2, and the third frame hurts.
  m_fTimeCounterCompletedInTriggerArea = 0.0f;
  PlayerManager::InflictDamage(m_iDamageToInflictAfterTime, m_DmgInflictionType);
}

}  // namespace ns_Brindle
