/*
 * Hands out enemies from one pool per type, takes them back, and tracks which enemies are alerted,
 * sending an event when their number changes. The static calls work on s_Instance, which
 * initialize claims and destroy releases. Pools are built in initialize or by the first findPool,
 * so lookups go through that method. Deactivation and dependant callbacks can call back into the
 * manager, which is why loops and returns here check the live lists again.
 */
#include "enemies/EnemyManager.hpp"

#include <algorithm>

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "enemies/EnemyBase.hpp"
#include "enemies/EnemyDependantBase.hpp"
#include "engine/Text.hpp"
#include "objectives/ObjectiveManager.hpp"

namespace ns_Brindle {

// The pools, alerted enemies, dependants and subscriptions start empty and m_bPoolsBuilt starts
// false, so a copy builds pools of its own under its own object.
EnemyManager::EnemyManager(const EnemyManager& other)
    : AbsComponentHandler(other), IReuseManager(other), m_lstEnemyTemplates(other.m_lstEnemyTemplates) {}

EnemyManager::~EnemyManager() = default;

void EnemyManager::initialize() {
  // Without the claim nothing below runs, so an object that is not the registered instance
  // subscribes to no events here.
  if (!claimInstance(s_Instance, this)) return;
  if (!m_PatrolManager) m_PatrolManager = std::make_unique<PatrolManager>();
  m_PatrolManager->initialize();
  m_lstEnemyDependantBase.reserve(10);
  m_dictAlertedEnemies.reserve(15);
  m_Subscriptions.subscribe<&EnemyManager::onGameplayEnded>(GAME_EVENT_TYPE::ON_GAMEPLAY_ENDED, this);
  m_Subscriptions.subscribe<&EnemyManager::onEnemyAlertStarted>(GAME_EVENT_TYPE::ON_ENEMY_ALERT_STARTED, this);
  m_Subscriptions.subscribe<&EnemyManager::onEnemyAlertEnded>(GAME_EVENT_TYPE::ON_ENEMY_ALERT_ENDED, this);

  if (m_bPoolsBuilt) return;  // kept from an earlier registration of this manager
  // Templates still to be read wait for the first use of a pool; objects at hand are pooled now.
  if (!engine::anyPending(m_lstEnemyTemplates)) buildPools();
}

void EnemyManager::buildPools() {
  // Set before the loop because findPool below calls buildPools while the flag is false; setting
  // it at the end would recurse without end.
  m_bPoolsBuilt = true;
  m_dictEnemyPools.reserve(m_lstEnemyTemplates.size());
  for (std::size_t i = 0; i < m_lstEnemyTemplates.size(); ++i) {
    EnemyBase* templ = m_lstEnemyTemplates[i].get();
    if (!templ) {
      logError("EnemyManager::initialize:: the enemy template at m_lstEnemyTemplates[" + std::to_string(i) +
               "] is missing; it is skipped");
      continue;
    }
    // The first template of a type wins. A second pool of the same type could not be reached,
    // since findPool stops at the first match.
    if (findPool(templ->m_EnemyType)) {
      logError("EnemyManager::initialize:: a second template of type '" +
               std::string(engine::enumName(templ->m_EnemyType)) + "' (m_lstEnemyTemplates[" + std::to_string(i) +
               "]) is skipped");
      continue;
    }
    m_dictEnemyPools.emplace_back(templ->m_EnemyType,
                                  std::make_unique<EnemyPool>(templ, &object(), ENEMY_POOL_START_SIZE));
  }
}

// The pools and m_bPoolsBuilt stay as they are, so a later initialize stops at its flag check and
// reuses the clones. The patrol manager is dropped and made anew by that initialize.
void EnemyManager::destroy() {
  if (!releaseInstance(s_Instance, this)) return;
  m_Subscriptions.unsubscribeAll();
  if (m_PatrolManager) m_PatrolManager->destroy();
  m_PatrolManager.reset();
}

// Gives null without a log line, for callers to whom a type without a pool is a normal answer. The
// search is linear because the pools are kept in template order.
EnemyPool* EnemyManager::findPool(ENEMY_TYPE a_EnemyType) {
  if (!m_bPoolsBuilt) buildPools();
  for (const auto& [type, pool] : m_dictEnemyPools)
    if (type == a_EnemyType) return pool.get();
  return nullptr;
}

EnemyPool* EnemyManager::getPoolOfEnemyType(ENEMY_TYPE a_EnemyType) {
  EnemyPool* pool = findPool(a_EnemyType);
  if (!pool)
    logError("EnemyManager::getPoolOfEnemyType:: Enemy Pool of type '" + std::string(engine::enumName(a_EnemyType)) +
             "' does not exist in the registered enemy pool dictionary.");
  return pool;
}

EnemyBase* EnemyManager::GetEnemyFromPool(ENEMY_TYPE a_Enemytype, std::string_view a_strID, engine::Vec3 a_v3Pos,
                                          engine::Quat a_quatRot) {
  EnemyManager* self = instanceFor<EnemyManager>("EnemyManager", "GetEnemyFromPool");
  if (!self) return nullptr;
  EnemyPool* pool = self->getPoolOfEnemyType(a_Enemytype);
  if (!pool) return nullptr;
  EnemyBase* enemy = pool->getObject();
  if (!enemy) return nullptr;
  // The id and placement must be set before activation: a mobile enemy warps its navigation agent
  // to the transform's position in activateEnemy, so a later move would leave the agent at the old
  // place.
  enemy->setID(a_strID);
  enemy->transform().setPositionAndRotation(a_v3Pos, a_quatRot);
  enemy->activateEnemy();
  // Runs after activation, so a dependant's onActivate meets an enemy that is already active under
  // this id.
  ToggleAcitvateEnemyDependant(false, a_strID);
  return enemy;
}

void EnemyManager::ReturnActiveEnemyToPool(ENEMY_TYPE a_EnemyType, std::string_view a_strEnemyID) {
  EnemyManager* self = instanceFor<EnemyManager>("EnemyManager", "ReturnActiveEnemyToPool");
  if (!self) return;
  EnemyPool* pool = self->getPoolOfEnemyType(a_EnemyType);
  if (!pool) return;
  const std::vector<EnemyBase*>& active = pool->getActiveList();
  for (EnemyBase* enemy : active) {
    if (!engine::equalsIgnoreCase(enemy->getID(), a_strEnemyID)) continue;
    self->returnEnemyToPool(pool, enemy);  // changes the list: stop walking it
    return;
  }
}

void EnemyManager::ReturnAllToPool() {
  if (EnemyManager* self = instanceFor<EnemyManager>("EnemyManager", "ReturnAllToPool")) self->returnAllToPool();
}

EnemyBase* EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE a_EnemyType, std::string_view a_strEnemyID) {
  EnemyManager* self = s_Instance.get();
  // Uses findPool rather than getPoolOfEnemyType, so asking for a type without a pool logs no
  // error.
  EnemyPool* pool = self ? self->findPool(a_EnemyType) : nullptr;
  if (!pool) return nullptr;
  const std::vector<EnemyBase*>& active = pool->getActiveList();
  // The test comes before the decrement, so the unsigned index never wraps: three entries give 2,
  // 1, 0, and an empty list skips the loop.
  for (std::size_t i = active.size(); i-- > 0;)
    if (engine::equalsIgnoreCase(active[i]->getID(), a_strEnemyID)) return active[i];
  return nullptr;
}

