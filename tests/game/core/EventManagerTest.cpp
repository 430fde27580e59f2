// The event bus: order, snapshot semantics, nesting, table pooling and typed arguments.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;

namespace {

using T = GAME_EVENT_TYPE;
// Tests the event bus from subscription to dispatch. A sender takes a table from the bus, fills it
// with typed values and passes it to Dispatch, which calls the listeners in order and puts the
// table back in the pool, so the table must not be used after that. Listeners record their calls
// in this shared list, which makes the order of calls something a test can compare. SetUp clears
// the list and starts a new bus for each test.
std::vector<std::string> g_calls;

// Records its name on each call. The bus keeps only a pointer to it, so a listener must outlive
// the last dispatch that can reach it.
struct Listener {
  std::string name;
  void onEvent(const EventHash&) { g_calls.push_back(name); }
};

class EventManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing_support::registerAllTypes();
    g_calls.clear();
    bus = &world.createObject("Bus").addComponent<EventManager>();
    bus->initialize();
  }
  // The test without a bus has already called destroy() itself, so a second call must do no harm.
  void TearDown() override { bus->destroy(); }

  // Builds a new callback each time. That is enough to unsubscribe, because callbacks are equal
  // when method and receiver are the same.
  static EventCallback cb(Listener& l) { return EventCallback::Make<&Listener::onEvent>(&l); }
  // Sends an event with an empty table. Dispatch gives the table back, so there is nothing to
  // return here.
  static void send(T type) { EventManager::Dispatch(type, EventManager::GetEventHashtable()); }
  std::size_t freeTables() const { return bus->hashPool()->freeCount(); }

  engine::World world;
  EventManager* bus = nullptr;
};

TEST_F(EventManagerTest, PoolStartsWithTwoTablesAndDispatchGivesTheTableBack) {
  EXPECT_EQ(freeTables(), 2u);
  EventHash& args = EventManager::GetEventHashtable();
  EXPECT_EQ(freeTables(), 1u);
  // No one has ever subscribed to this event, so it has no container. The table must still go back
  // to the pool on that early way out: 2 free, then 1, then 2 again.
  EventManager::Dispatch(T::ON_PLAYER_KILLED, args);  // nobody listens, no container
  EXPECT_EQ(freeTables(), 2u);

  Listener a{"a"};
  EventManager::SubscribeTo(T::ON_PLAYER_KILLED, cb(a));
  // Leaves a container with an empty chain, which is a different case from having no container at
  // all.
  EventManager::UnsubscribeFrom(T::ON_PLAYER_KILLED, cb(a));
  send(T::ON_PLAYER_KILLED);  // empty container
  EXPECT_EQ(freeTables(), 2u);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventManagerTest, TableIsAlwaysHandedOutEmpty) {
  EventHash& first = EventManager::GetEventHashtable();
  first.AddText(GameEventTypeConst::ID_NEW_LEVEL, "Level1");
  first.AddInt(GameEventTypeConst::ID_PLAYER_HEALTH, 80);
  EventManager::Dispatch(T::ON_LEVEL_CHANGED, first);
  EventHash& again = EventManager::GetEventHashtable();
  // Getting the very same table back makes the emptiness checks below meaningful: it held two
  // entries a moment ago.
  EXPECT_EQ(&again, &first);  // last returned, first handed out
  EXPECT_EQ(again.Count(), 0u);
  EXPECT_FALSE(again.ContainsKey(GameEventTypeConst::ID_NEW_LEVEL));
  EventManager::Dispatch(T::ON_LEVEL_CHANGED, again);
}

