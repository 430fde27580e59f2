#include "app/GameEventLog.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/EventHash.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventType.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/Object.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"
#include "enemies/EnemyBase.hpp"
#include "inventory/InventoryEnums.hpp"
#include "inventory/InventoryItem.hpp"
#include "inventory/ItemDropEnums.hpp"
#include "levels/LevelManager.hpp"
#include "objectives/ObjectiveBase.hpp"
#include "objectives/ObjectiveGroupBase.hpp"
#include "objectives/ObjectiveKillEnemy.hpp"
#include "objectives/ObjectiveManager.hpp"
#include "player/PlayerManager.hpp"

namespace app {

using namespace ns_Brindle;
using Key = GameEventTypeConst;

std::string formatGameSeconds(double a_dSeconds) {
  char buffer[32];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, a_dSeconds, std::chars_format::fixed, 2);
  return std::string(buffer, r.ptr) + " s";
}

namespace {
std::string inQuotes(std::string_view text) { return std::string("'").append(text).append("'"); }

// The scene object's name of a component carried by an event, or "" when there is none.
std::string objectName(const EventHash& a_Args, std::string_view a_strKey) {
  if (a_Args.KindOf(a_strKey) != EventHash::Kind::Object) return {};
  if (auto* component = a_Args.GetObject<engine::Component>(a_strKey)) return component->object().name();
  return {};
}
}  // namespace

GameEventLog::GameEventLog(engine::World& world, std::function<void(const std::string&)> print)
    : m_World(world), m_Print(std::move(print)) {}

void GameEventLog::attach() {
  if (m_bAttached || !EventManager::s_Instance) return;
  m_bAttached = true;
  using T = GAME_EVENT_TYPE;
  m_Subscriptions.subscribe<&GameEventLog::onObjectiveTriggered>(T::ON_LEVEL_OBJECTIVE_TRIGGERED, this);
  m_Subscriptions.subscribe<&GameEventLog::onGroupCompleted>(T::ON_OBJECTIVE_GROUP_COMPLETED, this);
  m_Subscriptions.subscribe<&GameEventLog::onStateEnded>(T::ON_GAME_STATE_ENDED, this);
  m_Subscriptions.subscribe<&GameEventLog::onStateStarted>(T::ON_GAME_STATE_STARTED, this);
  m_Subscriptions.subscribe<&GameEventLog::onDamage>(T::ON_DAMAGE_INFLICTED_ON_PLAYER, this);
  m_Subscriptions.subscribe<&GameEventLog::onPlayerKilled>(T::ON_PLAYER_KILLED, this);
  m_Subscriptions.subscribe<&GameEventLog::onLevelRestarted>(T::ON_LEVEL_RESTARTED, this);
  m_Subscriptions.subscribe<&GameEventLog::onItemPickedUp>(T::ON_ITEM_PICKED_UP_CONSUMED, this);
  m_Subscriptions.subscribe<&GameEventLog::onInventoryItem>(T::ON_INVENTORY_ITEM_CONSUMED, this);
  m_Subscriptions.subscribe<&GameEventLog::onEnemyAlerted>(T::ON_ENEMY_ALERT_STARTED, this);
  m_Subscriptions.subscribe<&GameEventLog::onEnemyAlertEnded>(T::ON_ENEMY_ALERT_ENDED, this);
  m_strLastCheckpoint = LevelManager::s_Instance ? LevelManager::LastCheckpointLevel() : std::string();
  track(ObjectiveManager::CurrentObjectiveGroup());
}

void GameEventLog::detach() {
  m_Subscriptions.unsubscribeAll();
  m_bAttached = false;
  m_lstAlerted.clear();
}

bool GameEventLog::isDone(const std::string& id) const {
  if (m_setDone.count(id)) return true;
  const ObjectiveGroupBase* group = ObjectiveManager::CurrentObjectiveGroup();
  if (!group) return false;
  for (const ObjectiveBase* objective : group->m_lstObjectives)
    if (objective && objective->isComplete() && (objective->ID() == id || objective->ObjDescription() == id)) return true;
  return false;
}

void GameEventLog::line(const std::string& a_strText) {
  flush();
  if (m_Print) m_Print(formatGameSeconds(m_World.time().unscaledTime()) + "  " + a_strText);
}

void GameEventLog::later(const std::string& a_strText) {
  m_lstPending.push_back(formatGameSeconds(m_World.time().unscaledTime()) + "  " + a_strText);
}

