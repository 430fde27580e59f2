/*
 * Chases an alerted player and starts the attack animation once the player is in the strike zone.
 * The update deals no damage itself: the attack clip's events play the punch sound and, at the
 * moment of the hit, test the zone again before hurting the player.
 */
#include "enemies/MeleeAttackEnemy.hpp"

#include "audio/UnpooledAudioSource.hpp"
#include "engine/Navigation.hpp"
#include "engine/Random.hpp"
#include "engine/World.hpp"
#include "player/PlayerManager.hpp"

namespace ns_Brindle {

bool MeleeAttackEnemy::isPlayerInStrikeZone(engine::Vec3 a_v3PlayerPosition) const {
  const engine::Vec3 toPlayer = a_v3PlayerPosition - transform().position();
  // Both tests must pass. A player 45 degrees off the forward axis gives about 0.71 and can be
  // struck; at 60 degrees the value is 0.5 and the strike is refused.
  return engine::length(toPlayer) <= m_fMaxDamagePlayerDamageRadius &&
         engine::dot(engine::normalized(toPlayer), transform().forward()) > STRIKE_MIN_DOT;
}

void MeleeAttackEnemy::onAlertStateUpdate() {
  const engine::Vec3 player = PlayerManager::GetPosition();
  // True means the alert has ended and the state was set to IDLE. Going on would set walk or
  // attack triggers over the idle one.
  if (updateAlertCounter()) return;
  if (isPlayerInStrikeZone(player)) {
    // Navigation keeps its last destination.
    resetTrigger(ANIM_TRIGGER_WALK);
    setTrigger(ANIM_TRIGGER_ATTACK);
    return;
  }
  const engine::Vec3 direction = engine::normalized(player - transform().position());
  chaseTo(playerPointOnMesh().value_or(player));
  engine::NavAgent* agent = m_NavMeshAgent.get();
  // The agent's own turning is off while the body is turned by hand, at most 180 degrees a second,
  // or 3 degrees in a frame of 1/60 second.
  if (agent) agent->setUpdateRotation(false);
  const float step = TURN_DEGREES_PER_SECOND * world().time().deltaTime();
  transform().setRotation(engine::rotateTowards(transform().rotation(), engine::lookRotation(direction), step));
  if (agent) agent->setUpdateRotation(true);
  setTrigger(ANIM_TRIGGER_WALK);
}

void MeleeAttackEnemy::onStrikeAttackStart(int) {
  UnpooledAudioSource* source = m_ManagedAudioSource.get();
  // The upper bound is exclusive, so the pick is 1, 2 or 3.
  const int pick = world().random().rangeInt(1, 4);
  const std::string& clip = pick == 1 ? m_strAudClipIDPunch1 : pick == 2 ? m_strAudClipIDPunch2 : m_strAudClipIDPunch3;
  if (source && !clip.empty()) source->play(clip, false, 1.0f);
}

void MeleeAttackEnemy::onStrikeAttackHitDetection(int) {
  // A player who stepped away or aside during the swing takes nothing.
  if (isPlayerInStrikeZone(PlayerManager::GetPosition()))
    PlayerManager::InflictDamage(m_iStrikeDamage, DAMAGE_INFLICTION_TYPE::STRIKE);
}

}  // namespace ns_Brindle