TEST_F(EventManagerTest, CallbacksBuiltSeparatelyAreEqualAndRemoveTheLastOccurrence) {
  Listener a{"a"}, b{"b"};
  EXPECT_TRUE(cb(a) == cb(a));
  EXPECT_FALSE(cb(a) == cb(b));

  EventManager::SubscribeTo(T::ON_WEAPON_FIRED, cb(a));
  EventManager::SubscribeTo(T::ON_WEAPON_FIRED, cb(b));
  // Subscribing the same callback twice is allowed, and it is then called twice.
  EventManager::SubscribeTo(T::ON_WEAPON_FIRED, cb(a));
  send(T::ON_WEAPON_FIRED);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "a"}));  // twice per dispatch

  g_calls.clear();
  // Removal takes out one entry, searching from the end: [a, b, a] becomes [a, b]. Removing the
  // first match would have left [b, a].
  EventManager::UnsubscribeFrom(T::ON_WEAPON_FIRED, cb(a));
  send(T::ON_WEAPON_FIRED);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));  // the last "a" went

  g_calls.clear();
  Listener stranger{"x"};
  EventManager::UnsubscribeFrom(T::ON_WEAPON_FIRED, cb(stranger));  // not in the chain: no change
  EventManager::UnsubscribeFrom(T::ON_WEAPON_RELOADED, cb(a));      // no container: no change
  send(T::ON_WEAPON_FIRED);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));
  // Unsubscribing something that was never subscribed is no error and logs nothing.
  EXPECT_EQ(world.logCapture()->lines().size(), 0u) << testing_support::logDump(world);
}

// A listener that changes the chain while a dispatch walks it.
struct Mutator {
  Listener* target = nullptr;
  bool subscribe = false;
  void onEvent(const EventHash&) {
    g_calls.push_back("m");
    auto c = EventCallback::Make<&Listener::onEvent>(target);
    // The change goes to the same event that is being dispatched, which is the case the walk has
    // to withstand.
    if (subscribe)
      EventManager::SubscribeTo(T::ON_TOUCHPAD_SWIPE, c);
    else
      EventManager::UnsubscribeFrom(T::ON_TOUCHPAD_SWIPE, c);
  }
};

TEST_F(EventManagerTest, DispatchWalksTheChainAsItStoodWhenItBegan) {
  Listener later{"later"};
  Mutator remover{&later, false};
  // The remover comes before its target in the chain, so "later" is already unsubscribed when its
  // turn comes.
  EventManager::SubscribeTo(T::ON_TOUCHPAD_SWIPE, EventCallback::Make<&Mutator::onEvent>(&remover));
  EventManager::SubscribeTo(T::ON_TOUCHPAD_SWIPE, cb(later));
  send(T::ON_TOUCHPAD_SWIPE);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"m", "later"}));  // unsubscribed, still called this time
  g_calls.clear();
  send(T::ON_TOUCHPAD_SWIPE);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"m"}));

  // Taken out first, so that in the second half the only change to the chain comes from the adder.
  EventManager::UnsubscribeFrom(T::ON_TOUCHPAD_SWIPE, EventCallback::Make<&Mutator::onEvent>(&remover));
  Listener fresh{"fresh"};
  Mutator adder{&fresh, true};
  // The adder would add "fresh" again in each dispatch. The two below are enough to see it missing
  // in the first and called once in the second.
  EventManager::SubscribeTo(T::ON_TOUCHPAD_SWIPE, EventCallback::Make<&Mutator::onEvent>(&adder));
  g_calls.clear();
  send(T::ON_TOUCHPAD_SWIPE);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"m"}));  // subscribed during the dispatch: not yet
  g_calls.clear();
  send(T::ON_TOUCHPAD_SWIPE);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"m", "fresh"}));
}

struct Nester {
  // Reads its own argument, then sends another event from inside the handler. The inner dispatch
  // needs a second table, because the outer one is still in use.
  void onOuter(const EventHash& args) {
    g_calls.push_back(std::string("outer1:") + std::string(args.GetText(GameEventTypeConst::ID_NEW_LEVEL)));
    EventHash& inner = EventManager::GetEventHashtable();
    inner.AddText(GameEventTypeConst::ID_NEW_LEVEL, "inner");
    EventManager::Dispatch(T::ON_LEVEL_RESTARTED, inner);
  }
  // Runs after the nested dispatch, so reading "outer" here shows that the inner event neither
  // replaced nor cleared the outer table.
  void onOuter2(const EventHash& args) {
    g_calls.push_back(std::string("outer2:") + std::string(args.GetText(GameEventTypeConst::ID_NEW_LEVEL)));
  }
  void onInner(const EventHash& args) {
    g_calls.push_back(std::string("inner:") + std::string(args.GetText(GameEventTypeConst::ID_NEW_LEVEL)));
  }
};

