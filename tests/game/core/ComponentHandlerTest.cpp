// Handler groups, the persistent root and its scene operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AbsGroupComponentHandler.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/SystemManager.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;
using testing_support::kFrame;

namespace {

// Tests how a group runs its handlers, and how SystemManager, as the root group, starts them,
// survives scene loads and ends them. Members, the scene listener and load actions all append to
// this one list, so a single comparison proves the order across all of them. It is shared by the
// tests and must be cleared before each one.
std::vector<std::string> g_calls;

// A handler that does nothing but write its name and the call into g_calls. The name has to be set
// before the group runs.
struct Member : AbsComponentHandler {
  std::string m_strName;
  void initialize() override { g_calls.push_back(m_strName + ".initialize"); }
  void destroy() override { g_calls.push_back(m_strName + ".destroy"); }
};

// Adds nothing to the abstract group, so what the tests see is the base class's own behaviour.
struct Group : AbsGroupComponentHandler {};

// Records the scene-changed event and the frame it arrived in.
struct SceneListener {
  explicit SceneListener(engine::World& w) : world(&w) {}
  std::vector<std::string> seen;
  std::uint64_t frame = 0;
  engine::World* world;
  void onSceneChanged(const EventHash& args) {
    seen.push_back(std::string(args.GetText(GameEventTypeConst::ID_OLD_SCENE_NAME)) + "->" +
                   std::string(args.GetText(GameEventTypeConst::ID_NEW_SCENE_NAME)));
    // The frame number is kept so that a test can compare it with the frame in which the new
    // scene's objects were created.
    frame = world->time().frameCount();
    g_calls.push_back("event");
  }
};

// Notes the frame in which the scene holding it is built. The value is static, so a test can read
// it without finding the component.
struct BuiltProbe : engine::Component {
  static inline std::uint64_t s_frame = 0;
  void onCreated() override { s_frame = world().time().frameCount(); }
};

class ComponentHandlerTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing_support::registerAllTypes();
    g_calls.clear();
  }

  // "Init": a root holding the bus and members A, B, C, in that order.
  void defineInit(engine::World& world) {
    world.defineScene("Init", [](engine::SceneBuilder& b) {
      auto& root = b.object("System");
      auto& bus = b.object("Bus", &root).addComponent<EventManager>();
      // The bus comes first in the list: handlers are started in list order and ended backwards,
      // so it is there before A, B and C start and until they have ended.
      std::vector<engine::Ref<AbsComponentHandler>> list{&bus};
      for (const char* name : {"A", "B", "C"}) {
        auto& m = b.object(name, &root).addComponent<Member>();
        m.m_strName = name;
        list.emplace_back(&m);
      }
      // The root's component is added last, when every member it lists already exists.
      root.addComponent<SystemManager>().m_lstComponentsManaged = list;
    });
  }
};

TEST_F(ComponentHandlerTest, GroupDrivesMembersInListOrderAndBackwards) {
  engine::World world;
  auto& o = world.createObject("Group");
  auto& group = o.addComponent<Group>();
  group.initialize();
  group.destroy();
  EXPECT_TRUE(g_calls.empty());  // an empty list does nothing

  for (const char* name : {"A", "B", "C"}) {
    auto& m = world.createObject(name).addComponent<Member>();
    m.m_strName = name;
    group.m_lstComponentsManaged.emplace_back(&m);
  }
  group.initialize();
  group.destroy();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.initialize", "B.initialize", "C.initialize", "C.destroy", "B.destroy",
                                               "A.destroy"}));
}

TEST_F(ComponentHandlerTest, EmptyListEntryIsSkippedWithAnError) {
  engine::World world;
  auto& group = world.createObject("Group").addComponent<Group>();
  auto& b = world.createObject("B").addComponent<Member>();
  b.m_strName = "B";
  // A null entry is logged with its index, here 0, and the walk goes on to B instead of stopping.
  group.m_lstComponentsManaged = {nullptr, &b};
  group.initialize();
  EXPECT_EQ(g_calls, std::vector<std::string>{"B.initialize"});
  EXPECT_TRUE(testing_support::logHas(world, "AbsGroupComponentHandler::initialize:: entry 0")) << testing_support::logDump(world);
}

TEST_F(ComponentHandlerTest, RootStartsItselfSurvivesLoadsAndEndsInReverse) {
  {
    // The world lives in an inner block so that its destruction, which ends the root, happens
    // before the last checks of this test.
    engine::World world;
    defineInit(world);
    world.defineScene("Home", [](engine::SceneBuilder& b) { b.object("HomeStuff"); });
    ASSERT_TRUE(world.start("Init"));
    ASSERT_TRUE(SystemManager::s_Instance);
    ASSERT_TRUE(EventManager::s_Instance);
    // No test code calls initialize(): starting the scene is enough for the root to start itself
    // and its members.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.initialize", "B.initialize", "C.initialize"}));
    EXPECT_TRUE(world.isKept(SystemManager::s_Instance->object()));

    SystemManager::LoadScene("Home");
    world.stepFrames(3, kFrame);
    EXPECT_EQ(world.activeSceneName(), "Home");
    EXPECT_TRUE(SystemManager::s_Instance);
    EXPECT_NE(world.find("System/A"), nullptr);
    EXPECT_EQ(g_calls.size(), 3u);  // handlers under the root are untouched by the load
  }
  // Only the end of the world brings the destroy calls, in reverse order. The load of "Home" added
  // none, as the count of 3 showed.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.initialize", "B.initialize", "C.initialize", "C.destroy", "B.destroy",
                                               "A.destroy"}));
  EXPECT_FALSE(SystemManager::s_Instance);
}

