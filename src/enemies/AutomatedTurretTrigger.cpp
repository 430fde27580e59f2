/*
 * Turns the player's entry into the volume into a single wake-up: the volume shuts itself, then
 * the linked lever starts the turret and becomes armed. The lever's onActivate enables the volume
 * again for the next spawn.
 */
#include "enemies/AutomatedTurretTrigger.hpp"

#include "audio/SoundConst.hpp"
#include "audio/SoundManager.hpp"
#include "core/GameConsts.hpp"
#include "enemies/AutomatedTurretDeactivator.hpp"
#include "engine/Physics.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

void AutomatedTurretTrigger::onActivate() {
  if (engine::Collider* volume = m_colTrigger.get()) volume->setEnabled(true);
}

void AutomatedTurretTrigger::onDeactivate() {
  if (engine::Collider* volume = m_colTrigger.get()) volume->setEnabled(false);
  SoundManager::PlayAudio(SoundConst::AUD_SRC_TURRET_TRIG_ACTIVATE, SoundConst::AUD_CLIP_TURRET_TRIG_ACTIVATE, false,
                          1.0f, AUDIO_SRC_TYPES::AUD_SRC_SFX);
}

void AutomatedTurretTrigger::onTriggerEnter(engine::Collider& a_Other) {
  if (a_Other.object().layer() != world().nameToLayer(GameConsts::LAYER_PLAYER)) return;
  AutomatedTurretDeactivator* lever = m_TurretDeactivator.get();
  // Checked before onDeactivate, so a volume with no lever stays enabled and silent.
  if (!lever) return;
  onDeactivate();
  lever->activateTurret();
  lever->onLeverActivate();
}

}  // namespace ns_Brindle
