#pragma once
#include <string>

#include "enemies/NonStaticEnemy.hpp"

namespace ns_Brindle {

class UnpooledAudioSource;

// Chases the player and strikes within reach; the strike lands from the attack clip's event.
class MeleeAttackEnemy : public NonStaticEnemy {
public:
  // Within reach and this much in front (dot of the body forward and the direction; ~53 degrees).
  static constexpr float STRIKE_MIN_DOT = 0.6f;
  static constexpr float TURN_DEGREES_PER_SECOND = 180.0f;

  ENEMY_ATTACK_TYPE getEnemyAttackType() const override { return ENEMY_ATTACK_TYPE::MELEE; }
  void onAlertStateUpdate() override;
  void onStrikeAttackStart(int a_iStrikeAttackIndex) override;
  void onStrikeAttackHitDetection(int a_iStrikeAttackIndex) override;

  // ---- scene configuration ----
  int m_iStrikeDamage = 10;
  engine::Ref<UnpooledAudioSource> m_ManagedAudioSource;
  std::string m_strAudClipIDPunch1;
  std::string m_strAudClipIDPunch2;
  std::string m_strAudClipIDPunch3;

protected:
  MeleeAttackEnemy() = default;
  MeleeAttackEnemy(const MeleeAttackEnemy&) = default;
  bool isPlayerInStrikeZone(engine::Vec3 a_v3PlayerPosition) const;
};

}  // namespace ns_Brindle
