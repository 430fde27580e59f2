/*
 * Ties registration with EnemyManager to the object's lifetime; a subclass overriding either hook
 * must call it.
 */
#include "enemies/EnemyDependantBase.hpp"

#include "enemies/EnemyManager.hpp"

namespace ns_Brindle {

void EnemyDependantBase::onCreated() { EnemyManager::RegisterUnregisterEnemyDependant(true, this); }

void EnemyDependantBase::onDestroyed() { EnemyManager::RegisterUnregisterEnemyDependant(false, this); }

}  // namespace ns_Brindle
