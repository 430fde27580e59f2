/*
 * The interface through which hostile things are switched on and off, damaged and asked for their
 * type, and through which they can be deleted.
 */
#pragma once
#include "enemies/EnemyEnums.hpp"
#include "engine/Math.hpp"

namespace ns_Brindle {

// Every hostile thing in a level.
class IEnemy {
public:
  virtual ~IEnemy() = default;
  virtual ENEMY_TYPE getEnemyType() const = 0;
  virtual ENEMY_ATTACK_TYPE getEnemyAttackType() const = 0;
  virtual void activateEnemy() = 0;
  virtual void deactivateEnemy() = 0;
  virtual void inflictDamage(int a_iDamage, engine::Vec3 a_v3HitPoint, ENEMY_HIT_COLLISION a_EnemyHitCollision) = 0;
};

}  // namespace ns_Brindle
