// The game-events channel on a bare event bus: what a kill and a pick-up read as.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameEventLog.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "enemies/EnemyZombie.hpp"
#include "inventory/ItemDropEnums.hpp"
#include "objectives/ObjectiveManager.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;

namespace {

// Members are built in the order declared, so the log comes last: it takes the world, and its
// callback appends to printed. Destruction runs the other way, so neither goes before the log
// does.
struct GameEventLogTest : ::testing::Test {
  GameEventLogTest() {
    testing_support::registerAllTypes();
    bus = &world.createObject("Bus").addComponent<EventManager>();
    bus->initialize();
    log.attach();
  }
  // Undoes the constructor in reverse: the log leaves while the bus still exists.
  ~GameEventLogTest() override {
    log.detach();
    bus->destroy();
  }
  // The lines without their time.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    // Cuts up to and including the first double space, so "1.50  enemy killed" becomes "enemy
    // killed". Each line needs that separator: without one, npos + 2 wraps round to 1 and only the
    // first character would go.
    for (const std::string& l : printed) out.push_back(l.substr(l.find("  ") + 2));
    return out;
  }

  engine::World world;
  EventManager* bus = nullptr;
  std::vector<std::string> printed;
  app::GameEventLog log{world, [this](const std::string& l) { printed.push_back(l); }};
};

// Four triggers give three lines, in the order they were sent; the empty one adds nothing.
TEST_F(GameEventLogTest, AKillReadsAsAKillAndOtherTriggersByTheirId) {
  ObjectiveManager::TriggerObjective("ENEMY_OBJECTIVE_ID");
  ObjectiveManager::TriggerObjective("enemy_objective_id");  // triggers compare ignoring case
  ObjectiveManager::TriggerObjective("L1_100_EXIT");
  ObjectiveManager::TriggerObjective("");  // a pick-up without a trigger of its own: nothing to tell
  EXPECT_EQ(lines(), (std::vector<std::string>{"enemy killed", "enemy killed", "trigger 'L1_100_EXIT'"}));
}

TEST_F(GameEventLogTest, AnEnemyIsNamedByItsIdOnceForEachSpellOfAlert) {
  // A pooled clone, named after its template.
  auto& zombie = world.createObject("Enemy_Zombie").addComponent<EnemyZombie>();
  // The id differs from the object's name, so the expected lines show which of the two the log
  // prints.
  zombie.m_strEnemyID = "Z_100_A";
  auto alert = [](GAME_EVENT_TYPE type, EnemyBase* enemy, bool forced) {
    EventHash& args = EventManager::GetEventHashtable();
    args.AddObject(GameEventTypeConst::ID_ENEMY_BASE, enemy);
    if (type == GAME_EVENT_TYPE::ON_ENEMY_ALERT_STARTED) args.AddBool(GameEventTypeConst::ID_FORCED_ENEMY_ALERT, forced);
    EventManager::Dispatch(type, args);
  };
  // Three starts in a row make one line. The end event prints nothing but lets the next start
  // print again, which gives the second line.
  for (int i = 0; i < 3; ++i) alert(GAME_EVENT_TYPE::ON_ENEMY_ALERT_STARTED, &zombie, false);  // alert, hit, alert
  alert(GAME_EVENT_TYPE::ON_ENEMY_ALERT_ENDED, &zombie, false);
  alert(GAME_EVENT_TYPE::ON_ENEMY_ALERT_STARTED, &zombie, false);
  // With no enemy and the forced flag set, the log writes its general line instead of an id.
  alert(GAME_EVENT_TYPE::ON_ENEMY_ALERT_STARTED, nullptr, true);
  EXPECT_EQ(lines(), (std::vector<std::string>{"enemy 'Z_100_A' alerted", "enemy 'Z_100_A' alerted",
                                               "enemies near the player alerted"}));
}

TEST_F(GameEventLogTest, APickUpNamesTheItemType) {
  auto pickUp = [](std::optional<ITEM_TYPE> type) {
    EventHash& args = EventManager::GetEventHashtable();
    // Without a type the entry is left out altogether, and the log falls back to "picked up an
    // item".
    if (type) args.AddEnum(GameEventTypeConst::ID_ITEM_DROP_TYPE, *type);
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_ITEM_PICKED_UP_CONSUMED, args);
  };
  pickUp(ITEM_TYPE::ITEM_C4);
  pickUp(ITEM_TYPE::ITEM_SECONDARY_BULLETS);
  pickUp(std::nullopt);
  EXPECT_EQ(lines(), (std::vector<std::string>{"picked up ITEM_C4", "picked up ITEM_SECONDARY_BULLETS", "picked up an item"}));
}

}  // namespace
