/*
 * Keeps the patrol points of one current manager instance and picks where a walking enemy heads
 * next. Registering, unregistering and choosing go through s_Instance and come to nothing while it
 * is unset. Entries turn null when their point is destroyed, so the code that walks the list drops
 * or skips them.
 */
#include "enemies/PatrolManager.hpp"

#include <algorithm>

#include "core/HandlerSupport.hpp"

#include "enemies/EnemyPatrolPoint.hpp"
#include "enemies/NonStaticEnemy.hpp"
#include "engine/Navigation.hpp"

namespace ns_Brindle {

PatrolManager::~PatrolManager() { destroy(); }

void PatrolManager::initialize() {
  if (!claimInstance(s_Instance, this)) return;
  m_lstEnemyPatrolPoints.reserve(10);
}

void PatrolManager::destroy() { releaseInstance(s_Instance, this); }

void PatrolManager::RegisterPatrolPoint(EnemyPatrolPoint* a_PatrolPoint) {
  PatrolManager* self = s_Instance.get();
  if (!self || !a_PatrolPoint) return;
  auto& points = self->m_lstEnemyPatrolPoints;
  // Dead entries go first, so points of destroyed scenes do not pile up.
  std::erase_if(points, [](const engine::Ref<EnemyPatrolPoint>& p) { return !p; });
  for (const auto& p : points)
    if (p.get() == a_PatrolPoint) return;
  points.emplace_back(a_PatrolPoint);
}

void PatrolManager::UnregisterPatrolPoint(EnemyPatrolPoint* a_PatrolPoint) {
  PatrolManager* self = s_Instance.get();
  if (!self) return;
  std::erase_if(self->m_lstEnemyPatrolPoints,
                [a_PatrolPoint](const engine::Ref<EnemyPatrolPoint>& p) { return !p || p.get() == a_PatrolPoint; });
}

EnemyPatrolPoint* PatrolManager::GetNextPatrolPoint(const NonStaticEnemy* a_NonStaticEnemy,
                                                    const EnemyPatrolPoint* a_CurrentPatrolPoint,
                                                    const EnemyPatrolPoint* a_LastPatrolPoint) {
  PatrolManager* self = s_Instance.get();
  if (!self || !a_NonStaticEnemy) return nullptr;
  const engine::Vec3 from = a_NonStaticEnemy->transform().position();
  // Also a cut-off: a point 10000 units away or farther never passes the strict comparison below.
  float minDistance = 10000.0f;
  EnemyPatrolPoint* nearest = nullptr;
  EnemyPatrolPoint* chosen = nullptr;
  std::size_t live = 0;
  for (const auto& ref : self->m_lstEnemyPatrolPoints) {
    EnemyPatrolPoint* p = ref.get();
    if (!p) continue;  // destroyed with its scene
    ++live;
    const float d = engine::distance(from, p->transform().position());
    // Example: the last point at 3 and another at 5. Registered in that order, 5 fails against 3
    // and the last point is returned; in reverse order the other is chosen and stays chosen.
    if (d < minDistance && p != a_CurrentPatrolPoint) {
      nearest = p;
      if (p != a_LastPatrolPoint) chosen = p;
      minDistance = d;
    }
  }
  // A lone point that is the current one was skipped by the loop, so it is handed back here
  // instead of null.
  if (live == 1 && !chosen) return const_cast<EnemyPatrolPoint*>(a_CurrentPatrolPoint);
  return chosen ? chosen : nearest;
}

float PatrolManager::GetNavDistanceToTarget(const engine::NavPath* a_NavPath) {
  if (!a_NavPath || a_NavPath->corners().size() < 2) return 0.0f;
  return a_NavPath->length();
}

}  // namespace ns_Brindle
