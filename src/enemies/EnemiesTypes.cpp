/*
 * Describes the enemy classes to the engine's type registry, pairing each full type name with its
 * fields, base and callable methods. A field's string is tied to a member pointer, so the text and
 * the C++ member can differ without a compile error. Derived classes name their base and list only
 * further fields, and apart from AbsComponentHandler each base is registered here before the
 * classes that use it. Members that hold run-time state, such as EnemyBase's current state and
 * update action, are left out.
 */
#include "enemies/EnemiesTypes.hpp"

#include "enemies/AutomatedTurret.hpp"
#include "enemies/AutomatedTurretDeactivator.hpp"
#include "enemies/AutomatedTurretTrigger.hpp"
#include "enemies/EnemyAnimationEventHandler.hpp"
#include "enemies/EnemyBase.hpp"
#include "enemies/EnemyDependantBase.hpp"
#include "enemies/EnemyHitCollider.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/EnemyPatrolPoint.hpp"
#include "enemies/EnemySentinel.hpp"
#include "enemies/EnemyShooter.hpp"
#include "enemies/EnemyZombie.hpp"
#include "enemies/MeleeAttackEnemy.hpp"
#include "enemies/NonStaticEnemy.hpp"
#include "enemies/ProximityBomb.hpp"
#include "enemies/RangedAttackEnemy.hpp"
#include "enemies/StaticEnemy.hpp"
#include "enemies/StealthTurret.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "engine/Animation.hpp"
#include "engine/Navigation.hpp"
#include "engine/Particles.hpp"
#include "engine/Physics.hpp"
#include "engine/PhysicsTypes.hpp"
#include "engine/Registration.hpp"
#include "engine/Render.hpp"
#include "environment/ColliderTriggerEngager.hpp"
#include "environment/OutlineHighlighter.hpp"

