/*
 * Fires one shot when the gun-fired event arrives. The tracer and the sound play first, whether or
 * not the shot hits; then a single ray from the muzzle along its forward axis decides whether the
 * player is hurt.
 */
#include "enemies/EnemyShooter.hpp"

#include "audio/EffectsManager.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "engine/Particles.hpp"
#include "engine/Physics.hpp"
#include "engine/World.hpp"
#include "player/PlayerManager.hpp"

namespace ns_Brindle {

void EnemyShooter::onGunFired() {
  if (engine::ParticleEffect* tracer = m_TracerParticleSystem.get()) tracer->play();
  UnpooledAudioSource* source = m_WeaponAudSrc.get();
  if (source && !m_strWeaponShootAudClipID.empty()) source->play(m_strWeaponShootAudClipID, false, 1.0f);

  engine::Transform& gun = muzzle();
  auto* physics = world().findService<engine::PhysicsWorld>();
  if (!physics) return;
  const std::optional<engine::RaycastHit> hit =
      physics->raycast(engine::Ray{gun.position(), gun.forward()}, SHOT_RANGE, m_AttackLayerMask);
  // The ray gives one hit, so another object of the mask that it meets first takes the shot and
  // the player stays unhurt.
  if (!hit || hit->object().layer() != playerLayer()) return;
  const engine::Vec3 point = hit->point;
  const engine::Vec3 normal = hit->normal;
  PlayerManager::InflictDamage(m_iGunfireDamage, DAMAGE_INFLICTION_TYPE::GUNFIRE);
  // The effect is placed where the ray struck, turned along the surface normal.
  if (EffectsBase* effect = EffectsManager::getEffectsBase())
    effect->transform().setPositionAndRotation(point, engine::lookRotation(normal));
}

}  // namespace ns_Brindle
