/*
 * Runs a walking enemy as a state machine: it idles, patrols, chases when alerted, reacts to hits
 * and falls as a ragdoll when dead. onStateChanged prepares the agent, animator and timers for the
 * new state and chooses the update method, which in turn asks for the next state through
 * SetNavState. Sight uses a ray to the player; weapon fire and other enemies' alerts use walking
 * distance instead. ALERT has an empty update here, left to subclasses, which can call
 * updateAlertCounter to let the alert run out.
 */
#include "enemies/NonStaticEnemy.hpp"

#include <algorithm>
#include <cmath>

#include "core/EventHash.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "enemies/EnemyHitCollider.hpp"
#include "enemies/EnemyPatrolPoint.hpp"
#include "enemies/PatrolManager.hpp"
#include "engine/Animation.hpp"
#include "engine/Physics.hpp"
#include "engine/World.hpp"
#include "player/PlayerManager.hpp"

namespace ns_Brindle {

NonStaticEnemy::NonStaticEnemy(const NonStaticEnemy& other) = default;

void NonStaticEnemy::activateEnemy() {
  EnemyBase::activateEnemy();
  // Clears what an earlier activation may have left, so that one event does not reach this enemy
  // twice.
  m_Subscriptions.unsubscribeAll();
  m_Subscriptions.subscribe<&NonStaticEnemy::onPlayerWeaponFired>(GAME_EVENT_TYPE::ON_WEAPON_FIRED, this);
  m_Subscriptions.subscribe<&NonStaticEnemy::onAnotherEnemyAlertStarted>(GAME_EVENT_TYPE::ON_ENEMY_ALERT_STARTED, this);
  m_NavMeshPath.clear();
  toggleRagdoll(false);
  resetHitColliders();
  m_LastPatrolDestination.reset();
  // The pool's user moves the transform before activating, so the agent has to be brought to the
  // same spot.
  if (engine::NavAgent* agent = m_NavMeshAgent.get()) agent->warp(transform().position());
  // Written as a negation so that NaN is reported too. With 0, entering ALERT sets the counter to
  // 0, and the first updateAlertCounter that does not see the player finds it at or below 0.
  if (!(m_fMaxAlertTime > 0))
    logError("NonStaticEnemy::activateEnemy:: '" + object().name() +
             "' has no m_fMaxAlertTime (it must be above 0); its alerts end at once");
  // Comes last because entering IDLE sets an animation trigger, and toggleRagdoll has to switch
  // the animator back on first.
  SetNavState(ENEMY_STATE::IDLE);
}

void NonStaticEnemy::deactivateEnemy() {
  EnemyBase::deactivateEnemy();
  toggleRagdoll(false);
  // An enemy resting in its pool must not be alerted by shots or by other enemies.
  m_Subscriptions.unsubscribeAll();
  SetNavState(ENEMY_STATE::NONE);
}

void NonStaticEnemy::onDamageInflictedNotKilled(int, ENEMY_HIT_COLLISION a_EnemyHitCollision) {
  // Stored before the state change, because entering SUFFER reads it to choose the hit animation.
  m_EnemyHitCollision = a_EnemyHitCollision;
  // From SUFFER this passes through DAMAGE_INFLICTED again, so a hit restarts the reaction.
  if (m_NavState != ENEMY_STATE::DEAD) SetNavState(ENEMY_STATE::DAMAGE_INFLICTED);
}

void NonStaticEnemy::onStateChanged(ENEMY_STATE l_OldNavState, ENEMY_STATE a_NavState) {
  EnemyBase::onStateChanged(l_OldNavState, a_NavState);
  switch (a_NavState) {
    case ENEMY_STATE::NONE:
      m_actNavStateUpdate = nullptr;
      m_NextPatrolDestination.reset();
      break;
    case ENEMY_STATE::IDLE:
      stopNavigation();
      // m_NextPatrolDestination is deliberately not cleared here: the next PATROL uses it to tell
      // that a point was reached and to move on from it.
      m_fCurrIdleTimeCounter = 0;
      m_fCurrAlertTimeCounter = 0;
      setTrigger(idleTrigger());
      setAction(&NonStaticEnemy::onIdleStateUpdate);
      break;
    case ENEMY_STATE::PATROL:
      if (engine::NavAgent* agent = m_NavMeshAgent.get()) {
        agent->setSpeed(m_fPatrollingNavigationSpeed);
        agent->setStoppingDistance(m_fPatrolStoppingDistance);
      }
      startNavigation();
      setTrigger(ANIM_TRIGGER_WALK);
      setAction(&NonStaticEnemy::onPatrolStateUpdate);
      // A destination still set means the last patrol ended in IDLE, so the route continues.
      // ALERT, DEAD and NONE clear it, and the route then starts afresh.
      patrolToPoint(static_cast<bool>(m_NextPatrolDestination));
      break;
    case ENEMY_STATE::ALERT:
      startNavigation();
      if (engine::NavAgent* agent = m_NavMeshAgent.get()) {
        agent->setSpeed(m_fAlertNavigationSpeed);
        agent->setStoppingDistance(m_fAlertStoppingDistance);
      }
      m_NextPatrolDestination.reset();
      // An alert begins with its full time, even when it was raised by noise or a hit and the
      // player is not in sight.
      m_fCurrAlertTimeCounter = m_fMaxAlertTime;
      setAction(&NonStaticEnemy::onAlertStateUpdate);
      break;
    case ENEMY_STATE::DEAD:
      stopNavigation();
      toggleRagdoll(true);
      m_actNavStateUpdate = nullptr;
      m_NextPatrolDestination.reset();
      break;
    case ENEMY_STATE::SUFFER: {
      stopNavigation();
      // Replaces the old target with the enemy's own position, so a later resume does not carry on
      // the interrupted walk.
      setDestination(transform().position());
      m_fTimePassedInSufferState = 0;
      std::string_view trigger = ANIM_TRIGGER_HIT_BODY;
      switch (m_EnemyHitCollision) {
        case ENEMY_HIT_COLLISION::HIT_COLLISION_HEAD: trigger = ANIM_TRIGGER_HIT_HEAD; break;
        case ENEMY_HIT_COLLISION::HIT_COLLISION_LEFT_SHOULDER:
        case ENEMY_HIT_COLLISION::HIT_COLLISION_LEFT_ARM: trigger = ANIM_TRIGGER_HIT_LEFT_SHOULDER; break;
        case ENEMY_HIT_COLLISION::HIT_COLLISION_RIGHT_SHOULDER:
        case ENEMY_HIT_COLLISION::HIT_COLLISION_RIGHT_ARM: trigger = ANIM_TRIGGER_HIT_RIGHT_SHOULDER; break;
        default: break;
      }
      setTrigger(trigger);
      setAction(&NonStaticEnemy::onSuffferStateUpdate);
      break;
    }
    case ENEMY_STATE::DAMAGE_INFLICTED:
      stopNavigation();
      setDestination(transform().position());
      m_actNavStateUpdate = nullptr;
      // DAMAGE_INFLICTED is a mere passage to SUFFER. Setup for it has to stand before this call,
      // or it would overwrite what SUFFER has just prepared.
      SetNavState(ENEMY_STATE::SUFFER);
      break;
  }
}

void NonStaticEnemy::onIdleStateUpdate() {
  m_fCurrIdleTimeCounter += world().time().deltaTime();
  // Sight is tested before the timer, so a player seen in the frame the idle time runs out raises
  // the alert instead of a patrol.
  if (isPlayerDetected())
    SetNavState(ENEMY_STATE::ALERT);
  else if (m_fCurrIdleTimeCounter > m_fMaxIdleTime)
    SetNavState(ENEMY_STATE::PATROL);
}

void NonStaticEnemy::onAlertStateUpdate() {}

void NonStaticEnemy::onSuffferStateUpdate() {
  m_fTimePassedInSufferState += world().time().deltaTime();
  // A hit leads to ALERT even when the player was not seen, so a shot from behind still starts a
  // chase.
  if (m_fTimePassedInSufferState > TEMP_SUFFER_STATE_TIME) SetNavState(ENEMY_STATE::ALERT);
}

void NonStaticEnemy::onPatrolStateUpdate() {
  if (isPlayerDetected()) {
    SetNavState(ENEMY_STATE::ALERT);
    return;
  }
  const engine::NavAgent* agent = m_NavMeshAgent.get();
  if (!agent) return;
  const float remaining = agent->remainingDistance();
  // A distance that is infinite or NaN does not count as arrival. An enemy without a patrol point
  // has its own position as destination, so it can arrive at once and go back to IDLE.
  if (std::isfinite(remaining) && remaining <= agent->stoppingDistance() + PATROL_ARRIVAL_MARGIN)
    SetNavState(ENEMY_STATE::IDLE);
}

void NonStaticEnemy::onPlayerWeaponFired(const EventHash&) { alertEnemyOnPlayerProximity(); }

void NonStaticEnemy::onAnotherEnemyAlertStarted(const EventHash& a_Args) {
  const bool forced = a_Args.GetBool(GameEventTypeConst::ID_FORCED_ENEMY_ALERT).value_or(false);
  // The enemy's own alert event comes back to it here and is ignored; a forced alert goes through
  // regardless of the enemy it names.
  if (!forced && a_Args.GetObject<EnemyBase>(GameEventTypeConst::ID_ENEMY_BASE) == this) return;
  alertEnemyOnPlayerProximity();
}

void NonStaticEnemy::resetHitColliders() {
  for (const auto& ref : m_lstEnemyHitColliders)
    if (EnemyHitCollider* c = ref.get()) c->reset();
}

void NonStaticEnemy::startNavigation() {
  if (engine::NavAgent* agent = m_NavMeshAgent.get()) agent->resume();
}

void NonStaticEnemy::stopNavigation() {
  if (engine::NavAgent* agent = m_NavMeshAgent.get()) agent->stop();
}

// Keeps the last two points so that the PatrolManager can take them into account. Starting afresh
// it is asked with null and null and gives, say, A; on arrival it is asked with A and null and
// gives B; then with B and A.
void NonStaticEnemy::patrolToPoint(bool a_bIsNextPatrolPointReached) {
  EnemyPatrolPoint* current = nullptr;
  EnemyPatrolPoint* last = nullptr;
  if (a_bIsNextPatrolPointReached) {
    current = m_NextPatrolDestination.get();
    last = m_LastPatrolDestination.get();
  } else {
    m_LastPatrolDestination.reset();
  }
  EnemyPatrolPoint* next = PatrolManager::GetNextPatrolPoint(this, current, last);
  m_NextPatrolDestination = next;
  m_LastPatrolDestination = current;
  // Without a next point the enemy stays where it is.
  setDestination(next ? next->transform().position() : transform().position());
}

void NonStaticEnemy::setDestination(engine::Vec3 a_v3Destination) {
  if (engine::NavAgent* agent = m_NavMeshAgent.get()) agent->setDestination(a_v3Destination);
}

bool NonStaticEnemy::isPlayerDetected() {
  const engine::Vec3 origin = transform().position();
  m_RayDetector.origin = origin;
  const engine::Vec3 toPlayer = PlayerManager::GetPosition() - origin;
  m_RayDetector.direction = engine::normalized(toPlayer);
  // The cheap tests first, with the same outcome: a player beyond the ray's reach or outside
  // the angle cannot be its first hit.
  const float reach = m_fAlertRadius + PLAYER_EXTENT_MARGIN;
  const float toPlayerSqr = engine::sqrLength(toPlayer);
  // Compares squares to spare a root. With a radius of 20 and a margin of 1, a player centred 20.5
  // away may still be touched by the ray, while one at 21.5 cannot be.
  if (toPlayerSqr > reach * reach) return false;
  if (engine::dot(transform().forward(), m_RayDetector.direction) < SIGHT_MIN_DOT) return false;
  auto* physics = world().findService<engine::PhysicsWorld>();
  if (!physics) return false;
  // For the same reason the ray can end that margin past the player: what lies beyond cannot
  // be the player, and the shorter ray searches less of a crowded level.
  const float length = std::min(m_fAlertRadius, std::sqrt(toPlayerSqr) + PLAYER_EXTENT_MARGIN);
  // The first object hit must be on the player layer, so a wall in the mask hides the player. With
  // the same numbers, a player 5 away gets a ray of 6, and one 19.5 away gets the full 20.
  const std::optional<engine::RaycastHit> hit = physics->raycast(m_RayDetector, length, m_AttackLayerMask);
  return hit && hit->object().layer() == playerLayer();
}

void NonStaticEnemy::alertEnemyOnPlayerProximity() {
  // Alerted and dead enemies have nothing to gain from the test, and the two hurt states lead to
  // ALERT by themselves.
  switch (m_NavState) {
    case ENEMY_STATE::ALERT:
    case ENEMY_STATE::DEAD:
    case ENEMY_STATE::SUFFER:
    case ENEMY_STATE::DAMAGE_INFLICTED: return;
    default: break;
  }
  engine::NavAgent* agent = m_NavMeshAgent.get();
  if (!agent || !agent->isActiveAndEnabled()) return;
  // A player over no part of the mesh gets no path.
  const std::optional<engine::Vec3> ground = playerPointOnMesh();
  // The path object is reused between calls, so it is emptied before the early return to keep no
  // route from an earlier test.
  m_NavMeshPath.clear();
  if (!ground) return;
  agent->calculatePath(*ground, m_NavMeshPath);
  // A partial path ends short of the player, so its length would make an unreachable player look
  // near.
  if (m_NavMeshPath.status() != engine::NavPathStatus::Complete) return;
  // Measures the walk, not the straight line: a player just behind a wall but a long way round
  // does not raise the alert.
  if (PatrolManager::GetNavDistanceToTarget(&m_NavMeshPath) < m_fExtendedAlertRadius) SetNavState(ENEMY_STATE::ALERT);
}

// Sets a new destination only when the target has moved at least CHASE_REPATH_DISTANCE from the
// current one, which spares a path search in each frame of a chase. An agent with no path, present
// or pending, gets the destination regardless.
void NonStaticEnemy::chaseTo(engine::Vec3 a_v3Target) {
  engine::NavAgent* agent = m_NavMeshAgent.get();
  if (!agent) return;
  const bool walking = agent->pathPending() || agent->hasPath();
  if (walking && engine::sqrDistance(agent->destination(), a_v3Target) < CHASE_REPATH_DISTANCE * CHASE_REPATH_DISTANCE)
    return;
  agent->setDestination(a_v3Target);
}

// Empty when there is no navigation service or no mesh within the search extents. A chase then
// falls back to the player's raw position, while the proximity alert gives up.
std::optional<engine::Vec3> NonStaticEnemy::playerPointOnMesh() const {
  auto* navigation = world().findService<engine::NavigationWorld>();
  if (!navigation) return std::nullopt;
  const float height = navigation->settings().agentHeight;
  return navigation->nearestPoint(PlayerManager::GetPosition(), {0.5f, height, 0.5f});
}

// The animator and the physics bodies would both move the same skeleton, so one is switched off as
// the other is switched on.
void NonStaticEnemy::toggleRagdoll(bool a_bIsEnabled) {
  if (engine::Animator* animator = m_Animator.get()) animator->setEnabled(!a_bIsEnabled);
  for (const auto& ref : m_lstRagdollRigidbodies)
    if (engine::RigidBody* body = ref.get()) body->setKinematic(!a_bIsEnabled);
}

void NonStaticEnemy::setTrigger(std::string_view a_strTrigger) {
  if (engine::Animator* animator = m_Animator.get()) animator->setTrigger(a_strTrigger);
}

void NonStaticEnemy::resetTrigger(std::string_view a_strTrigger) {
  if (engine::Animator* animator = m_Animator.get()) animator->resetTrigger(a_strTrigger);
}

// Seeing the player refills the counter; otherwise it runs down by the frame time, so a maximum of
// 5 ends the alert after about five seconds without sight. On true the state has already been set
// to IDLE, and the caller must do no more alert work in that frame.
bool NonStaticEnemy::updateAlertCounter() {
  m_bPlayerSeenThisFrame = isPlayerDetected();
  if (m_bPlayerSeenThisFrame)
    m_fCurrAlertTimeCounter = m_fMaxAlertTime;
  else
    m_fCurrAlertTimeCounter -= world().time().deltaTime();
  if (m_fCurrAlertTimeCounter <= 0) {
    SetNavState(ENEMY_STATE::IDLE);
    return true;
  }
  return false;
}

}  // namespace ns_Brindle
