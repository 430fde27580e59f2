// The handler helpers: the singleton slot, the registered-instance lookup and subscriptions that
// undo themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;

namespace {

using T = GAME_EVENT_TYPE;
// Exercises the helpers that event handlers lean on: claiming and releasing a static instance
// slot, looking up the registered instance, and subscriptions that end with their owner. Listeners
// append "name.method" to this shared list when the event bus calls them, so a test can compare
// both who was called and in which order. The fixture empties the list and the slot before each
// test and puts an initialized bus in the world, which has to happen before anything subscribes or
// dispatches.
std::vector<std::string> g_calls;

struct Handler : engine::Component {
  // Static, so it outlives each test's world; the fixture resets it on both sides of a test to
  // keep one test's holder out of the next.
  static inline engine::Ref<Handler> s_Instance;
};

struct Listener {
  explicit Listener(std::string a_strName) : name(std::move(a_strName)) {}
  std::string name;
  // Its destructor removes whatever is still subscribed, so the bus keeps no callback made through
  // it once the listener is gone.
  EventSubscriptions subscriptions;
  void onA(const EventHash&) { g_calls.push_back(name + ".a"); }
  void onB(const EventHash&) { g_calls.push_back(name + ".b"); }
  // Removes the listener's own subscriptions while the bus is still dispatching to it.
  void onDropAll(const EventHash&) {
    g_calls.push_back(name + ".drop");
    subscriptions.unsubscribeAll();
  }
};

class HandlerSupportTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing_support::registerAllTypes();
    g_calls.clear();
    Handler::s_Instance.reset();
    bus = &world.createObject("Bus").addComponent<EventManager>();
    bus->initialize();
  }
  // Runs before the fixture's members are destroyed, so the world and the bus object still exist
  // here.
  void TearDown() override {
    Handler::s_Instance.reset();
    bus->destroy();
  }
  static void send(T type) { EventManager::Dispatch(type, EventManager::GetEventHashtable()); }
  // An event type without a container counts as zero listeners, so callers need not care whether
  // anyone ever subscribed to it.
  std::size_t listeners(T type) const {
    const GameEventContainer* c = bus->container(type);
    return c ? c->callbackCount() : 0;
  }

  engine::World world;
  EventManager* bus = nullptr;
};

// A claim succeeds only on an empty slot, so the holder's own second claim also returns false. A
// release succeeds only for the current holder; without that check, a rejected duplicate could
// empty the slot of the real one on its way out.
TEST_F(HandlerSupportTest, FirstClaimWinsAndOnlyTheHolderReleases) {
  auto& first = world.createObject("First").addComponent<Handler>();
  auto& second = world.createObject("Second").addComponent<Handler>();

  EXPECT_TRUE(claimInstance(Handler::s_Instance, &first));
  EXPECT_FALSE(claimInstance(Handler::s_Instance, &second));
  EXPECT_FALSE(claimInstance(Handler::s_Instance, &first));  // already held, even by itself
  EXPECT_EQ(Handler::s_Instance.get(), &first);
  EXPECT_TRUE(holdsInstance(Handler::s_Instance, &first));
  EXPECT_FALSE(holdsInstance(Handler::s_Instance, &second));

  EXPECT_FALSE(releaseInstance(Handler::s_Instance, &second));
  EXPECT_EQ(Handler::s_Instance.get(), &first);
  EXPECT_TRUE(releaseInstance(Handler::s_Instance, &first));
  EXPECT_FALSE(Handler::s_Instance);
  EXPECT_FALSE(releaseInstance(Handler::s_Instance, &first));  // nothing left to release

  EXPECT_TRUE(claimInstance(Handler::s_Instance, &second));
  EXPECT_EQ(Handler::s_Instance.get(), &second);
}

// The slot is a Ref, which reads as empty once its component is destroyed, so a holder that never
// released cannot block later claims.
TEST_F(HandlerSupportTest, AHolderDestroyedWithoutReleasingFreesTheSlot) {
  world.defineScene("Level", [](engine::SceneBuilder& b) { b.object("Owner").addComponent<Handler>(); });
  world.defineScene("Empty", [](engine::SceneBuilder&) {});
  world.start("Level");
  // The bus was created outside the scene and must survive the load, because TearDown still calls
  // destroy() on it.
  world.keepAcrossLoads(bus->object());
  ASSERT_TRUE(claimInstance(Handler::s_Instance, world.findComponent<Handler>("Owner")));
  world.loadSceneAsync("Empty");
  // The load is asynchronous; the old scene's objects are gone only after frames have been
  // stepped.
  world.stepFrames(2, testing_support::kFrame);
  EXPECT_FALSE(Handler::s_Instance);
  auto& next = world.createObject("Next").addComponent<Handler>();
  EXPECT_TRUE(claimInstance(Handler::s_Instance, &next));
}

// The two strings only build the message prefix, "Handler::DoThing::". A failed lookup logs
// exactly one error and returns null, while a successful one logs nothing.
TEST_F(HandlerSupportTest, InstanceLookupNamesClassAndOperationWhenNoneIsRegistered) {
  EXPECT_EQ(instanceFor<Handler>("Handler", "DoThing"), nullptr);
  EXPECT_TRUE(testing_support::logHas(world, "Handler::DoThing:: no Handler is registered"))
      << testing_support::logDump(world);
  EXPECT_EQ(world.logCapture()->count(engine::LogLevel::Error), 1u);

  world.logCapture()->clear();
  auto& handler = world.createObject("Handler").addComponent<Handler>();
  claimInstance(Handler::s_Instance, &handler);
  EXPECT_EQ(instanceFor<Handler>("Handler", "DoThing"), &handler);
  EXPECT_EQ(world.logCapture()->lines().size(), 0u);
}