TEST_F(EventManagerTest, NestedDispatchRunsToItsEndBeforeTheNextOuterListener) {
  Nester n;
  EventManager::SubscribeTo(T::ON_LEVEL_CHANGED, EventCallback::Make<&Nester::onOuter>(&n));
  EventManager::SubscribeTo(T::ON_LEVEL_CHANGED, EventCallback::Make<&Nester::onOuter2>(&n));
  EventManager::SubscribeTo(T::ON_LEVEL_RESTARTED, EventCallback::Make<&Nester::onInner>(&n));
  // Subscribed twice so that the inner dispatch has more than one call to finish before the outer
  // chain goes on.
  EventManager::SubscribeTo(T::ON_LEVEL_RESTARTED, EventCallback::Make<&Nester::onInner>(&n));
  EventHash& outer = EventManager::GetEventHashtable();
  outer.AddText(GameEventTypeConst::ID_NEW_LEVEL, "outer");
  EventManager::Dispatch(T::ON_LEVEL_CHANGED, outer);
  // The nested dispatch is a plain call inside the first outer listener, so both inner calls come
  // before "outer2".
  EXPECT_EQ(g_calls, (std::vector<std::string>{"outer1:outer", "inner:inner", "inner:inner", "outer2:outer"}));
  EXPECT_EQ(freeTables(), 2u);  // both tables back
}

struct Thrower {
  void onEvent(const EventHash&) {
    g_calls.push_back("thrower");
    throw std::runtime_error("boom");
  }
};

TEST_F(EventManagerTest, ThrowingListenerEndsTheDispatchButTheTableComesBack) {
  Thrower t;
  Listener after{"after"};
  EventManager::SubscribeTo(T::ON_GAME_PAUSED_TOGGLED, EventCallback::Make<&Thrower::onEvent>(&t));
  EventManager::SubscribeTo(T::ON_GAME_PAUSED_TOGGLED, cb(after));
  // The exception does not leave Dispatch: it is caught and logged with the event's name and its
  // text. The rest of the chain is skipped, so "after" is not called, but the table is still
  // returned.
  send(T::ON_GAME_PAUSED_TOGGLED);
  EXPECT_EQ(g_calls, std::vector<std::string>{"thrower"});
  EXPECT_EQ(freeTables(), 2u);
  EXPECT_TRUE(world.logCapture()->contains(engine::LogLevel::Error,
                                           "EventManager::Dispatch:: a listener of ON_GAME_PAUSED_TOGGLED failed: boom"))
      << testing_support::logDump(world);
  // The chain is intact for the next dispatch.
  EventManager::UnsubscribeFrom(T::ON_GAME_PAUSED_TOGGLED, EventCallback::Make<&Thrower::onEvent>(&t));
  g_calls.clear();
  send(T::ON_GAME_PAUSED_TOGGLED);
  EXPECT_EQ(g_calls, std::vector<std::string>{"after"});
}

// A listener that is an engine component, so its life can end with its scene while the bus still
// holds its callback.
struct ComponentListener : engine::Component {
  void onEvent(const EventHash&) { g_calls.push_back("component"); }
};

TEST_F(EventManagerTest, ListenerWhoseReceiverWasDestroyedIsSkipped) {
  world.defineScene("Level", [](engine::SceneBuilder& b) { b.object("L").addComponent<ComponentListener>(); });
  world.defineScene("Empty", [](engine::SceneBuilder&) {});
  // The bus has to outlive the change of scene, otherwise the second dispatch would prove nothing
  // about the dead listener.
  world.keepAcrossLoads(bus->object());
  world.start("Level");
  auto* listener = world.findComponent<ComponentListener>("L");
  ASSERT_NE(listener, nullptr);
  EventManager::SubscribeTo(T::ON_GAMEPLAY_ENDED, EventCallback::Make<&ComponentListener::onEvent>(listener));
  send(T::ON_GAMEPLAY_ENDED);
  world.loadSceneAsync("Empty");
  // Two frames let the load finish; the object "L" is then destroyed with its scene, without
  // having unsubscribed.
  world.stepFrames(2, testing_support::kFrame);
  send(T::ON_GAMEPLAY_ENDED);
  // One entry for two dispatches: the first reached the component, the second passed over it.
  EXPECT_EQ(g_calls, std::vector<std::string>{"component"});
  // The dead entry leaves the chain at the next subscription.
  Listener next{"next"};
  EventManager::SubscribeTo(T::ON_GAMEPLAY_ENDED, cb(next));
  // Only "next" is counted. Had the dead entry stayed in the chain, the count would be 2.
  EXPECT_EQ(bus->container(T::ON_GAMEPLAY_ENDED)->callbackCount(), 1u);
}

