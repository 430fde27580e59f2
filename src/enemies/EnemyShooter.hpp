#pragma once
#include <string>

#include "enemies/RangedAttackEnemy.hpp"

namespace engine {
class ParticleEffect;
}

namespace ns_Brindle {

class UnpooledAudioSource;

// A ranged enemy: the shot is fired from the attack clip's gun-fired event.
class EnemyShooter : public RangedAttackEnemy {
public:
  static constexpr float SHOT_RANGE = 100.0f;

  EnemyShooter() = default;
  EnemyShooter(const EnemyShooter&) = default;

  void onGunFired() override;

  // ---- scene configuration ----
  engine::Ref<engine::ParticleEffect> m_TracerParticleSystem;
  engine::Ref<UnpooledAudioSource> m_WeaponAudSrc;
  std::string m_strWeaponShootAudClipID;
  int m_iGunfireDamage = 8;
};

}  // namespace ns_Brindle