void GameEventLog::flush() {
  if (m_lstPending.empty()) return;
  std::vector<std::string> lines;
  lines.swap(m_lstPending);
  if (m_Print)
    for (const std::string& l : lines) m_Print(l);
}

void GameEventLog::completed(const std::string& a_strId, const std::string& a_strText, const char* a_strWhat) {
  if (m_setDone.insert(a_strId).second) m_lstDone.push_back(a_strId);
  m_setDone.insert(a_strText);  // a check may name an objective by its listing text
  later(std::string(a_strWhat) + " " + inQuotes(a_strText) + " completed");
}

// ---- objectives ----------------------------------------------------------------------------
// The objective manager listens before this log (it subscribed first), so each handler here
// sees the group as the manager left it.

void GameEventLog::track(const ObjectiveGroupBase* a_Group) {
  m_TrackedGroup = a_Group;
  m_lstTracked.clear();
  m_bTrackedReported = a_Group == nullptr;
  m_strTrackedGroupID = a_Group ? a_Group->getObjGroupID() : std::string();
  if (!a_Group) return;
  for (const ObjectiveBase* objective : a_Group->m_lstObjectives) {
    if (!objective) continue;
    const std::string& text = objective->ObjDescription().empty() ? objective->ID() : objective->ObjDescription();
    m_lstTracked.push_back({objective, objective->ID(), text, objective->isCompulsory(), objective->isComplete()});
  }
}

void GameEventLog::reportCompletedObjectives() {
  if (m_bTrackedReported || ObjectiveManager::CurrentObjectiveGroup() != m_TrackedGroup) return;
  for (Tracked& t : m_lstTracked)
    if (!t.complete && t.objective->isComplete()) {
      t.complete = true;
      completed(t.id, t.text, "objective");
    }
}

bool GameEventLog::reportGroupIfReleased() {
  if (m_bTrackedReported || ObjectiveManager::CurrentObjectiveGroup() == m_TrackedGroup) return false;
  m_bTrackedReported = true;
  // Released without completing (the player went home, or the new state has no group): the
  // pooled group, not taken again before the next state starts, still says so.
  if (!ObjectiveManager::s_Instance || !m_TrackedGroup->IsComplete()) return false;
  // The group's objects went back to the pool: only what was tracked is read.
  for (Tracked& t : m_lstTracked)
    if (!t.complete && t.compulsory) {
      t.complete = true;
      completed(t.id, t.text, "objective");
    }
  completed(m_strTrackedGroupID, m_strTrackedGroupID, "group");
  const std::string& checkpoint = LevelManager::s_Instance ? LevelManager::LastCheckpointLevel() : m_strLastCheckpoint;
  m_bArrivedBySave = checkpoint != m_strLastCheckpoint && !checkpoint.empty();
  if (m_bArrivedBySave) later("checkpoint " + inQuotes(checkpoint) + " saved");
  m_strLastCheckpoint = checkpoint;
  return true;
}

// Completions happen inside the trigger's dispatch, before this log hears of the trigger: they
// wait, and follow the trigger's line.
// Every enemy's death reaches the objective manager as the kill trigger: that is where a kill
// is reported.
void GameEventLog::onObjectiveTriggered(const EventHash& a_Args) {
  std::vector<std::string> completions;
  completions.swap(m_lstPending);
  const std::string_view trigger = a_Args.GetText(Key::ID_OBJECTIVE_TRIGGER_ID);
  // A pick-up without a trigger of its own sends an empty one: nothing to tell.
  if (!trigger.empty())
    line(engine::equalsIgnoreCase(trigger, ObjectiveKillEnemy::ENEMY_OBJECTIVE_ID) ? std::string("enemy killed")
                                                                                    : "trigger " + inQuotes(trigger));
  m_lstPending = std::move(completions);
  reportCompletedObjectives();
  reportGroupIfReleased();
  flush();
}

void GameEventLog::onGroupCompleted(const EventHash&) { reportGroupIfReleased(); }

// The group completes, then the level manager moves on inside the same call: the state ends
// before this log hears of the completion.
void GameEventLog::onStateEnded(const EventHash&) { reportGroupIfReleased(); }

