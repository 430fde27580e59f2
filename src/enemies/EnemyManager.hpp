#pragma once
// The in-game owner of the enemy pools (one per enemy type), the registry of enemy dependants,
// the count of alerted enemies and the patrol manager.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/AbsComponentHandler.hpp"
#include "core/HandlerSupport.hpp"
#include "core/IReuseManager.hpp"
#include "enemies/EnemyEnums.hpp"
#include "enemies/EnemyPool.hpp"
#include "enemies/PatrolManager.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/TemplateRef.hpp"

namespace ns_Brindle {

class EnemyBase;
class EnemyDependantBase;
class EventHash;

class EnemyManager : public AbsComponentHandler, public IReuseManager {
public:
  static inline engine::Ref<EnemyManager> s_Instance;
  static constexpr std::string_view ENEMY_OBJECTIVE_ID = "ENEMY_OBJECTIVE_ID";
  static constexpr int ENEMY_POOL_START_SIZE = 2;

  EnemyManager() = default;
  // A copy keeps the template list, not the pools.
  EnemyManager(const EnemyManager& other);
  ~EnemyManager() override;

  int updatePriority() const noexcept override { return -60; }
  void initialize() override;
  void destroy() override;

  // ---- static operations (act on the registered instance) ----
  // Takes an enemy of the type, gives it the id and placement and activates it; null without a
  // pool of that type.
  static EnemyBase* GetEnemyFromPool(ENEMY_TYPE a_Enemytype, std::string_view a_strID, engine::Vec3 a_v3Pos,
                                     engine::Quat a_quatRot);
  // The first active enemy of the type whose id matches (case ignored) goes back to its pool.
  static void ReturnActiveEnemyToPool(ENEMY_TYPE a_EnemyType, std::string_view a_strEnemyID);
  static void ReturnAllToPool();
  // The most recently taken active enemy of the type with the id (case ignored), or null.
  static EnemyBase* GetActiveEnemyWithID(ENEMY_TYPE a_EnemyType, std::string_view a_strEnemyID);
  // Every death of every kind counts toward the kill objectives.
  static void OnEnemyKilled(EnemyBase* a_EnemyBase);
  static void RegisterUnregisterEnemyDependant(bool a_bIsRegister, EnemyDependantBase* a_EnemyDependantBase);
  // The first registered dependant bound to the id (case ignored) gets onActivate.
  static void ToggleAcitvateEnemyDependant(bool a_bIsActivated, std::string_view a_strEnemyID);
  // Asks every active mobile enemy to test its walking distance to the player.
  static void ForceAllEnemyAlertOnProximity();

  // Whether the enemy is handed out by its type's pool now.
  static bool IsHandedOut(const EnemyBase* a_EnemyBase);
  // The post-death return: this very enemy, if its pool still has it handed out.
  static void ReturnKilledEnemyToPool(EnemyBase* a_EnemyBase);

  EnemyPool* getPoolOfEnemyType(ENEMY_TYPE a_EnemyType);
  // Whether the type has a pool, without the error line of getPoolOfEnemyType.
  bool hasPoolOfEnemyType(ENEMY_TYPE a_EnemyType) { return findPool(a_EnemyType) != nullptr; }
  void returnEnemyToPool(EnemyPool* a_EnemyPool, EnemyBase* a_EnemyBase);
  void returnAllToPool() override;
  std::size_t alertedEnemyCount() const noexcept { return m_dictAlertedEnemies.size(); }
  PatrolManager* patrolManager() const noexcept { return m_PatrolManager.get(); }
  // The pools in template order, for readers that list the enemies in play (none before the
  // first use of a pool: nothing is in play then).
  const std::vector<std::pair<ENEMY_TYPE, std::unique_ptr<EnemyPool>>>& Pools() const noexcept {
    return m_dictEnemyPools;
  }

  // ---- scene configuration: one template per enemy type ----
  // Templates named by data are read when a pool is first needed, not before the first frame.
  std::vector<engine::TemplateRef<EnemyBase>> m_lstEnemyTemplates;

private:
  // The pool of the type, or null; the first call builds the pools when initialize left them to
  // first use.
  EnemyPool* findPool(ENEMY_TYPE a_EnemyType);
  // One pool per enemy type in template order, each with its start clones.
  void buildPools();
  // Every pool, in template order, its active list from the last to the first.
  void returnAllEnemies();
  void onGameplayEnded(const EventHash& a_Args);
  void onEnemyAlertStarted(const EventHash& a_Args);
  void onEnemyAlertEnded(const EventHash& a_Args);
  void onEnemyAlertListChanged(int a_iOldEnemyAlertedCount, int a_iNewEnemyAlertedCount);

  std::unordered_map<std::string, engine::Ref<EnemyBase>> m_dictAlertedEnemies;
  std::vector<engine::Ref<EnemyDependantBase>> m_lstEnemyDependantBase;
  // In template order: the return of all walks the pools in that order.
  std::vector<std::pair<ENEMY_TYPE, std::unique_ptr<EnemyPool>>> m_dictEnemyPools;
  std::unique_ptr<PatrolManager> m_PatrolManager;
  EventSubscriptions m_Subscriptions;
  bool m_bPoolsBuilt = false;
};

}  // namespace ns_Brindle