TEST_F(EventManagerTest, WithoutABusUnsubscribeIsQuietAndTheRestDoesNotCrash) {
  Listener a{"a"};
  EventManager::SubscribeTo(T::ON_PLAYER_KILLED, cb(a));
  bus->destroy();
  ASSERT_FALSE(EventManager::s_Instance);
  // Listeners often unsubscribe while everything is being torn down, when the bus may already be
  // gone, so this must stay silent. Subscribing without a bus is logged, as checked next.
  EventManager::UnsubscribeFrom(T::ON_PLAYER_KILLED, cb(a));
  EXPECT_EQ(world.logCapture()->lines().size(), 0u);

  EventManager::SubscribeTo(T::ON_PLAYER_KILLED, cb(a));
  EXPECT_TRUE(testing_support::logHas(world, "EventManager::SubscribeTo:: no event bus is registered"));
  // Even without a bus the caller gets a table it can fill, so senders need no check of their own.
  // The dispatch then logs the event's name and calls no one.
  EventHash& args = EventManager::GetEventHashtable();
  args.AddBool(GameEventTypeConst::ID_GAME_PAUSED, true);
  EventManager::Dispatch(T::ON_PLAYER_KILLED, args);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(testing_support::logHas(world, "EventManager::Dispatch:: no event bus is registered; ON_PLAYER_KILLED"));
}

// Two enums with the same names and values, so that only the type itself can tell them apart when
// one is stored and the other is asked for.
enum class ColourA { RED, GREEN };
enum class ColourB { RED, GREEN };

TEST_F(EventManagerTest, ValuesReadBackOnlyAsTheTypeTheSenderPut) {
  EventHash& args = EventManager::GetEventHashtable();
  auto& target = world.createObject("Anchor");
  args.AddBool(GameEventTypeConst::ID_GAME_PAUSED, true);
  args.AddInt(GameEventTypeConst::ID_TOTAL_BULLETS, 36);
  args.AddFloat(GameEventTypeConst::ID_DAMAGE_INFLICTED, 2.5f);
  args.AddText(GameEventTypeConst::ID_NEW_GAME_STATE, "Level1_100");
  args.AddEnum(GameEventTypeConst::ID_WEAPON_TYPE, ColourA::GREEN);
  args.AddObject(GameEventTypeConst::ID_NEW_CONTROLLER_ANCHOR, &target);
  // A null object is still an entry: the key is present and reads back as null without an error,
  // unlike a key that was never put.
  args.AddObject(GameEventTypeConst::ID_ENEMY_BASE, nullptr);

  EXPECT_EQ(args.GetBool(GameEventTypeConst::ID_GAME_PAUSED), true);
  EXPECT_EQ(args.GetInt(GameEventTypeConst::ID_TOTAL_BULLETS), 36);
  EXPECT_EQ(args.GetFloat(GameEventTypeConst::ID_DAMAGE_INFLICTED), 2.5f);
  EXPECT_EQ(args.GetText(GameEventTypeConst::ID_NEW_GAME_STATE), "Level1_100");
  EXPECT_EQ(args.GetEnum<ColourA>(GameEventTypeConst::ID_WEAPON_TYPE), ColourA::GREEN);
  EXPECT_EQ(args.GetObject<engine::SceneObject>(GameEventTypeConst::ID_NEW_CONTROLLER_ANCHOR), &target);
  EXPECT_TRUE(args.ContainsKey(GameEventTypeConst::ID_ENEMY_BASE));
  EXPECT_EQ(args.GetObject<engine::SceneObject>(GameEventTypeConst::ID_ENEMY_BASE), nullptr);
  EXPECT_EQ(world.logCapture()->count(engine::LogLevel::Error), 0u);

  // A missing key: none, quietly. Keys are exact.
  EXPECT_FALSE(args.GetInt(GameEventTypeConst::ID_FIRST_MAG_COUNT));
  EXPECT_FALSE(args.GetBool("id_game_paused"));
  EXPECT_EQ(world.logCapture()->count(engine::LogLevel::Error), 0u);

  // Another type: none, and an error.
  EXPECT_FALSE(args.GetInt(GameEventTypeConst::ID_GAME_PAUSED));
  EXPECT_FALSE(args.GetFloat(GameEventTypeConst::ID_TOTAL_BULLETS));
  EXPECT_FALSE(args.GetEnum<ColourB>(GameEventTypeConst::ID_WEAPON_TYPE));
  // One error for each mismatch: a bool read as an integer, an integer read as a float, and a
  // ColourA read as a ColourB. Nothing is converted, not even an integer to a float.
  EXPECT_EQ(world.logCapture()->count(engine::LogLevel::Error), 3u) << testing_support::logDump(world);

  // A later write of a key replaces it.
  args.AddInt(GameEventTypeConst::ID_TOTAL_BULLETS, 12);
  EXPECT_EQ(args.GetInt(GameEventTypeConst::ID_TOTAL_BULLETS), 12);
  // Seven keys were put at the start; writing the bullet count again replaced 36 by 12 and added
  // no entry.
  EXPECT_EQ(args.Count(), 7u);
  EventManager::Dispatch(T::ON_WEAPON_RELOADED, args);
}

