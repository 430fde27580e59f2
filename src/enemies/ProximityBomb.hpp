#pragma once
// A pooled bomb: something of its attack layers entering its volume arms it; it explodes a fixed
// time later, hurting the player within reach, waking the mobile enemies near the player and
// counting as a kill.
#include <memory>
#include <string_view>
#include <vector>

#include "enemies/StaticEnemy.hpp"
#include "engine/Ref.hpp"
#include "environment/IColliderEventReceiver.hpp"

namespace engine {
class Animator;
class Material;
class MeshRenderer;
class ParticleEffect;
}  // namespace engine

namespace ns_Brindle {

class ColliderTriggerEngager;
class UnpooledAudioSource;

class ProximityBomb : public StaticEnemy, public IColliderEventReceiver {
public:
  static constexpr std::string_view ANIM_TRIGGER_START_DETONATE = "StartDetonate";
  static constexpr std::string_view ANIM_TRIGGER_IDLE = "Idle";

  ProximityBomb() = default;
  ProximityBomb(const ProximityBomb& other);

  // Full damage at the bomb, none at the edge of the reach; nothing with a reach of 0 or less.
  static int BlastDamage(int a_iBlastDamageMax, float a_fDistance, float a_fRadius);

  void activateEnemy() override;
  void deactivateEnemy() override;
  void onStateChanged(ENEMY_STATE l_OldNavState, ENEMY_STATE a_NavState) override;
  virtual void onAlertStateUpdate();
  void toggleAlertedMat(bool a_bIsAlerted);

  void onTriggerEnterCallback(engine::Collider& a_Collider) override;
  void onTriggerExitCallback(engine::Collider&) override {}

  // ---- scene configuration ----
  float m_fDetonationTimeAfterAlert = 2.0f;
  float m_fCurrTimeInAlertMode = 0.0f;
  int m_iBlastDamageMax = 20;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::ParticleEffect> m_BlastParticleSystem;
  engine::Ref<engine::SceneObject> m_ProximityBombBody;
  engine::Ref<UnpooledAudioSource> m_AudioSrc;
  std::shared_ptr<engine::Material> m_matAlerted;
  std::shared_ptr<engine::Material> m_matIdle;
  std::vector<engine::Ref<engine::MeshRenderer>> m_lstRenderers;
  // The arming volume.
  engine::Ref<ColliderTriggerEngager> m_ColliderTriggerEngager;

private:
  void setAction(void (ProximityBomb::*a_Action)()) noexcept {
    m_actNavStateUpdate = static_cast<StateAction>(a_Action);
  }
  void explode();
  void stopAudio();
};

}  // namespace ns_Brindle
