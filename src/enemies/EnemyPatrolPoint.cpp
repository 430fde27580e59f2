/*
 * Enters a patrol point with the PatrolManager when enabled and removes it when disabled.
 */
#include "enemies/EnemyPatrolPoint.hpp"

#include "enemies/PatrolManager.hpp"

namespace ns_Brindle {

void EnemyPatrolPoint::onEnabled() { PatrolManager::RegisterPatrolPoint(this); }

void EnemyPatrolPoint::onDisabled() { PatrolManager::UnregisterPatrolPoint(this); }

}  // namespace ns_Brindle