namespace ns_Brindle {

// A new enemy class needs its own entry here, placed after that of its base. Renaming a member
// means updating its pointer, while changing the string also changes the name under which the
// field is found.
void registerEnemiesTypes(engine::TypeRegistry& registry) {
  using engine::registerType;

  // The builder is kept in a variable because the layer mask is added through a separate function
  // that needs its info().
  auto enemyBase = registerType<EnemyBase>(registry, "ns_Brindle.EnemyBase");
  // EnemyBase::onRetrievedFromPool overwrites m_iCurrentLifeCounter with
  // m_iMaxLifeCapacityCounter. With a maximum of 150 and a current value of 40, an enemy taken
  // from the pool by that method starts with 150.
  enemyBase.field("m_EnemyType", &EnemyBase::m_EnemyType)
      .field("m_strEnemyID", &EnemyBase::m_strEnemyID)
      .field("m_fMaxDamagePlayerDamageRadius", &EnemyBase::m_fMaxDamagePlayerDamageRadius)
      .field("m_iMaxLifeCapacityCounter", &EnemyBase::m_iMaxLifeCapacityCounter)
      .field("m_iCurrentLifeCounter", &EnemyBase::m_iCurrentLifeCounter)
      .field("m_fWaitTimeAfterKilled", &EnemyBase::m_fWaitTimeAfterKilled);
  // A mask in data: a number or a list of layer names.
  engine::addLayerMaskField(enemyBase.info(), "m_AttackLayerMask", &EnemyBase::m_AttackLayerMask);

  // Adds no fields of its own; the link to EnemyBase is the whole entry, and the turret and the
  // bomb below build on it.
  registerType<StaticEnemy>(registry, "ns_Brindle.StaticEnemy").base<EnemyBase>();
  // Common settings of the melee and ranged branches. Patrol and alert each have their own
  // stopping distance and navigation speed, so tuning one leaves the other unchanged.
  registerType<NonStaticEnemy>(registry, "ns_Brindle.NonStaticEnemy")
      .base<EnemyBase>()
      .field("m_NavMeshAgent", &NonStaticEnemy::m_NavMeshAgent)
      .field("m_Animator", &NonStaticEnemy::m_Animator)
      .field("m_fMaxIdleTime", &NonStaticEnemy::m_fMaxIdleTime)
      .field("m_fMaxAlertTime", &NonStaticEnemy::m_fMaxAlertTime)
      .field("m_fPatrolStoppingDistance", &NonStaticEnemy::m_fPatrolStoppingDistance)
      .field("m_fPatrollingNavigationSpeed", &NonStaticEnemy::m_fPatrollingNavigationSpeed)
      .field("m_fAlertStoppingDistance", &NonStaticEnemy::m_fAlertStoppingDistance)
      .field("m_fAlertNavigationSpeed", &NonStaticEnemy::m_fAlertNavigationSpeed)
      .field("m_fAlertRadius", &NonStaticEnemy::m_fAlertRadius)
      .field("m_fExtendedAlertRadius", &NonStaticEnemy::m_fExtendedAlertRadius)
      .field("m_lstEnemyHitColliders", &NonStaticEnemy::m_lstEnemyHitColliders)
      .field("m_lstRagdollRigidbodies", &NonStaticEnemy::m_lstRagdollRigidbodies);
  // The three punch clips are separate fields, not a list, so a further clip needs a new member
  // and a new entry here.
  registerType<MeleeAttackEnemy>(registry, "ns_Brindle.MeleeAttackEnemy")
      .base<NonStaticEnemy>()
      .field("m_iStrikeDamage", &MeleeAttackEnemy::m_iStrikeDamage)
      .field("m_ManagedAudioSource", &MeleeAttackEnemy::m_ManagedAudioSource)
      .field("m_strAudClipIDPunch1", &MeleeAttackEnemy::m_strAudClipIDPunch1)
      .field("m_strAudClipIDPunch2", &MeleeAttackEnemy::m_strAudClipIDPunch2)
      .field("m_strAudClipIDPunch3", &MeleeAttackEnemy::m_strAudClipIDPunch3);
  // Sits between NonStaticEnemy and the shooter, adding just the ray point of the gun.
  registerType<RangedAttackEnemy>(registry, "ns_Brindle.RangedAttackEnemy")
      .base<NonStaticEnemy>()
      .field("m_GunTransformRayPoint", &RangedAttackEnemy::m_GunTransformRayPoint);
  // The sentinel and the zombie register the same set of fields, all through MeleeAttackEnemy, so
  // they differ here by type name alone. EnemyBase initialises m_EnemyType to SENTINEL, which
  // matters for a zombie whose type is not set otherwise.
  registerType<EnemySentinel>(registry, "ns_Brindle.EnemySentinel").base<MeleeAttackEnemy>();
  registerType<EnemyZombie>(registry, "ns_Brindle.EnemyZombie").base<MeleeAttackEnemy>();
  // Its settings come from four levels: the fields below, then those of RangedAttackEnemy,
  // NonStaticEnemy and EnemyBase.
  registerType<EnemyShooter>(registry, "ns_Brindle.EnemyShooter")
      .base<RangedAttackEnemy>()
      .field("m_TracerParticleSystem", &EnemyShooter::m_TracerParticleSystem)
      .field("m_WeaponAudSrc", &EnemyShooter::m_WeaponAudSrc)
      .field("m_strWeaponShootAudClipID", &EnemyShooter::m_strWeaponShootAudClipID)
      .field("m_iGunfireDamage", &EnemyShooter::m_iGunfireDamage);

  // The string "m_AudioSoure" is spelled like the member, and both spellings have to be kept in
  // step with whatever refers to the field by name. setLeftRightMaxYAngle is registered as a
  // method, so it can be reached by name as well as from C++.
  registerType<AutomatedTurret>(registry, "ns_Brindle.AutomatedTurret")
      .base<StaticEnemy>()
      .field("m_transGunMiddle", &AutomatedTurret::m_transGunMiddle)
      .field("m_transGunTop", &AutomatedTurret::m_transGunTop)
      .field("m_fTimeBetweenShots", &AutomatedTurret::m_fTimeBetweenShots)
      .field("m_fLeftMaxZ", &AutomatedTurret::m_fLeftMaxZ)
      .field("m_fRightMaxZ", &AutomatedTurret::m_fRightMaxZ)
      .field("m_iDamageOnHit", &AutomatedTurret::m_iDamageOnHit)
      .field("m_particleMuzzleFlash1", &AutomatedTurret::m_particleMuzzleFlash1)
      .field("m_particleMuzzleFlash2", &AutomatedTurret::m_particleMuzzleFlash2)
      .field("m_AudioSoure", &AutomatedTurret::m_AudioSoure)
      .field("m_matTurretDeactivated", &AutomatedTurret::m_matTurretDeactivated)
      .field("m_matTurretActivated", &AutomatedTurret::m_matTurretActivated)
      .field("m_lstMeshRenderers", &AutomatedTurret::m_lstMeshRenderers)
      .method("setLeftRightMaxYAngle", &AutomatedTurret::setLeftRightMaxYAngle);
  // Shares StaticEnemy with the turret, so id, life and attack mask come from EnemyBase and need
  // no entry here. m_matAlerted and m_matIdle are separate references, and each has to be set on
  // its own.
  registerType<ProximityBomb>(registry, "ns_Brindle.ProximityBomb")
      .base<StaticEnemy>()
      .field("m_fDetonationTimeAfterAlert", &ProximityBomb::m_fDetonationTimeAfterAlert)
      .field("m_iBlastDamageMax", &ProximityBomb::m_iBlastDamageMax)
      .field("m_Animator", &ProximityBomb::m_Animator)
      .field("m_BlastParticleSystem", &ProximityBomb::m_BlastParticleSystem)
      .field("m_ProximityBombBody", &ProximityBomb::m_ProximityBombBody)
      .field("m_AudioSrc", &ProximityBomb::m_AudioSrc)
      .field("m_matAlerted", &ProximityBomb::m_matAlerted)
      .field("m_matIdle", &ProximityBomb::m_matIdle)
      .field("m_lstRenderers", &ProximityBomb::m_lstRenderers)
      .field("m_ColliderTriggerEngager", &ProximityBomb::m_ColliderTriggerEngager);

  // Has no base entry: a hit collider is not an enemy itself but refers to one through
  // m_EnemyBase. Its m_HitCollision takes the values of ENEMY_HIT_COLLISION, whose names are
  // listed in that enum's EnumNames table.
  registerType<EnemyHitCollider>(registry, "ns_Brindle.EnemyHitCollider")
      .field("m_HitCollision", &EnemyHitCollider::m_HitCollision)
      .field("m_iMaxResistanceDamage", &EnemyHitCollider::m_iMaxResistanceDamage)
      .field("m_iCurrentDamageResistance", &EnemyHitCollider::m_iCurrentDamageResistance)
      .field("m_EnemyBase", &EnemyHitCollider::m_EnemyBase)
      .field("m_fDamageMultiplier", &EnemyHitCollider::m_fDamageMultiplier);
  // The four method names are the same strings that onAnimationEvent compares with, so renaming
  // one event means changing it in both places.
  registerType<EnemyAnimationEventHandler>(registry, "ns_Brindle.EnemyAnimationEventHandler")
      .field("m_EnemyBase", &EnemyAnimationEventHandler::m_EnemyBase)
      .field("m_FootstepAudSrc", &EnemyAnimationEventHandler::m_FootstepAudSrc)
      .field("m_strAudClipIDFootstep", &EnemyAnimationEventHandler::m_strAudClipIDFootstep)
      .method("onStrikeAttackStart", &EnemyAnimationEventHandler::onStrikeAttackStart)
      .method("onStrikeAttack", &EnemyAnimationEventHandler::onStrikeAttack)
      .method("onGunFired", &EnemyAnimationEventHandler::onGunFired)
      .method("onFootstep", &EnemyAnimationEventHandler::onFootstep);
  // m_strEnemyID is registered on the base, so every class derived from it is bound to its enemy
  // through the same field. The constructors are protected, which leaves this class usable only as
  // a base.
  registerType<EnemyDependantBase>(registry, "ns_Brindle.EnemyDependantBase")
      .field("m_strEnemyID", &EnemyDependantBase::m_strEnemyID);
  // m_AutomatedTurret is left out although it stands among the configuration members: onActivate
  // empties it and finds the turret by id, so a configured value would not last.
  registerType<AutomatedTurretDeactivator>(registry, "ns_Brindle.AutomatedTurretDeactivator")
      .base<EnemyDependantBase>()
      .field("m_colTurretSwitch", &AutomatedTurretDeactivator::m_colTurretSwitch)
      .field("m_OutlineHighlighterGrp", &AutomatedTurretDeactivator::m_OutlineHighlighterGrp)
      .field("m_AutomatedTurretTrigger", &AutomatedTurretDeactivator::m_AutomatedTurretTrigger)
      .field("m_TurretLeverAnimator", &AutomatedTurretDeactivator::m_TurretLeverAnimator)
      .field("m_bIsTurretActivatedOnStart", &AutomatedTurretDeactivator::m_bIsTurretActivatedOnStart);
  // The lever and its volume refer to each other, and both links are needed. Without
  // m_TurretDeactivator the volume ignores the player; without m_AutomatedTurretTrigger the lever
  // can neither enable nor shut the volume.
  registerType<AutomatedTurretTrigger>(registry, "ns_Brindle.AutomatedTurretTrigger")
      .field("m_TurretDeactivator", &AutomatedTurretTrigger::m_TurretDeactivator)
      .field("m_colTrigger", &AutomatedTurretTrigger::m_colTrigger);
  // Registered by name alone, with no fields.
  registerType<EnemyPatrolPoint>(registry, "ns_Brindle.EnemyPatrolPoint");

  // Given no base here, unlike AutomatedTurret, so nothing from EnemyBase is registered for it and
  // it brings its own m_AttackLayerMask.
  auto stealth = registerType<StealthTurret>(registry, "ns_Brindle.StealthTurret");
  stealth.field("m_fDelayOnStart", &StealthTurret::m_fDelayOnStart)
      .field("m_fTimeBetweenEachShot", &StealthTurret::m_fTimeBetweenEachShot)
      .field("m_iShotsInOneRound", &StealthTurret::m_iShotsInOneRound)
      .field("m_fTimeBetweenEachRound", &StealthTurret::m_fTimeBetweenEachRound)
      .field("m_ColliderTriggerEngager", &StealthTurret::m_ColliderTriggerEngager)
      .field("m_lstDefaultShootPositions", &StealthTurret::m_lstDefaultShootPositions)
      .field("m_AudSrc", &StealthTurret::m_AudSrc)
      .field("m_strAudClipOnFire", &StealthTurret::m_strAudClipOnFire)
      .field("m_iDamageOnShot", &StealthTurret::m_iDamageOnShot)
      .field("m_GunTracerParticleSystem", &StealthTurret::m_GunTracerParticleSystem)
      .field("m_strAudClipOnHitObject", &StealthTurret::m_strAudClipOnHitObject);
  // Uses the same helper as EnemyBase, so both masks accept the same forms in data.
  engine::addLayerMaskField(stealth.info(), "m_AttackLayerMask", &StealthTurret::m_AttackLayerMask);

  // The two pool and alert functions are static methods, so a call by name needs no EnemyManager
  // instance.
  engine::registerType<EnemyManager>(registry, "ns_Brindle.EnemyManager")
      .base<AbsComponentHandler>()
      .field("m_lstEnemyTemplates", &EnemyManager::m_lstEnemyTemplates)
      .staticMethod("ReturnAllToPool", &EnemyManager::ReturnAllToPool)
      .staticMethod("ForceAllEnemyAlertOnProximity", &EnemyManager::ForceAllEnemyAlertOnProximity);
}

}  // namespace ns_Brindle
