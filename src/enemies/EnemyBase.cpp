/*
 * Carries an enemy through damage, death and the return to its pool. inflictDamage leads to
 * onKilled, which sets DEAD, informs EnemyManager and starts a delayed return. State changes pass
 * through SetNavState, whose onStateChanged sends the alert events.
 */
#include "enemies/EnemyBase.hpp"

#include <algorithm>
#include <climits>

#include "core/EventManager.hpp"
#include "core/GameConsts.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/PoolHandle.hpp"
#include "enemies/EnemyManager.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

// IReusable is built fresh instead of being copied from the template.
EnemyBase::EnemyBase(const EnemyBase& other)
    : engine::Component(other),
      IEnemy(other),
      IReusable(),
      m_EnemyType(other.m_EnemyType),
      m_strEnemyID(other.m_strEnemyID),
      m_fMaxDamagePlayerDamageRadius(other.m_fMaxDamagePlayerDamageRadius),
      m_iMaxLifeCapacityCounter(other.m_iMaxLifeCapacityCounter),
      m_iCurrentLifeCounter(other.m_iCurrentLifeCounter),
      m_fWaitTimeAfterKilled(other.m_fWaitTimeAfterKilled),
      m_AttackLayerMask(other.m_AttackLayerMask) {}

void EnemyBase::inflictDamage(int a_iDamage, engine::Vec3, ENEMY_HIT_COLLISION a_EnemyHitCollision) {
  const int oldLife = m_iCurrentLifeCounter;
  // In 64 bits so that repeated hits on a corpse cannot overflow.
  const long long wanted = static_cast<long long>(oldLife) - static_cast<long long>(a_iDamage);
  m_iCurrentLifeCounter = static_cast<int>(std::clamp<long long>(wanted, INT_MIN, INT_MAX));
  // Only the hit that crosses zero kills. With 30 life, a hit of 50 leaves -20 and calls onKilled;
  // a further 10 leaves -30 and calls neither branch.
  if (oldLife > 0 && m_iCurrentLifeCounter <= 0)
    onKilled();
  else if (m_iCurrentLifeCounter > 0)
    onDamageInflictedNotKilled(a_iDamage, a_EnemyHitCollision);
}

void EnemyBase::activateEnemy() { object().setActive(true); }

void EnemyBase::deactivateEnemy() {
  // Stopped first, so the pending return cannot fire after the object is switched off.
  stopDeactivateRoutine();
  object().setActive(false);
}

void EnemyBase::onUpdate() {
  if (m_actNavStateUpdate) (this->*m_actNavStateUpdate)();
}

// Going through SetNavState means an enemy returned while alerted still sends its alert-ended
// event.
void EnemyBase::onReturnedToPool() { SetNavState(ENEMY_STATE::NONE); }

void EnemyBase::onRetrievedFromPool() { m_iCurrentLifeCounter = m_iMaxLifeCapacityCounter; }

void EnemyBase::onDamageInflictedNotKilled(int, ENEMY_HIT_COLLISION) {}

void EnemyBase::onKilled() {
  // DEAD must be set before the timer call below, which refuses any other state.
  SetNavState(ENEMY_STATE::DEAD);
  EnemyManager::OnEnemyKilled(this);
  // The kill may have ended the sub-level and sent every enemy back (this one included) before
  // we get here; a routine started now would return whoever holds the object by then.
  startEnemyDeactivateAfterTimer();
}

void EnemyBase::onStrikeAttackStart(int) {}
void EnemyBase::onStrikeAttackHitDetection(int) {}
void EnemyBase::onGunFired() {}

void EnemyBase::onStateChanged(ENEMY_STATE l_OldNavState, ENEMY_STATE a_NavState) {
  const bool wasAlerted = IsAlertedState(l_OldNavState);
  const bool isAlerted = IsAlertedState(a_NavState);
  // ALERT to DEAD sends only the ended event; ALERT to SUFFER sends no end but a new start; IDLE
  // to PATROL sends nothing.
  if (wasAlerted && !isAlerted) {
    EventHash& args = EventManager::GetEventHashtable();
    args.AddObject(GameEventTypeConst::ID_ENEMY_BASE, this);
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_ENEMY_ALERT_ENDED, args);
  }
  if (isAlerted) {
    EventHash& args = EventManager::GetEventHashtable();
    args.AddObject(GameEventTypeConst::ID_ENEMY_BASE, this);
    args.AddBool(GameEventTypeConst::ID_FORCED_ENEMY_ALERT, false);
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_ENEMY_ALERT_STARTED, args);
  }
}

void EnemyBase::SetNavState(ENEMY_STATE a_NavState) {
  if (a_NavState == m_NavState) return;
  const ENEMY_STATE old = m_NavState;
  // Stored before the announcement, so listeners that read NavState see the new state.
  m_NavState = a_NavState;
  onStateChanged(old, a_NavState);
}

void EnemyBase::startEnemyDeactivateAfterTimer() {
  if (m_NavState != ENEMY_STATE::DEAD || !object().activeInHierarchy()) return;
  if (!EnemyManager::IsHandedOut(this)) return;
  // Drops an earlier timer, so at most one return is pending.
  stopDeactivateRoutine();
  PoolHandle<EnemyBase> self(this);  // reads none once this life went back to the pool
  m_coDeactiveOnKilled = world().routines().delay(*this, m_fWaitTimeAfterKilled, [self] {
    EnemyBase* enemy = self.get();
    // Checked again after the wait, since the state may have changed meanwhile.
    if (!enemy || enemy->m_NavState != ENEMY_STATE::DEAD) return;
    EnemyManager::ReturnKilledEnemyToPool(enemy);
  });
}

int EnemyBase::playerLayer() {
  // -2 means not looked up yet; a clone starts there too, because the copy constructor leaves the
  // field out.
  if (m_iPlayerLayer == -2) m_iPlayerLayer = world().nameToLayer(GameConsts::LAYER_PLAYER);
  return m_iPlayerLayer;
}

void EnemyBase::stopDeactivateRoutine() {
  if (m_coDeactiveOnKilled.running()) world().routines().stop(m_coDeactiveOnKilled);
}

}  // namespace ns_Brindle
