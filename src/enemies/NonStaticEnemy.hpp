#pragma once
// The state machine shared by the enemies that walk the navigation mesh: idle, patrol, sight,
// hearing (gunfire and other enemies' alerts within a walking distance), chase, hit reactions by
// body region, and ragdoll on death.
#include <optional>
#include <string_view>
#include <vector>

#include "core/HandlerSupport.hpp"
#include "enemies/EnemyBase.hpp"
#include "engine/Navigation.hpp"
#include "engine/Ref.hpp"

namespace engine {
class Animator;
class RigidBody;
}  // namespace engine

namespace ns_Brindle {

class EnemyHitCollider;
class EnemyPatrolPoint;
class EventHash;

class NonStaticEnemy : public EnemyBase {
public:
  static constexpr std::string_view ANIM_TRIGGER_WALK = "walk";
  static constexpr std::string_view ANIM_TRIGGER_ATTACK = "Attack_1";
  static constexpr std::string_view ANIM_TRIGGER_IDLE = "Idle";
  static constexpr std::string_view ANIM_TRIGGER_HIT_HEAD = "Hit_head";
  static constexpr std::string_view ANIM_TRIGGER_HIT_BODY = "Hit_body";
  static constexpr std::string_view ANIM_TRIGGER_HIT_RIGHT_SHOULDER = "Hit_shoulder_R";
  static constexpr std::string_view ANIM_TRIGGER_HIT_LEFT_SHOULDER = "Hit_shoulder_L";
  static constexpr std::string_view ANIM_TRIGGER_IDLE_AGONY = "idle_agony";
  static constexpr float TEMP_SUFFER_STATE_TIME = 1.3f;
  // Arrival at a patrol point: within the stopping distance plus this.
  static constexpr float PATROL_ARRIVAL_MARGIN = 0.5f;
  // Sight: dot(forward, direction to the player) at least this (about 75.5 degrees each side).
  static constexpr float SIGHT_MIN_DOT = 0.25f;
  // More than the distance from the player's origin to any point of its collider.
  static constexpr float PLAYER_EXTENT_MARGIN = 2.0f;

  engine::NavAgent* NavMeshAgent() const noexcept { return m_NavMeshAgent.get(); }
  const engine::NavPath& NavMeshPath() const noexcept { return m_NavMeshPath; }

  void activateEnemy() override;
  void deactivateEnemy() override;
  void onDamageInflictedNotKilled(int a_iDamage, ENEMY_HIT_COLLISION a_EnemyHitCollision) override;
  void onStateChanged(ENEMY_STATE l_OldNavState, ENEMY_STATE a_NavState) override;

  virtual void onIdleStateUpdate();
  virtual void onAlertStateUpdate();
  virtual void onSuffferStateUpdate();
  virtual void onPatrolStateUpdate();
  virtual void onAttack() {}
  virtual void onPlayerWeaponFired(const EventHash& a_Args);
  virtual void onAnotherEnemyAlertStarted(const EventHash& a_Args);

  void resetHitColliders();
  void startNavigation();
  void stopNavigation();
  void patrolToPoint(bool a_bIsNextPatrolPointReached);
  void setDestination(engine::Vec3 a_v3Destination);
  // A ray from the body toward the player, within the sight distance and angle, whose first
  // hit is the player.
  bool isPlayerDetected();
  // Hearing: goes ALERT when the walking path to the player is complete and shorter than the
  // hearing distance.
  void alertEnemyOnPlayerProximity();
  void toggleRagdoll(bool a_bIsEnabled);

  EnemyPatrolPoint* NextPatrolDestination() const noexcept { return m_NextPatrolDestination.get(); }
  EnemyPatrolPoint* LastPatrolDestination() const noexcept { return m_LastPatrolDestination.get(); }

  // ---- scene configuration ----
  engine::Ref<engine::NavAgent> m_NavMeshAgent;
  engine::NavPath m_NavMeshPath;
  engine::Ref<engine::Animator> m_Animator;
  float m_fMaxIdleTime = 5.0f;
  float m_fCurrIdleTimeCounter = 0.0f;
  // No default: every template sets it.
  float m_fMaxAlertTime = 0.0f;
  float m_fCurrAlertTimeCounter = 0.0f;
  float m_fPatrolStoppingDistance = 2.0f;
  float m_fPatrollingNavigationSpeed = 0.75f;
  float m_fAlertStoppingDistance = 1.0f;
  float m_fAlertNavigationSpeed = 1.0f;
  engine::Ref<EnemyPatrolPoint> m_NextPatrolDestination;
  engine::Ref<EnemyPatrolPoint> m_LastPatrolDestination;
  float m_fAlertRadius = 15.0f;
  float m_fExtendedAlertRadius = 23.0f;
  std::vector<engine::Ref<EnemyHitCollider>> m_lstEnemyHitColliders;
  std::vector<engine::Ref<engine::RigidBody>> m_lstRagdollRigidbodies;
  ENEMY_HIT_COLLISION m_EnemyHitCollision = ENEMY_HIT_COLLISION::HIT_COLLISION_DEFAULT;
  float m_fTimePassedInSufferState = 0.0f;

protected:
  NonStaticEnemy() = default;
  NonStaticEnemy(const NonStaticEnemy& other);

  // The trigger set on entering IDLE.
  virtual std::string_view idleTrigger() { return ANIM_TRIGGER_IDLE; }
  void setTrigger(std::string_view a_strTrigger);
  void resetTrigger(std::string_view a_strTrigger);
  // Alert counter step shared by the attack kinds: refilled while the player is seen, else run
  // down. True when the alert is over (the enemy went IDLE). Stores whether the player was seen.
  bool updateAlertCounter();
  // The player's origin is the capsule centre, above the walking surface: paths and chase
  // destinations use the surface point under it (a target off the surface would make the
  // navigation search the whole mesh for the nearest polygon). None over no part of the mesh.
  std::optional<engine::Vec3> playerPointOnMesh() const;
  // The chase destination: a new path only once the target moved CHASE_REPATH_DISTANCE from the
  // one the agent walks to (every frame would re-plan a hundred agents' paths for centimetres).
  void chaseTo(engine::Vec3 a_v3Target);
  static constexpr float CHASE_REPATH_DISTANCE = 0.1f;
  bool m_bPlayerSeenThisFrame = false;

private:
  // Where the ragdoll's parts sat on the body when it went limp: a pooled enemy comes back with
  // its hit regions in place, not where they fell.
  struct RagdollPose {
    engine::Vec3 position;
    engine::Quat rotation;
  };
  std::vector<RagdollPose> m_lstRagdollPoses;
  bool m_bIsRagdollOn = false;
  void setAction(void (NonStaticEnemy::*a_Action)()) noexcept {
    m_actNavStateUpdate = static_cast<StateAction>(a_Action);
  }
  EventSubscriptions m_Subscriptions;
};

}  // namespace ns_Brindle
