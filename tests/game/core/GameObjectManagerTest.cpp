// Scene objects found by text identifier.
#include <gtest/gtest.h>

#include <string>

#include "core/GameObjectManager.hpp"
#include "core/RegisteredGameObject.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;
using testing_support::kFrame;

namespace {

// Checks how scene objects enter and leave the identifier registry: on scene start, on
// destruction, or by explicit call when managed externally. Tests build a scene whose objects
// carry a RegisteredGameObject, look them up through the static GameObjectManager calls, then
// often swap in an empty scene to see what destruction leaves behind. The captured log counts as a
// result too: refusals must be reported, and ordinary use must stay silent.
const std::string kRefused =
    "<color=ORANGE> GameObjectManager::registerGameObj:: </color> Cannot register because gameobject with ID 'Door' "
    "already exists.";
// Both messages contain the identifier 'Door', so a test that compares against them has to
// register its objects under exactly that name.
const std::string kNotRegistered =
    "<color=ORANGE> GameObjectManager::registerGameObj:: </color> Cannot unregister because gameobject is not "
    "registered 'Door'";

// The identifier and flag are filled in after addComponent, so this belongs inside a scene
// builder, where the component registers later, with its fields already set.
engine::SceneObject& registered(engine::SceneBuilder& b, const char* name, const char* id, bool activeOnStart = true) {
  auto& o = b.object(name);
  auto& r = o.addComponent<RegisteredGameObject>();
  r.m_strRegisteredID = id;
  r.m_bIsActiveOnStart = activeOnStart;
  return o;
}

// The registry sits on an object kept across loads, so it outlives the scenes that the tests
// replace. The world owns it and the fixture's pointer merely borrows it, which is why TearDown
// destroys the registry while the world still exists.
class GameObjectManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing_support::registerAllTypes();
    auto& o = world.createObject("Registry");
    world.keepAcrossLoads(o);
    registry = &o.addComponent<GameObjectManager>();
    registry->initialize();
    world.defineScene("Empty", [](engine::SceneBuilder&) {});
  }
  void TearDown() override { registry->destroy(); }
  // The load is asynchronous; after two frames the old scene's objects are gone, so pointers into
  // that scene must not be used past this call.
  void replaceScene() {
    world.loadSceneAsync("Empty");
    world.stepFrames(2, kFrame);
  }

  engine::World world;
  GameObjectManager* registry = nullptr;
};

TEST_F(GameObjectManagerTest, ObjectInactiveOnStartIsRegisteredAndFound) {
  world.defineScene("Level", [](engine::SceneBuilder& b) {
    registered(b, "Hidden", "HiddenCrate", false);
    registered(b, "Shown", "ShownCrate");
  });
  world.start("Level");
  engine::SceneObject* hidden = GameObjectManager::GetGameObjectById("HiddenCrate");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->name(), "Hidden");
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_TRUE(GameObjectManager::GetGameObjectById("ShownCrate")->activeSelf());

  // The hidden object must unregister as well, although it was inactive from the start. The empty
  // log shows that each removal found its entry.
  replaceScene();  // destroyed objects unregister
  EXPECT_EQ(GameObjectManager::GetGameObjectById("HiddenCrate"), nullptr);
  EXPECT_EQ(registry->m_dictGameObjectIDs.size(), 0u);
  EXPECT_EQ(world.logCapture()->lines().size(), 0u) << testing_support::logDump(world);
}

TEST_F(GameObjectManagerTest, DuplicateIdentifierKeepsTheFirstAndUnregistersByIdentifier) {
  world.defineScene("Level", [](engine::SceneBuilder& b) {
    registered(b, "First", "Door");
    registered(b, "Second", "Door", false);
  });
  world.start("Level");
  EXPECT_EQ(GameObjectManager::GetGameObjectById("Door")->name(), "First");
  EXPECT_TRUE(world.logCapture()->contains(engine::LogLevel::Info, kRefused)) << testing_support::logDump(world);
  EXPECT_FALSE(world.find("Second")->activeSelf());  // set per its flag even though refused

  // Destruction runs in reverse creation order: the second removes the identifier's entry,
  // then the first finds nothing to unregister.
  replaceScene();
  EXPECT_EQ(world.logCapture()->countContaining(kNotRegistered), 1u) << testing_support::logDump(world);
}