void GameEventLog::onStateStarted(const EventHash& a_Args) {
  reportGroupIfReleased();
  const std::string state(a_Args.GetText(Key::ID_NEW_GAME_STATE));
  const std::string checkpoint = LevelManager::s_Instance ? LevelManager::LastCheckpointLevel() : std::string();
  // Arriving at the stored checkpoint by anything but completing the sub-level before it.
  if (!checkpoint.empty() && checkpoint == state && checkpoint == m_strLastCheckpoint && !m_bArrivedBySave)
    line("checkpoint " + inQuotes(checkpoint) + " loaded");
  m_strLastCheckpoint = checkpoint;
  m_bArrivedBySave = false;
  track(ObjectiveManager::CurrentObjectiveGroup());
  // A scene change may free enemies that never said their alert ended; a new state tells afresh.
  m_lstAlerted.clear();
}

// ---- the player, items, enemies ----------------------------------------------------------

void GameEventLog::onDamage(const EventHash& a_Args) {
  const std::optional<int> damage =
      a_Args.KindOf(Key::ID_DAMAGE_INFLICTED) == EventHash::Kind::Int ? a_Args.GetInt(Key::ID_DAMAGE_INFLICTED) : std::nullopt;
  std::string text = "damage " + (damage ? std::to_string(*damage) : std::string("?"));
  if (PlayerManager::s_Instance) text += ", health " + std::to_string(PlayerManager::HealthMeter());
  line(text);
}

void GameEventLog::onPlayerKilled(const EventHash&) { line("player killed"); }

void GameEventLog::onLevelRestarted(const EventHash& a_Args) {
  line("restart of " + inQuotes(a_Args.GetText(Key::ID_LEVEL_TYPE)));
}

// By the item's type: the drop's object is a pooled clone whose name says little.
void GameEventLog::onItemPickedUp(const EventHash& a_Args) {
  const auto type = a_Args.KindOf(Key::ID_ITEM_DROP_TYPE) == EventHash::Kind::Enum
                        ? a_Args.GetEnum<ITEM_TYPE>(Key::ID_ITEM_DROP_TYPE)
                        : std::nullopt;
  if (type && *type != ITEM_TYPE::ITEM_NONE) {
    line("picked up " + std::string(engine::enumName(*type)));
    return;
  }
  const std::string name = objectName(a_Args, Key::ID_ITEM_BASE);
  line("picked up " + (name.empty() ? std::string("an item") : inQuotes(name)));
}

void GameEventLog::onInventoryItem(const EventHash& a_Args) {
  const auto id = a_Args.KindOf(Key::ID_INVENTORY_TYPE) == EventHash::Kind::Enum
                      ? a_Args.GetEnum<INVENTORY_ITEM_ID>(Key::ID_INVENTORY_TYPE)
                      : std::nullopt;
  std::string text = "item " + (id ? std::string(engine::enumName(*id)) : std::string("?"));
  if (a_Args.KindOf(Key::ID_INVENTORY_ITEM) == EventHash::Kind::Object)
    if (auto* item = a_Args.GetObject<InventoryItem>(Key::ID_INVENTORY_ITEM))
      text += ", " + std::to_string(item->ItemsInInventory()) + " carried";
  line(text);
}

namespace {
const EnemyBase* enemyOf(const EventHash& a_Args) {
  return a_Args.KindOf(Key::ID_ENEMY_BASE) == EventHash::Kind::Object ? a_Args.GetObject<EnemyBase>(Key::ID_ENEMY_BASE)
                                                                      : nullptr;
}
}  // namespace

// By the enemy's id (its object is a pooled clone named after the template).
void GameEventLog::onEnemyAlerted(const EventHash& a_Args) {
  const bool forced = a_Args.KindOf(Key::ID_FORCED_ENEMY_ALERT) == EventHash::Kind::Bool &&
                      a_Args.GetBool(Key::ID_FORCED_ENEMY_ALERT).value_or(false);
  const EnemyBase* enemy = forced ? nullptr : enemyOf(a_Args);
  if (!enemy) {
    line(forced ? "enemies near the player alerted" : "an enemy is alerted");
    return;
  }
  if (std::find(m_lstAlerted.begin(), m_lstAlerted.end(), enemy) != m_lstAlerted.end()) return;
  m_lstAlerted.push_back(enemy);
  const std::string& id = enemy->getID();
  line("enemy " + inQuotes(id.empty() ? enemy->object().name() : id) + " alerted");
}

void GameEventLog::onEnemyAlertEnded(const EventHash& a_Args) {
  std::erase(m_lstAlerted, enemyOf(a_Args));
}

}  // namespace app
