/*
 * Per-frame alert behaviour of a shooting enemy: it fires when the player is seen, in reach and
 * the gun is lined up, otherwise closes in, and in both cases keeps turning toward the player.
 */
#include "enemies/RangedAttackEnemy.hpp"

#include "engine/World.hpp"
#include "player/PlayerManager.hpp"

namespace ns_Brindle {

engine::Transform& RangedAttackEnemy::muzzle() const {
  engine::SceneObject* point = m_GunTransformRayPoint.get();
  return point ? point->transform() : transform();
}

void RangedAttackEnemy::onAlertStateUpdate() {
  const engine::Vec3 player = PlayerManager::GetPosition();
  // Has to run before m_bPlayerSeenThisFrame is read, because it stores that flag. Once the alert
  // is over, returning keeps the chase from restarting an idle enemy.
  if (updateAlertCounter()) return;
  engine::Transform& gun = muzzle();
  const engine::Vec3 direction = engine::normalized(player - gun.position());
  const float distance = engine::distance(player, transform().position());
  const bool inRange = m_bPlayerSeenThisFrame && distance <= m_fMaxDamagePlayerDamageRadius;
  const bool aligned = engine::dot(gun.forward(), transform().forward()) > AIM_MIN_DOT;
  if (inRange && aligned) {
    setTrigger(ANIM_TRIGGER_ATTACK);
    stopNavigation();
  } else if (distance > m_fAlertStoppingDistance) {
    setTrigger(ANIM_TRIGGER_WALK);
    chaseTo(playerPointOnMesh().value_or(player));
    startNavigation();
  }
  // At most this many degrees per frame: 360 * 0.02 s = 7.2.
  const float step = TURN_DEGREES_PER_SECOND * world().time().deltaTime();
  transform().setRotation(
      engine::rotateTowards(engine::lookRotation(gun.forward()), engine::lookRotation(direction), step));
}

}  // namespace ns_Brindle
