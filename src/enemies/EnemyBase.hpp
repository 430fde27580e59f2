#pragma once
// The common base of every pooled enemy: its state property with the alert events, life and
// damage, death with the objective notification, and the post-death return to its pool.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/IReusable.hpp"
#include "enemies/IEnemy.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Routine.hpp"

namespace ns_Brindle {

class EnemyBase : public engine::Component, public IEnemy, public IReusable {
public:
  // The per-frame action of the current state (a member of this class or a subclass).
  using StateAction = void (EnemyBase::*)();

  EnemyBase() = default;
  // A clone keeps the template's settings; it has no routine, no state and no update action.
  EnemyBase(const EnemyBase& other);

  int updatePriority() const noexcept override { return -60; }

  // ---- IEnemy ----
  ENEMY_TYPE getEnemyType() const override { return m_EnemyType; }
  void inflictDamage(int a_iDamage, engine::Vec3 a_v3HitPoint, ENEMY_HIT_COLLISION a_EnemyHitCollision) override;
  ENEMY_ATTACK_TYPE getEnemyAttackType() const override = 0;
  // Makes the scene object active.
  void activateEnemy() override;
  // Stops a pending post-death return and deactivates the scene object.
  void deactivateEnemy() override;

  // Runs the state's action while active.
  void onUpdate() override;

  // ---- IReusable ----
  void onReturnedToPool() override;
  void onRetrievedFromPool() override;

  virtual void onDamageInflictedNotKilled(int a_iDamage, ENEMY_HIT_COLLISION a_EnemyHitCollision);
  virtual void onKilled();
  virtual void onStrikeAttackStart(int a_iStrikeAttackIndex);
  virtual void onStrikeAttackHitDetection(int a_iStrikeAttackIndex);
  virtual void onGunFired();
  // Sends the alert events; every override calls it first.
  virtual void onStateChanged(ENEMY_STATE l_OldNavState, ENEMY_STATE a_NavState);

  const std::string& getID() const noexcept { return m_strEnemyID; }
  void setID(std::string_view a_strID) { m_strEnemyID.assign(a_strID); }
  ENEMY_STATE NavState() const noexcept { return m_NavState; }
  // A different value is stored and announced through onStateChanged; an equal one does nothing.
  void SetNavState(ENEMY_STATE a_NavState);
  // Waits m_fWaitTimeAfterKilled, then returns this enemy, in the life that was killed, to its
  // pool. Started only while the enemy is still handed out and dead.
  void startEnemyDeactivateAfterTimer();
  bool isDeactivatePending() const noexcept { return m_coDeactiveOnKilled.running(); }

  // ---- scene configuration ----
  ENEMY_TYPE m_EnemyType = ENEMY_TYPE::SENTINEL;
  std::string m_strEnemyID;
  float m_fMaxDamagePlayerDamageRadius = 15.0f;
  int m_iMaxLifeCapacityCounter = 100;
  int m_iCurrentLifeCounter = 100;
  float m_fWaitTimeAfterKilled = 2.0f;
  engine::RoutineHandle m_coDeactiveOnKilled;
  ENEMY_STATE m_NavState = ENEMY_STATE::NONE;
  engine::Ray m_RayDetector;
  std::uint32_t m_AttackLayerMask = 0;
  StateAction m_actNavStateUpdate = nullptr;

protected:
  // The layer number of "PLAYER" in this world (looked up once).
  int playerLayer();
  void stopDeactivateRoutine();

private:
  int m_iPlayerLayer = -2;
};

}  // namespace ns_Brindle