void EnemyManager::OnEnemyKilled(EnemyBase*) { ObjectiveManager::TriggerObjective(ENEMY_OBJECTIVE_ID); }

void EnemyManager::RegisterUnregisterEnemyDependant(bool a_bIsRegister, EnemyDependantBase* a_EnemyDependantBase) {
  EnemyManager* self = s_Instance.get();
  if (!self || !a_EnemyDependantBase) return;
  auto& list = self->m_lstEnemyDependantBase;
  // Dead references are swept out on both registering and unregistering, so the list does not fill
  // up with destroyed dependants. The given dependant itself is removed only when unregistering.
  std::erase_if(list, [&](const engine::Ref<EnemyDependantBase>& d) {
    return !d || (!a_bIsRegister && d.get() == a_EnemyDependantBase);
  });
  if (!a_bIsRegister) return;
  // Registering twice keeps the one entry and its place in the order, which matters because the
  // first match for an id gets the activation.
  for (const auto& d : list)
    if (d.get() == a_EnemyDependantBase) return;
  list.emplace_back(a_EnemyDependantBase);
}

void EnemyManager::ToggleAcitvateEnemyDependant(bool, std::string_view a_strEnemyID) {
  EnemyManager* self = s_Instance.get();
  if (!self) return;
  // By index: onActivate may register or unregister dependants.
  for (std::size_t i = 0; i < self->m_lstEnemyDependantBase.size(); ++i) {
    EnemyDependantBase* d = self->m_lstEnemyDependantBase[i].get();
    if (!d || !engine::equalsIgnoreCase(d->EnemyID(), a_strEnemyID)) continue;
    d->onActivate();
    return;
  }
}

// The event names no enemy and carries the forced flag. onEnemyAlertStarted therefore adds nobody
// to the alerted map, while subscribed mobile enemies run their own proximity test and may go on
// to ALERT.
void EnemyManager::ForceAllEnemyAlertOnProximity() {
  EventHash& args = EventManager::GetEventHashtable();
  args.AddObject(GameEventTypeConst::ID_ENEMY_BASE, nullptr);
  args.AddBool(GameEventTypeConst::ID_FORCED_ENEMY_ALERT, true);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_ENEMY_ALERT_STARTED, args);
}