TEST_F(ComponentHandlerTest, SecondRootIsInertAndItsDestructionKeepsTheFirst) {
  engine::World world;
  defineInit(world);
  world.defineScene("Other", [](engine::SceneBuilder& b) {
    auto& root = b.object("System2");
    auto& m = b.object("D", &root).addComponent<Member>();
    m.m_strName = "D";
    // A root with a member of its own, so that a second root that did start, or end, its list
    // would leave "D.initialize" or "D.destroy" in g_calls.
    root.addComponent<SystemManager>().m_lstComponentsManaged = {&m};
  });
  world.defineScene("Third", [](engine::SceneBuilder& b) { b.object("Empty"); });
  ASSERT_TRUE(world.start("Init"));
  SystemManager* first = SystemManager::s_Instance.get();

  SystemManager::LoadScene("Other");
  world.stepFrames(2, kFrame);
  ASSERT_EQ(world.activeSceneName(), "Other");
  EXPECT_EQ(SystemManager::s_Instance.get(), first);
  SystemManager::LoadScene("Third");  // destroys the second root
  world.stepFrames(2, kFrame);
  ASSERT_EQ(world.activeSceneName(), "Third");
  // The second root went away with its scene, and its end must not clear the registration that
  // belongs to the first.
  EXPECT_EQ(SystemManager::s_Instance.get(), first);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.initialize", "B.initialize", "C.initialize"}));
}

TEST_F(ComponentHandlerTest, LoadingTheActiveSceneInOtherCaseRunsTheActionAtOnce) {
  engine::World world;
  defineInit(world);
  ASSERT_TRUE(world.start("Init"));
  SceneListener listener(world);
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_SCENE_CHANGED, EventCallback::Make<&SceneListener::onSceneChanged>(&listener));
  // Lines logged while the scene started are dropped, so the later count of 0 speaks for the
  // LoadScene call alone.
  world.logCapture()->clear();

  bool done = false;
  // Scene names are compared without regard to case, so "iNiT" is the scene already active.
  // Nothing is loaded and no event is sent, but the action still runs.
  SystemManager::LoadScene("iNiT", [&] { done = true; });
  EXPECT_TRUE(done);  // inside the call
  world.stepFrames(3, kFrame);
  EXPECT_TRUE(listener.seen.empty());
  EXPECT_EQ(world.logCapture()->lines().size(), 0u) << testing_support::logDump(world);
  EXPECT_EQ(world.activeSceneName(), "Init");
}

TEST_F(ComponentHandlerTest, LoadSendsSceneChangedThenTheActionInTheFrameTheLoadIsDone) {
  engine::World world;
  defineInit(world);
  world.defineScene("Home", [](engine::SceneBuilder& b) { b.object("Probe").addComponent<BuiltProbe>(); });
  // Stretches the load over several frames, so that a notice sent at the request could be told
  // from one sent when the load is done.
  world.setSceneLoadFrames("Home", 3);
  ASSERT_TRUE(world.start("Init"));
  SceneListener listener(world);
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_SCENE_CHANGED, EventCallback::Make<&SceneListener::onSceneChanged>(&listener));
  g_calls.clear();

  std::uint64_t actionFrame = 0;
  SystemManager::LoadScene("Home", [&] {
    actionFrame = world.time().frameCount();
    g_calls.push_back("action");
  });
  EXPECT_TRUE(world.logCapture()->contains(
      engine::LogLevel::Info, "<color=BLUE>SystemManager::loadSceneAsync::</color> Loading scene with name : 'Home'"))
      << testing_support::logDump(world);
  // Two frames are fewer than the three the load takes, so neither the event nor the action may
  // have come yet.
  world.stepFrames(2, kFrame);
  EXPECT_TRUE(g_calls.empty());
  world.stepFrames(3, kFrame);
  EXPECT_EQ(listener.seen, std::vector<std::string>{"Init->Home"});
  // Listeners hear of the new scene before the caller's action runs, though both happen in the
  // frame in which the scene is built.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"event", "action"}));
  EXPECT_EQ(listener.frame, BuiltProbe::s_frame);
  EXPECT_EQ(actionFrame, BuiltProbe::s_frame);
}

TEST_F(ComponentHandlerTest, UnloadRunsTheActionWhenDoneWithoutAnEvent) {
  engine::World world;
  defineInit(world);
  ASSERT_TRUE(world.start("Init"));
  SceneListener listener(world);
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_SCENE_CHANGED, EventCallback::Make<&SceneListener::onSceneChanged>(&listener));
  // An object outside the root, so that "Init" still has something of its own to unload: the root
  // is kept across loads.
  world.createObject("Loose");  // lives in "Init"
  bool done = false;
  SystemManager::UnloadScene("Init", [&] { done = true; });
  // Unlike loading the active scene, an unload never finishes inside the call here; the action
  // waits for a later frame.
  EXPECT_FALSE(done);
  world.stepFrames(2, kFrame);
  EXPECT_TRUE(done);
  EXPECT_FALSE(world.isSceneLoaded("Init"));
  EXPECT_TRUE(listener.seen.empty());
  EXPECT_TRUE(SystemManager::s_Instance);  // the root survived
}

TEST_F(ComponentHandlerTest, ExitAndOperationsWithoutARoot) {
  engine::World world;
  // Without a root the action is dropped, not run at once. FAIL() inside it would fail the test if
  // it were called.
  SystemManager::LoadScene("Home", [] { FAIL() << "no root, no action"; });
  EXPECT_TRUE(testing_support::logHas(world, "SystemManager::LoadScene:: no SystemManager is registered"));
  // Quitting needs no registered root: the request still reaches the world.
  SystemManager::ExitApplication();
  EXPECT_TRUE(world.quitRequested());
}

}  // namespace
