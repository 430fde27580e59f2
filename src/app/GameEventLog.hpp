#pragma once
// The game-events channel of the program: listens on the event bus and writes one readable line
// per thing a designer wants to follow (triggers, objectives and groups completed, damage and
// death, checkpoints, items, enemies), and remembers the objectives completed for checks.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/HandlerSupport.hpp"

namespace engine {
class World;
}

namespace ns_Brindle {
class EventHash;
class ObjectiveGroupBase;
class ObjectiveBase;
class EnemyBase;
}  // namespace ns_Brindle

namespace app {

class GameEventLog {
public:
  // `print` receives each line without the "[game] " channel mark ("12.40 s  ..."); null: silent.
  GameEventLog(engine::World& world, std::function<void(const std::string&)> print);
  GameEventLog(const GameEventLog&) = delete;
  GameEventLog& operator=(const GameEventLog&) = delete;

  // Subscribes; the game's bus must exist. Again: nothing.
  void attach();
  void detach();

  // Objective and group ids completed since attach.
  bool isDone(const std::string& id) const;
  const std::vector<std::string>& done() const noexcept { return m_lstDone; }

private:
  struct Tracked {
    const ns_Brindle::ObjectiveBase* objective;
    std::string id;
    std::string text;  // the listing text, or the id
    bool compulsory;
    bool complete;
  };

  void onObjectiveTriggered(const ns_Brindle::EventHash& a_Args);
  void onGroupCompleted(const ns_Brindle::EventHash& a_Args);
  void onStateEnded(const ns_Brindle::EventHash& a_Args);
  void onStateStarted(const ns_Brindle::EventHash& a_Args);
  void onDamage(const ns_Brindle::EventHash& a_Args);
  void onPlayerKilled(const ns_Brindle::EventHash& a_Args);
  void onLevelRestarted(const ns_Brindle::EventHash& a_Args);
  void onItemPickedUp(const ns_Brindle::EventHash& a_Args);
  void onInventoryItem(const ns_Brindle::EventHash& a_Args);
  void onEnemyAlerted(const ns_Brindle::EventHash& a_Args);
  void onEnemyAlertEnded(const ns_Brindle::EventHash& a_Args);

  void track(const ns_Brindle::ObjectiveGroupBase* a_Group);
  void reportCompletedObjectives();
  // The tracked group was released by its completion: its remaining compulsory objectives are done.
  bool reportGroupIfReleased();
  void completed(const std::string& a_strId, const std::string& a_strText, const char* a_strWhat);
  // Writes a line now (after the waiting ones) / once the current trigger's line is written.
  void line(const std::string& a_strText);
  void later(const std::string& a_strText);
  void flush();

  engine::World& m_World;
  std::function<void(const std::string&)> m_Print;
  ns_Brindle::EventSubscriptions m_Subscriptions;
  bool m_bAttached = false;
  const ns_Brindle::ObjectiveGroupBase* m_TrackedGroup = nullptr;
  std::string m_strTrackedGroupID;
  bool m_bTrackedReported = true;
  std::vector<Tracked> m_lstTracked;
  std::string m_strLastCheckpoint;
  bool m_bArrivedBySave = false;  // the last group completion stored a new checkpoint
  std::vector<std::string> m_lstDone;
  std::vector<std::string> m_lstPending;
  std::set<std::string> m_setDone;
  // Enemies in an alerted state: an alert is written when one enters it, not at each change
  // between alerted states (every hit).
  std::vector<const ns_Brindle::EnemyBase*> m_lstAlerted;
};

// Game time as "12.40 s".
std::string formatGameSeconds(double a_dSeconds);

}  // namespace app
