/*
 * Hands animation events to the enemy behind the animated body. onAnimationEvent matches the event
 * name and calls the method of that name, which forwards to EnemyBase or plays the footstep; with
 * the reference empty it does nothing.
 */
#include "enemies/EnemyAnimationEventHandler.hpp"

#include "audio/UnpooledAudioSource.hpp"
#include "enemies/EnemyBase.hpp"
#include "engine/Animation.hpp"

namespace ns_Brindle {

void EnemyAnimationEventHandler::onStrikeAttackStart(int a_iAttackIndex) {
  if (EnemyBase* enemy = m_EnemyBase.get()) enemy->onStrikeAttackStart(a_iAttackIndex);
}

void EnemyAnimationEventHandler::onStrikeAttack(int a_iAttackIndex) {
  // The strike event lands in onStrikeAttackHitDetection, not in a method of its own name.
  if (EnemyBase* enemy = m_EnemyBase.get()) enemy->onStrikeAttackHitDetection(a_iAttackIndex);
}

void EnemyAnimationEventHandler::onGunFired() {
  if (EnemyBase* enemy = m_EnemyBase.get()) enemy->onGunFired();
}

void EnemyAnimationEventHandler::onFootstep() {
  UnpooledAudioSource* source = m_FootstepAudSrc.get();
  if (source && !m_strAudClipIDFootstep.empty()) source->play(m_strAudClipIDFootstep, false, 1.0f);
}

bool EnemyAnimationEventHandler::onAnimationEvent(const engine::AnimationEvent& a_Event) {
  if (a_Event.name == "onStrikeAttackStart") {
    // An event without an integer argument counts as attack index 0.
    onStrikeAttackStart(a_Event.intArg.value_or(0));
    return true;
  }
  if (a_Event.name == "onStrikeAttack") {
    onStrikeAttack(a_Event.intArg.value_or(0));
    return true;
  }
  if (a_Event.name == "onGunFired") {
    onGunFired();
    return true;
  }
  if (a_Event.name == "onFootstep") {
    onFootstep();
    return true;
  }
  // False is kept for unknown names; a known event returns true even if its target was missing.
  return false;
}

}  // namespace ns_Brindle