// More entries than the table keeps inline: the later ones still read, rewrite and clear.
TEST_F(EventManagerTest, ManyEntriesReadBackAndTheReusedTableIsEmpty) {
  auto& target = world.createObject("Anchor");
  EventHash& args = EventManager::GetEventHashtable();
  std::vector<std::string> keys;
  for (int i = 0; i < 12; ++i) keys.push_back("ID_MANY_" + std::to_string(i));
  // Text, integer and object entries take turns, so that each kind occurs both early and late in
  // the table.
  for (int i = 0; i < 12; ++i) {
    switch (i % 3) {
      case 0: args.AddText(keys[i], "text" + std::to_string(i)); break;
      case 1: args.AddInt(keys[i], i); break;
      default: args.AddObject(keys[i], &target);
    }
  }
  args.AddInt(keys[10], 100);  // past the inline entries: replaced in place
  // Key 11 held an object, as 11 % 3 is 2. The new value must change the kind of the entry too,
  // not only its content.
  args.AddInt(keys[11], 110);  // an object entry becomes an integer
  EXPECT_EQ(args.Count(), 12u);
  // Keys 10 and 11 were rewritten and are checked separately below; the first ten must be
  // unaffected by that.
  for (int i = 0; i < 10; ++i) {
    switch (i % 3) {
      case 0: EXPECT_EQ(args.GetText(keys[i]), "text" + std::to_string(i)) << i; break;
      case 1: EXPECT_EQ(args.GetInt(keys[i]), i) << i; break;
      default: EXPECT_EQ(args.GetObject<engine::SceneObject>(keys[i]), &target) << i;
    }
  }
  EXPECT_EQ(args.GetInt(keys[10]), 100);
  EXPECT_EQ(args.GetInt(keys[11]), 110);
  EXPECT_EQ(args.KindOf(keys[11]), EventHash::Kind::Int);
  EXPECT_FALSE(args.ContainsKey("ID_MANY_12"));
  EventManager::Dispatch(T::ON_WEAPON_RELOADED, args);

  EventHash& again = EventManager::GetEventHashtable();
  // The checks that follow mean something only if this is the same table that held the twelve
  // entries.
  ASSERT_EQ(&again, &args);
  for (const std::string& key : keys) EXPECT_FALSE(again.ContainsKey(key)) << key;
  // Writing one late key again must not bring back its old neighbours: the count is 1, and key 2,
  // which held an object, stays absent.
  again.AddInt(keys[11], 1);
  EXPECT_EQ(again.Count(), 1u);
  EXPECT_EQ(again.GetInt(keys[11]), 1);
  EXPECT_FALSE(again.ContainsKey(keys[2]));  // nothing left over from the last use
  EventManager::Dispatch(T::ON_WEAPON_RELOADED, again);
  EXPECT_EQ(world.logCapture()->count(engine::LogLevel::Error), 0u) << testing_support::logDump(world);
}

