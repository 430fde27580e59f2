/*
 * Runs the lever of one turret, with the enabled flag of m_colTurretSwitch doubling as the lever's
 * armed state. onActivate disarms the lever, finds the turret by id and readies the trigger
 * volume, which later calls back into activateTurret and onLeverActivate. Using the lever goes
 * through onPointerInteract, which switches the turret off and then disarms. Calls that touch the
 * turret after the lookup go through ControlledTurret, so a turret that has moved on counts as
 * absent.
 */
#include "enemies/AutomatedTurretDeactivator.hpp"

#include "audio/SoundConst.hpp"
#include "audio/SoundManager.hpp"
#include "core/GameManager.hpp"
#include "enemies/AutomatedTurret.hpp"
#include "enemies/AutomatedTurretTrigger.hpp"
#include "enemies/EnemyManager.hpp"
#include "engine/Animation.hpp"
#include "engine/Physics.hpp"
#include "engine/Text.hpp"
#include "environment/OutlineHighlighter.hpp"

namespace ns_Brindle {

// Copies the scene configuration only. The outline starts again as off and white, whatever the
// source was showing.
AutomatedTurretDeactivator::AutomatedTurretDeactivator(const AutomatedTurretDeactivator& other)
    : EnemyDependantBase(other),
      IPointerOver(other),
      m_colTurretSwitch(other.m_colTurretSwitch),
      m_OutlineHighlighterGrp(other.m_OutlineHighlighterGrp),
      m_AutomatedTurretTrigger(other.m_AutomatedTurretTrigger),
      m_TurretLeverAnimator(other.m_TurretLeverAnimator),
      m_bIsTurretActivatedOnStart(other.m_bIsTurretActivatedOnStart) {}

AutomatedTurret* AutomatedTurretDeactivator::ControlledTurret() const {
  // A turret object that went back to its pool (and maybe came out again under another id)
  // is no longer this lever's.
  AutomatedTurret* turret = m_AutomatedTurret.get();
  // The id test ignores case, so a lever for "Gate_A" still matches a turret spawned as "gate_a".
  if (!turret || !engine::equalsIgnoreCase(turret->getID(), m_strEnemyID)) return nullptr;
  return turret;
}

bool AutomatedTurretDeactivator::isLeverEnabled() const {
  const engine::Collider* lever = m_colTurretSwitch.get();
  return lever && lever->enabled();
}

void AutomatedTurretDeactivator::onActivate() {
  // Disarming comes first because onLeverActivate returns early on an enabled collider; a lever
  // left armed would otherwise skip its outline and animation below.
  onDeactivate();
  // Emptied before the lookup, so a failed search leaves no turret from an earlier activation. An
  // enemy of another class also ends as null through the dynamic_cast.
  m_AutomatedTurret = static_cast<AutomatedTurret*>(nullptr);
  if (EnemyBase* enemy = EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::AUTOMATED_TURRET, m_strEnemyID))
    m_AutomatedTurret = dynamic_cast<AutomatedTurret*>(enemy);
  if (AutomatedTurretTrigger* trigger = m_AutomatedTurretTrigger.get()) trigger->onActivate();
  if (m_bIsTurretActivatedOnStart) onLeverActivate();
}

void AutomatedTurretDeactivator::onDeactivate() {
  if (engine::Collider* lever = m_colTurretSwitch.get()) lever->setEnabled(false);
  toggleOutline(false, GameManager::ColOutlineHighlighterDeactivated());
}

void AutomatedTurretDeactivator::onLeverActivate() {
  engine::Collider* lever = m_colTurretSwitch.get();
  // An armed lever is left alone, which keeps a second call from firing the lever animation again.
  if (!lever || lever->enabled()) return;
  lever->setEnabled(true);
  toggleOutline(true, GameManager::ColOutlineHighlighterNormal());
  if (engine::Animator* animator = m_TurretLeverAnimator.get()) animator->setTrigger(ANIM_TRIG_LEVER_ON);
}

void AutomatedTurretDeactivator::activateTurret() {
  if (AutomatedTurret* turret = ControlledTurret()) turret->onTurretTriggeredToActivate();
}

void AutomatedTurretDeactivator::onInteract() {
  AutomatedTurret* turret = ControlledTurret();
  if (!turret) return;
  // The volume is shut before the turret is switched off, so walking in cannot wake it again; this
  // also plays the volume's sound.
  if (AutomatedTurretTrigger* trigger = m_AutomatedTurretTrigger.get()) trigger->onDeactivate();
  turret->onSwitchedOff();
  if (engine::Animator* animator = m_TurretLeverAnimator.get()) animator->setTrigger(ANIM_TRIG_LEVER_ON_TO_OFF);
  SoundManager::PlayAudio(SoundConst::AUD_SRC_TURRET_LEVER, SoundConst::AUD_CLIP_TURRET_LEVER, false, 1.0f,
                          AUDIO_SRC_TYPES::AUD_SRC_SFX);
}

void AutomatedTurretDeactivator::onPointerEnter() {
  // Hovering only recolours a lever that is armed and still has its turret, so a disarmed one
  // keeps its outline off.
  if (isLeverEnabled() && ControlledTurret()) toggleOutline(true, GameManager::ColOutlineHighlighterSelected());
}

void AutomatedTurretDeactivator::onPointerExit() {
  if (isLeverEnabled() && ControlledTurret()) toggleOutline(true, GameManager::ColOutlineHighlighterNormal());
}

void AutomatedTurretDeactivator::onPointerInteract() {
  onInteract();
  // Runs even when onInteract found no turret, so one use always disarms the lever.
  onDeactivate();
}

void AutomatedTurretDeactivator::toggleOutline(bool a_bIsOn, engine::Color a_Colour) {
  // The request is stored even without a highlighter group, so isOutlineOn and outlineColour
  // report the last one made.
  m_bIsOutlineOn = a_bIsOn;
  m_colOutline = a_Colour;
  if (OutlineHighlighterGroup* outline = m_OutlineHighlighterGrp.get()) outline->toggleHighlighter(a_bIsOn, a_Colour);
}

}  // namespace ns_Brindle
