#pragma once
// The registered patrol points and the choice of where a patrolling enemy walks next.
#include <vector>

#include "engine/Ref.hpp"

namespace engine {
class NavPath;
}

namespace ns_Brindle {

class EnemyPatrolPoint;
class NonStaticEnemy;

class PatrolManager : public engine::Trackable {
public:
  static inline engine::Ref<PatrolManager> s_Instance;

  PatrolManager() = default;
  ~PatrolManager();
  PatrolManager(const PatrolManager&) = delete;
  PatrolManager& operator=(const PatrolManager&) = delete;

  // Becomes the instance only if there is none.
  void initialize();
  // Clears the instance only if it is this one.
  void destroy();

  // Added once; nothing while no patrol manager exists.
  static void RegisterPatrolPoint(EnemyPatrolPoint* a_PatrolPoint);
  static void UnregisterPatrolPoint(EnemyPatrolPoint* a_PatrolPoint);
  // One pass in registration order with a running minimum shared by the nearest and the chosen
  // candidate (a nearer last point keeps farther ones from being chosen after it).
  static EnemyPatrolPoint* GetNextPatrolPoint(const NonStaticEnemy* a_NonStaticEnemy,
                                              const EnemyPatrolPoint* a_CurrentPatrolPoint,
                                              const EnemyPatrolPoint* a_LastPatrolPoint);
  // The sum of the corner-to-corner distances; 0 without a path or with fewer than 2 corners.
  static float GetNavDistanceToTarget(const engine::NavPath* a_NavPath);

  std::size_t patrolPointCount() const noexcept { return m_lstEnemyPatrolPoints.size(); }

private:
  std::vector<engine::Ref<EnemyPatrolPoint>> m_lstEnemyPatrolPoints;
};

}  // namespace ns_Brindle
