// The bus's tables: the table of an unnested dispatch is lent from the top of the free stack; nested
// takes and returns out of order go through the pool's lists. Counts and emptiness hold either way.
#include <gtest/gtest.h>

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;

namespace {

class EventHashPoolTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing_support::registerAllTypes();
    bus = &world.createObject("Bus").addComponent<EventManager>();
    bus->initialize();
  }
  void TearDown() override { bus->destroy(); }
  const EventHashPool& pool() const { return *bus->hashPool(); }

  engine::World world;
  EventManager* bus = nullptr;
};

TEST_F(EventHashPoolTest, TablesTakenTogetherAndReturnedInAnyOrderAreCountedAndComeBackEmpty) {
  EventHash& first = EventManager::GetEventHashtable();  // lent from the top
  EXPECT_EQ(pool().freeCount(), 1u);
  EXPECT_EQ(pool().activeCount(), 1u);
  EXPECT_FALSE(pool().isFree(&first));
  EventHash& second = EventManager::GetEventHashtable();  // the lent one joins the handed-out list
  EventHash& third = EventManager::GetEventHashtable();   // the pool grows
  EXPECT_NE(&first, &second);
  EXPECT_NE(&second, &third);
  EXPECT_EQ(pool().freeCount(), 0u);
  EXPECT_EQ(pool().activeCount(), 3u);
  EXPECT_EQ(pool().poolSize(), 3u);
  first.AddInt(GameEventTypeConst::ID_TOTAL_BULLETS, 1);
  second.AddText(GameEventTypeConst::ID_NEW_LEVEL, "Level1");

  EventManager::Dispatch(GAME_EVENT_TYPE::ON_WEAPON_FIRED, first);  // not the last taken
  EXPECT_EQ(pool().freeCount(), 1u);
  EXPECT_TRUE(pool().isFree(&first));
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_LEVEL_CHANGED, third);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_LEVEL_CHANGED, second);
  EXPECT_EQ(pool().freeCount(), 3u);
  EXPECT_EQ(pool().activeCount(), 0u);

  // Last returned, first handed out; every one empty.
  EventHash& again = EventManager::GetEventHashtable();
  EXPECT_EQ(&again, &second);
  EXPECT_EQ(again.Count(), 0u);
  EventHash& next = EventManager::GetEventHashtable();
  EXPECT_EQ(&next, &third);
  EventHash& last = EventManager::GetEventHashtable();
  EXPECT_EQ(&last, &first);
  EXPECT_EQ(last.Count(), 0u);
  EXPECT_EQ(pool().freeCount(), 0u);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_LEVEL_CHANGED, last);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_LEVEL_CHANGED, next);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_LEVEL_CHANGED, again);
  EXPECT_EQ(pool().freeCount(), 3u);
}

}  // namespace