// A listener that sends the same event again once; the inner dispatch changes the chain.
struct Reentrant {
  Listener* removed = nullptr;
  Listener* added = nullptr;
  int depth = 0;
  void onEvent(const EventHash&) {
    // Writes "r0" for the outer call and "r1" for the nested one. The depth also ends the
    // recursion: at depth 1 the listener only unsubscribes and returns.
    g_calls.push_back(depth > 0 ? "r1" : "r0");
    if (depth > 0) {
      EventManager::UnsubscribeFrom(T::ON_TOUCHPAD_SWIPE, EventCallback::Make<&Listener::onEvent>(removed));
      return;
    }
    ++depth;
    send();
    --depth;
    // Runs when the nested dispatch is over but the outer walk is still under way, so the outer
    // walk must not see the new entry.
    EventManager::SubscribeTo(T::ON_TOUCHPAD_SWIPE, EventCallback::Make<&Listener::onEvent>(added));
  }
  static void send() { EventManager::Dispatch(T::ON_TOUCHPAD_SWIPE, EventManager::GetEventHashtable()); }
};

TEST_F(EventManagerTest, NestedDispatchOfTheSameEventKeepsEachWalkOnItsOwnChain) {
  Listener removed{"removed"}, added{"added"};
  Reentrant r{&removed, &added};
  EventManager::SubscribeTo(T::ON_TOUCHPAD_SWIPE, EventCallback::Make<&Reentrant::onEvent>(&r));
  EventManager::SubscribeTo(T::ON_TOUCHPAD_SWIPE, cb(removed));
  Reentrant::send();
  // Both walks began with [r, removed]: each still calls "removed"; "added" comes after.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r0", "r1", "removed", "removed"}));
  // The chain started as [r, removed]; the nested call took "removed" out and the outer one put
  // "added" in, which leaves [r, added].
  EXPECT_EQ(bus->container(T::ON_TOUCHPAD_SWIPE)->callbackCount(), 2u);
  EXPECT_EQ(freeTables(), 2u);

  // Both walks have left: a change during the next walk again leaves that walk's chain alone.
  EventManager::UnsubscribeFrom(T::ON_TOUCHPAD_SWIPE, EventCallback::Make<&Reentrant::onEvent>(&r));
  Listener later{"later"}, last{"last"};
  Mutator remover{&later, false};
  // The chain is now [added, remover, later, last], with the target of the removal still ahead
  // when the remover runs.
  EventManager::SubscribeTo(T::ON_TOUCHPAD_SWIPE, EventCallback::Make<&Mutator::onEvent>(&remover));
  EventManager::SubscribeTo(T::ON_TOUCHPAD_SWIPE, cb(later));
  EventManager::SubscribeTo(T::ON_TOUCHPAD_SWIPE, cb(last));
  g_calls.clear();
  Reentrant::send();
  // "later" is unsubscribed during this walk but still called, and "last" is neither skipped nor
  // called twice because of the gap.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"added", "m", "later", "last"}));
  g_calls.clear();
  Reentrant::send();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"added", "m", "last"}));
}

TEST_F(EventManagerTest, EventNamesAndTheRenamedKey) {
  // The values run from 0, so with 31 names the last one, ON_LEVEL_CHANGED, is 30. An event
  // inserted in the middle would shift the numbers after it and fail the checks below.
  EXPECT_EQ(GAME_EVENT_TYPE_COUNT, 31);
  EXPECT_EQ(engine::enumName(T::ON_CONTROLLER_CHANGED), "ON_CONTROLLER_CHANGED");
  EXPECT_EQ(engine::enumName(T::ON_SCENE_CHANGED), "ON_SCENE_CHANGED");
  EXPECT_EQ(engine::parseEnum<T>("ON_LEVEL_CHANGED"), T::ON_LEVEL_CHANGED);
  // A number written as text is accepted as well as a name, so stored numbers depend on the order
  // of the enum.
  EXPECT_EQ(engine::parseEnum<T>("30"), T::ON_LEVEL_CHANGED);
  EXPECT_EQ(static_cast<int>(T::ON_ENEMY_ALERT_COUNT_CHANGED), 26);
  // The constant's name and its text differ, so code that spells the key out must use the text
  // "ID_ITEM_DROP_BASE".
  EXPECT_EQ(GameEventTypeConst::ID_ITEM_BASE, "ID_ITEM_DROP_BASE");
}

}  // namespace
