#pragma once
// A stationary gun: dormant until the player enters its trigger, then it sweeps between two yaw
// limits, locks on and fires while the player is in a clear line within its range, and droops to
// the floor when its lever switches it off.
#include <memory>
#include <vector>

#include "enemies/StaticEnemy.hpp"
#include "engine/Ref.hpp"

namespace engine {
class Material;
class MeshRenderer;
class ParticleEffect;
}  // namespace engine

namespace ns_Brindle {

class UnpooledAudioSource;

class AutomatedTurret : public StaticEnemy {
public:
  static constexpr float ROTATION_SPEED = 0.25f;
  // Switched off once the gun points this close to straight down (dot with world down).
  static constexpr float DROOP_DEAD_DOT = 0.7f;
  static constexpr float DROOP_RATE = 0.1f;

  AutomatedTurret() = default;
  // Settings are copied; the sweep and shot timers start at their defaults.
  AutomatedTurret(const AutomatedTurret& other);

  // Active, state NONE (dormant), dormant material.
  void activateEnemy() override;
  void onStateChanged(ENEMY_STATE l_OldNavState, ENEMY_STATE a_NavState) override;

  virtual void onAlertStateUpdate();
  virtual void onPatrolStateUpdate();
  virtual void onIdleStateUpdate();

  // PATROL and armed material.
  void onTurretTriggeredToActivate();
  // Yaw limits in degrees.
  void setLeftRightMaxYAngle(float a_fLeftMax, float a_fRightMax);
  void fireAtPlayer();
  // IDLE (the droop), dormant material.
  void onSwitchedOff();
  void toggleTurretActivate(bool a_bIsTurretActivate);
  bool isPlayerInSight();

  // ---- scene configuration ----
  engine::Ref<engine::SceneObject> m_transGunMiddle;
  engine::Ref<engine::SceneObject> m_transGunTop;
  float l_fRotationTime = 0.0f;
  float l_fRotationTimeMultiplier = 1.0f;
  float m_fTimeBetweenShots = 0.3f;
  float m_fTimeSinceLastShot = 0.0f;
  float m_fLeftMaxZ = 0.0f;
  float m_fRightMaxZ = 0.0f;
  int m_iDamageOnHit = 10;
  engine::Ref<engine::ParticleEffect> m_particleMuzzleFlash1;
  engine::Ref<engine::ParticleEffect> m_particleMuzzleFlash2;
  engine::Ref<UnpooledAudioSource> m_AudioSoure;
  std::shared_ptr<engine::Material> m_matTurretDeactivated;
  std::shared_ptr<engine::Material> m_matTurretActivated;
  std::vector<engine::Ref<engine::MeshRenderer>> m_lstMeshRenderers;
  float m_fRotTime = 0.0f;

private:
  void setAction(void (AutomatedTurret::*a_Action)()) noexcept {
    m_actNavStateUpdate = static_cast<StateAction>(a_Action);
  }
  void stopMuzzleFlashes();
};

}  // namespace ns_Brindle
