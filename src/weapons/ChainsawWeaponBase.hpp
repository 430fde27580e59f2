#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Ref.hpp"
#include "weapons/MeleeWeaponBase.hpp"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace ns_Brindle {

class UnpooledAudioSource;

// The chainsaw: while the trigger is held the motor spins up, idles and cuts. Everything the
// blade touches that can take damage (an enemy hit collider, a smashable) is registered, and
// while cutting every registered collider takes a hit at random intervals. Each motor state
// loops its own sound.
class ChainsawWeaponBase : public MeleeWeaponBase {
public:
  enum class CHAINSAW_STATE : int {
    NONE = 0,
    STATIC = 1,
    ROTATE_START = 2,
    ROTATE_STOP = 3,
    ROTATE_IDLE = 4,
    ROTATE_CUTTING = 5,
  };

  ChainsawWeaponBase();
  // A copy takes the configuration; the registry and state start empty.
  ChainsawWeaponBase(const ChainsawWeaponBase& other);

  int getWeaponDamagePerInstance() override { return m_iDamagePerInterval; }
  void onWeaponSelected() override;
  void startShootingAnim() override;
  void stopShootingAnim() override;
  void onGamePauseToggled(bool a_bIsPaused) override;

  void onUpdate() override;
  void onEnabled() override;
  void onDisabled() override;
  void onTriggerEnter(engine::Collider& a_Collider) override;
  void onTriggerExit(engine::Collider& a_Collider) override;

  CHAINSAW_STATE CurrentChainsawState() const noexcept { return m_CurrentChainsawState; }
  // Enters the state only when it differs from the current one.
  void SetCurrentChainsawState(CHAINSAW_STATE a_State);
  std::size_t RegisteredColliderCount() const noexcept { return m_dictTriggeredColliders.size(); }
  bool IsColliderRegistered(const engine::Collider& a_Collider) const noexcept;

  // ---- scene configuration ----
  int m_iDamagePerInterval = 10;
  float m_fTimeBetweenDamageMin = 0.35f;
  float m_fTimeBetweenDamageMax = 0.6f;
  float m_fTimeBetweenDamageCurrent = 0.5f;
  engine::Ref<engine::SceneObject> m_transformBlade;
  float m_fTimePassedSinceLastDamageInfliction = 0.0f;
  engine::Ref<engine::Animator> m_Animator;
  std::string m_strSawNonRotateIdleAudID;
  std::string m_strSawRotateIdleAudID;
  std::string m_strSawStartAudID;
  std::string m_strSawStopAudID;
  std::string m_strSawCutLoopAudID;
  engine::Ref<UnpooledAudioSource> m_UnpooledAudSrc;
  float m_fTimeInCurrentState = 0.0f;
  float m_fTimeInStartState = 1.0f;
  float m_fTimeInStopState = 1.0f;

private:
  using StateAction = void (ChainsawWeaponBase::*)();
  using Entry = std::pair<engine::InstanceId, engine::Ref<engine::Collider>>;

  void setState(CHAINSAW_STATE a_State);
  void playLoop(const std::string& a_strClip);
  void clearRegistry() noexcept;
  void dropGoneColliders();
  void updateStart();
  void updateStop();
  void updateIdle();
  void updateCutting();
  void hitRegisteredColliders();

  // Touched objects by instance id, in touch order (the order of the hits).
  std::vector<Entry> m_dictTriggeredColliders;
  std::vector<engine::InstanceId> m_stackRemoveColliders;
  // The colliders of one hit pass: a hit can change the registry.
  std::vector<Entry> m_lstHitPass;
  StateAction m_ActionStateUpdate = nullptr;
  CHAINSAW_STATE m_CurrentChainsawState = CHAINSAW_STATE::NONE;
};

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::ChainsawWeaponBase::CHAINSAW_STATE> {
  using E = ns_Brindle::ChainsawWeaponBase::CHAINSAW_STATE;
  static constexpr std::array<std::pair<E, std::string_view>, 6> values{{
      {E::NONE, "NONE"},
      {E::STATIC, "STATIC"},
      {E::ROTATE_START, "ROTATE_START"},
      {E::ROTATE_STOP, "ROTATE_STOP"},
      {E::ROTATE_IDLE, "ROTATE_IDLE"},
      {E::ROTATE_CUTTING, "ROTATE_CUTTING"},
  }};
};
