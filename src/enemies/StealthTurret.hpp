#pragma once
// A scene gun that, while enabled, fires rounds of shots forever: at the player while the player
// is inside its range volume, else at decoy points drawn at random. It cannot be destroyed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Ref.hpp"
#include "engine/Reflection.hpp"
#include "environment/IColliderEventReceiver.hpp"

namespace engine {
class ParticleEffect;
}

namespace ns_Brindle {

class ColliderTriggerEngager;
class UnpooledAudioSource;

class StealthTurret : public engine::Component, public IColliderEventReceiver {
public:
  enum class SHOOT_STATE : int { START_DELAY = 0, SHOOT = 1, PAUSE_BETWEEN_ROUND = 2 };

  StealthTurret() = default;
  StealthTurret(const StealthTurret& other);

  int updatePriority() const noexcept override { return -50; }

  SHOOT_STATE CurrentShootState() const noexcept { return m_CurrentShootState; }
  // Stores the state and enters it (also when it is the current one).
  void SetCurrentShootState(SHOOT_STATE a_State);

  void onEnabled() override;
  void onUpdate() override;
  void onTriggerEnterCallback(engine::Collider& a_Collider) override;
  void onTriggerExitCallback(engine::Collider& a_Collider) override;

  void onChangeState(SHOOT_STATE a_State);
  void delayStateUpdate();
  void shootStateUpdate();
  void pauseBetweenRoundStateUpdate();
  // A shot at the player when in range, else at a decoy point; with neither, nothing is fired
  // (the shot still counts toward the round).
  void fireWeapon();

  bool IsPlayerInShootingRange() const noexcept { return m_bIsPlayerinShootingRange; }

  // ---- scene configuration ----
  SHOOT_STATE m_CurrentShootState = SHOOT_STATE::START_DELAY;
  std::uint32_t m_AttackLayerMask = 0;
  float m_fTimeInCurrentState = 0.0f;
  float m_fDelayOnStart = 1.0f;
  float m_fTimeBetweenEachShot = 0.5f;
  int m_iShotsInOneRound = 4;
  int m_iBulletsFiredInCurrentRound = 0;
  float m_fTimeBetweenEachRound = 5.0f;
  float m_fTimeSinceLastShot = 0.0f;
  engine::Ray m_GunRay;
  bool m_bIsPlayerinShootingRange = false;
  engine::Ref<ColliderTriggerEngager> m_ColliderTriggerEngager;
  std::vector<engine::Ref<engine::SceneObject>> m_lstDefaultShootPositions;
  engine::Ref<UnpooledAudioSource> m_AudSrc;
  std::string m_strAudClipOnFire;
  int m_iDefaultShootPositionsCount = 0;
  int m_iDamageOnShot = 10;
  engine::Ref<engine::ParticleEffect> m_GunTracerParticleSystem;
  std::string m_strAudClipOnHitObject;

private:
  using StateAction = void (StealthTurret::*)();
  StateAction m_actStateUpdate = nullptr;
  int m_iPlayerLayer = -2;
};

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::StealthTurret::SHOOT_STATE> {
  using E = ns_Brindle::StealthTurret::SHOOT_STATE;
  static constexpr std::array<std::pair<E, std::string_view>, 3> values{{
      {E::START_DELAY, "START_DELAY"},
      {E::SHOOT, "SHOOT"},
      {E::PAUSE_BETWEEN_ROUND, "PAUSE_BETWEEN_ROUND"},
  }};
};