// The pool is looked up by the enemy's current m_EnemyType, so that field must not change while
// the enemy is out of its pool.
bool EnemyManager::IsHandedOut(const EnemyBase* a_EnemyBase) {
  EnemyManager* self = s_Instance.get();
  if (!self || !a_EnemyBase) return false;
  EnemyPool* pool = self->findPool(a_EnemyBase->m_EnemyType);
  return pool && pool->isHandedOut(a_EnemyBase);
}

// Compares the object itself, not its id, so another active enemy with the same id is left alone.
// An enemy already back in its pool is passed over quietly.
void EnemyManager::ReturnKilledEnemyToPool(EnemyBase* a_EnemyBase) {
  EnemyManager* self = s_Instance.get();
  if (!self || !a_EnemyBase) return;
  EnemyPool* pool = self->findPool(a_EnemyBase->m_EnemyType);
  if (pool && pool->isHandedOut(a_EnemyBase)) self->returnEnemyToPool(pool, a_EnemyBase);
}

void EnemyManager::returnEnemyToPool(EnemyPool* a_EnemyPool, EnemyBase* a_EnemyBase) {
  if (!a_EnemyPool || !a_EnemyBase) return;
  a_EnemyBase->deactivateEnemy();
  // Deactivation can send events whose listeners return this enemy themselves.
  if (a_EnemyPool->isHandedOut(a_EnemyBase)) a_EnemyPool->returnToPool(a_EnemyBase);
}

void EnemyManager::returnAllToPool() { returnAllEnemies(); }

void EnemyManager::returnAllEnemies() {
  // Pools not built yet have handed nothing out.
  for (auto& [type, pool] : m_dictEnemyPools) {
    // Walks the live list from the end; a return may take others back too, so re-check the bounds.
    const std::vector<EnemyBase*>& active = pool->getActiveList();
    for (std::size_t i = active.size(); i-- > 0;) {
      // Skips rather than stops, because lower indices may still be valid. With five active, if
      // returning index 4 takes three others back too, one is left: 3, 2 and 1 are skipped and 0
      // is returned.
      if (i >= active.size()) continue;
      returnEnemyToPool(pool.get(), active[i]);
    }
  }
}

void EnemyManager::onGameplayEnded(const EventHash&) { returnAllEnemies(); }

// The map is keyed by id, so a repeated alert of the same enemy leaves the size at, say, 1 and no
// count event goes out. A forced alert skips the map altogether.
void EnemyManager::onEnemyAlertStarted(const EventHash& a_Args) {
  const bool forced = a_Args.GetBool(GameEventTypeConst::ID_FORCED_ENEMY_ALERT).value_or(false);
  const int oldCount = static_cast<int>(m_dictAlertedEnemies.size());
  if (!forced) {
    if (EnemyBase* enemy = a_Args.GetObject<EnemyBase>(GameEventTypeConst::ID_ENEMY_BASE))
      if (m_dictAlertedEnemies.find(enemy->getID()) == m_dictAlertedEnemies.end())
        m_dictAlertedEnemies.emplace(enemy->getID(), enemy);
  }
  onEnemyAlertListChanged(oldCount, static_cast<int>(m_dictAlertedEnemies.size()));
}

// The entry is found by the id the enemy has now, so the id must stay the same from alert start to
// alert end. An enemy that is not in the map changes nothing.
void EnemyManager::onEnemyAlertEnded(const EventHash& a_Args) {
  const int oldCount = static_cast<int>(m_dictAlertedEnemies.size());
  if (EnemyBase* enemy = a_Args.GetObject<EnemyBase>(GameEventTypeConst::ID_ENEMY_BASE))
    m_dictAlertedEnemies.erase(enemy->getID());
  onEnemyAlertListChanged(oldCount, static_cast<int>(m_dictAlertedEnemies.size()));
}

void EnemyManager::onEnemyAlertListChanged(int a_iOldEnemyAlertedCount, int a_iNewEnemyAlertedCount) {
  // Listeners hear of real changes only: 0 to 1 is sent, 1 to 1 is not.
  if (a_iOldEnemyAlertedCount == a_iNewEnemyAlertedCount) return;
  EventHash& args = EventManager::GetEventHashtable();
  args.AddInt(GameEventTypeConst::ID_OLD_ENEMY_ALERT_COUNT, a_iOldEnemyAlertedCount);
  args.AddInt(GameEventTypeConst::ID_NEW_ENEMY_ALERT_COUNT, a_iNewEnemyAlertedCount);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_ENEMY_ALERT_COUNT_CHANGED, args);
}

}  // namespace ns_Brindle
