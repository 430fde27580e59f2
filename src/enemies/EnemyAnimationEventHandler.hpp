#pragma once
#include <string>

#include "engine/Object.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

class EnemyBase;
class UnpooledAudioSource;

// On the animated body: passes the attack clips' events to the enemy.
//   "onStrikeAttackStart" (int index), "onStrikeAttack" (int index), "onGunFired", and
//   "onFootstep" from the walk clips, which plays the footstep clip on the footstep source.
class EnemyAnimationEventHandler : public engine::Component {
public:
  EnemyAnimationEventHandler() = default;
  EnemyAnimationEventHandler(const EnemyAnimationEventHandler&) = default;

  void onStrikeAttackStart(int a_iAttackIndex);
  void onStrikeAttack(int a_iAttackIndex);
  void onGunFired();
  void onFootstep();

  bool onAnimationEvent(const engine::AnimationEvent& a_Event) override;

  engine::Ref<EnemyBase> m_EnemyBase;
  engine::Ref<UnpooledAudioSource> m_FootstepAudSrc;
  std::string m_strAudClipIDFootstep;
};

}  // namespace ns_Brindle