TEST_F(HandlerSupportTest, SubscriptionsAreUndoneByUnsubscribeAllAndByTheDestructor) {
  Listener other("other");
  // Subscribed directly on the bus, so undoing the other listener's set must leave this one in
  // place.
  EventManager::SubscribeTo(T::ON_PLAYER_KILLED, EventCallback::Make<&Listener::onA>(&other));
  {
    Listener l("l");
    l.subscriptions.subscribe<&Listener::onA>(T::ON_PLAYER_KILLED, &l);
    l.subscriptions.subscribe<&Listener::onB>(T::ON_PLAYER_KILLED, &l);
    l.subscriptions.subscribe<&Listener::onA>(T::ON_GAMEPLAY_ENDED, &l);
    EXPECT_EQ(l.subscriptions.size(), 3u);
    send(T::ON_PLAYER_KILLED);
    send(T::ON_GAMEPLAY_ENDED);
    // Listeners run in subscription order: the first event gives other.a, l.a, l.b and the second
    // adds l.a.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"other.a", "l.a", "l.b", "l.a"}));

    l.subscriptions.unsubscribeAll();
    EXPECT_TRUE(l.subscriptions.empty());
    EXPECT_EQ(listeners(T::ON_PLAYER_KILLED), 1u);
    EXPECT_EQ(listeners(T::ON_GAMEPLAY_ENDED), 0u);

    // Subscribed again, the destructor undoes the new set only.
    l.subscriptions.subscribe<&Listener::onB>(T::ON_GAMEPLAY_ENDED, &l);
    EXPECT_EQ(listeners(T::ON_GAMEPLAY_ENDED), 1u);
  }
  EXPECT_EQ(listeners(T::ON_GAMEPLAY_ENDED), 0u);
  g_calls.clear();
  send(T::ON_PLAYER_KILLED);
  EXPECT_EQ(g_calls, std::vector<std::string>{"other.a"});
}

// Equal callbacks cannot be told apart on the bus, so the member has to forget its entries once it
// has undone them. If it kept them, the second call or the destructor would remove the direct
// subscription too, and the count would drop from 2 to 0 instead of 1.
TEST_F(HandlerSupportTest, UndoingTwiceLeavesAnEqualListenerSubscribedElsewhereAlone) {
  // The same receiver and method subscribed once through the member and once directly: undoing
  // the member (again, and in its destructor) takes exactly one of them away.
  Listener l("l");
  EventManager::SubscribeTo(T::ON_PLAYER_KILLED, EventCallback::Make<&Listener::onA>(&l));
  {
    EventSubscriptions member;
    member.subscribe<&Listener::onA>(T::ON_PLAYER_KILLED, &l);
    ASSERT_EQ(listeners(T::ON_PLAYER_KILLED), 2u);
    member.unsubscribeAll();
    member.unsubscribeAll();
  }
  EXPECT_EQ(listeners(T::ON_PLAYER_KILLED), 1u);
}

// A callback is bound to the original's address. If a copy took over the list, its destructor
// would unsubscribe the original, and the dispatch at the end would reach nobody.
TEST_F(HandlerSupportTest, ACopyHoldsNoSubscriptions) {
  Listener original("original");
  original.subscriptions.subscribe<&Listener::onA>(T::ON_PLAYER_KILLED, &original);
  {
    Listener copy = original;  // as a cloned component is copied
    EXPECT_TRUE(copy.subscriptions.empty());
    copy = original;
    EXPECT_TRUE(copy.subscriptions.empty());
  }
  send(T::ON_PLAYER_KILLED);
  EXPECT_EQ(g_calls, std::vector<std::string>{"original.a"});
}

// The first callback removes both subscriptions, yet the second still runs, because a dispatch
// finishes with the listeners it began with. The removal shows from the next dispatch on.
TEST_F(HandlerSupportTest, UnsubscribingInsideADispatchKeepsThatDispatchWhole) {
  Listener l("l");
  l.subscriptions.subscribe<&Listener::onDropAll>(T::ON_PLAYER_KILLED, &l);
  l.subscriptions.subscribe<&Listener::onA>(T::ON_PLAYER_KILLED, &l);
  send(T::ON_PLAYER_KILLED);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"l.drop", "l.a"}));
  EXPECT_EQ(listeners(T::ON_PLAYER_KILLED), 0u);
  g_calls.clear();
  send(T::ON_PLAYER_KILLED);
  EXPECT_TRUE(g_calls.empty());
}

// Teardown order between a listener and the bus is not fixed, so undoing without a bus must still
// empty the set and log nothing.
TEST_F(HandlerSupportTest, UndoingAfterTheBusIsGoneIsQuiet) {
  Listener l("l");
  l.subscriptions.subscribe<&Listener::onA>(T::ON_PLAYER_KILLED, &l);
  bus->destroy();
  l.subscriptions.unsubscribeAll();
  EXPECT_TRUE(l.subscriptions.empty());
  EXPECT_EQ(world.logCapture()->lines().size(), 0u) << testing_support::logDump(world);
}

}  // namespace