TEST_F(GameObjectManagerTest, IdentifiersAreCaseSensitive) {
  world.defineScene("Level", [](engine::SceneBuilder& b) {
    registered(b, "Upper", "Door");
    registered(b, "Lower", "door");
  });
  world.start("Level");
  EXPECT_EQ(GameObjectManager::GetGameObjectById("Door")->name(), "Upper");
  EXPECT_EQ(GameObjectManager::GetGameObjectById("door")->name(), "Lower");
  EXPECT_EQ(GameObjectManager::GetGameObjectById("DOOR"), nullptr);
  // A silent log proves that "door" was not refused as a duplicate of "Door".
  EXPECT_EQ(world.logCapture()->lines().size(), 0u);
}

TEST_F(GameObjectManagerTest, ExternallyManagedObjectsRegisterOnlyWhenTold) {
  RegisteredGameObject* r = nullptr;
  // The external flag is set inside the builder, before the component could register itself; the
  // lookup that follows shows that the identifier alone is not enough.
  world.build([&](engine::SceneBuilder& b) {
    r = &b.object("Player").addComponent<RegisteredGameObject>();
    r->m_bIsManagedExternally = true;
    r->m_strRegisteredID = "PlayerRig";
  });
  EXPECT_EQ(GameObjectManager::GetGameObjectById("PlayerRig"), nullptr);
  r->registerGameObject();
  EXPECT_EQ(GameObjectManager::GetGameObjectById("PlayerRig"), &r->object());
  r->unregisterGameObject();
  EXPECT_EQ(GameObjectManager::GetGameObjectById("PlayerRig"), nullptr);
  EXPECT_EQ(world.logCapture()->lines().size(), 0u) << testing_support::logDump(world);
}

TEST_F(GameObjectManagerTest, StaleEntryOfADestroyedObjectIsReplaced) {
  world.defineScene("Level", [](engine::SceneBuilder& b) {
    auto& o = b.object("Old");
    auto& r = o.addComponent<RegisteredGameObject>();
    r.m_bIsManagedExternally = true;
    r.m_strRegisteredID = "Rig";
  });
  world.start("Level");
  world.find("Old")->getComponent<RegisteredGameObject>()->registerGameObject();
  replaceScene();  // destroyed without unregistering
  // The lookup gives null although the entry is still there, as the replacement message below
  // shows. A live holder of an identifier makes a second registration fail; a destroyed one gives
  // way.
  EXPECT_EQ(GameObjectManager::GetGameObjectById("Rig"), nullptr);

  RegisteredGameObject* fresh = nullptr;
  world.build([&](engine::SceneBuilder& b) {
    fresh = &b.object("New").addComponent<RegisteredGameObject>();
    fresh->m_bIsManagedExternally = true;
  });
  // The component's own identifier was left unset, so the entry's name comes from the argument.
  GameObjectManager::registerGameObj("Rig", *fresh);
  EXPECT_EQ(GameObjectManager::GetGameObjectById("Rig"), &fresh->object());
  EXPECT_TRUE(testing_support::logHas(world, "replacing the entry of 'Rig'")) << testing_support::logDump(world);
}

// This stands outside the fixture so that no registry exists, and therefore registers the types
// itself. The world is there to capture the log.
TEST(GameObjectManagerWithoutRegistry, LookupIsNoneWithoutAMessage) {
  testing_support::registerAllTypes();
  engine::World world;
  EXPECT_EQ(GameObjectManager::GetGameObjectById("Door"), nullptr);
  EXPECT_EQ(world.logCapture()->lines().size(), 0u);
}

}  // namespace
