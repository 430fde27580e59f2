// Classes that data and pools name resolve by their full names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/EventHash.hpp"
#include "core/GameObjectManager.hpp"
#include "core/KeyValueAttribute.hpp"
#include "core/SystemManager.hpp"
#include "engine/Json.hpp"
#include "engine/Registration.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;

namespace {

// Checks the names by which data refers to the core classes: first directly in the type registry,
// then by loading a small scene that uses them. Both tests register the types first, as the
// lookups depend on it.
TEST(CoreTypesTest, FullNamesResolve) {
  testing_support::registerAllTypes();
  const auto& r = engine::TypeRegistry::global();
  for (const char* name : {"ns_Brindle.SystemManager", "ns_Brindle.EventManager", "ns_Brindle.GameObjectManager",
                           "ns_Brindle.RegisteredGameObject", "ns_Brindle.EventHash"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(r.find(name), nullptr);
    EXPECT_TRUE(r.find(name)->canCreate());
  }
  // For these three only the lookup is checked, not whether an object can be created from the
  // name.
  EXPECT_NE(r.find("ns_Brindle.AbsComponentHandler"), nullptr);
  EXPECT_NE(r.find("ns_Brindle.AbsGroupComponentHandler"), nullptr);
  EXPECT_NE(r.find("ns_Brindle.KeyValueAttribute"), nullptr);
  EXPECT_NE(r.find("ns_Brindle.SystemManager")->findField("m_lstComponentsManaged"), nullptr);
}

TEST(CoreTypesTest, SceneDataWiresTheRootAndRegisteredObjects) {
  testing_support::registerAllTypes();
  engine::World world;
  // The root refers to "registry" before the child with that id appears in the text, so the loader
  // has to resolve references after reading the objects. The types are given here by their short
  // names.
  const auto scene = engine::Json::parse(R"({"objects": [
    {"name": "System", "components": [{"type": "SystemManager",
        "m_lstComponentsManaged": [{"ref": "registry", "component": "GameObjectManager"}]}],
     "children": [{"name": "Registry", "id": "registry", "components": [{"type": "GameObjectManager"}]}]},
    {"name": "Crate", "components": [{"type": "RegisteredGameObject", "m_strRegisteredID": "Crate_01",
        "m_bIsActiveOnStart": false}]}
  ]})");
  int errors = 0;
  world.build([&](engine::SceneBuilder&) { errors = engine::SceneLoader(world).loadSceneJson(scene, "Init.json"); });
  EXPECT_EQ(errors, 0) << testing_support::logDump(world);
  ASSERT_TRUE(SystemManager::s_Instance);
  ASSERT_TRUE(GameObjectManager::s_Instace);
  engine::SceneObject* crate = GameObjectManager::GetGameObjectById("Crate_01");
  // The crate is found by its registered id although it ends up inactive, so starting switched off
  // does not keep an object out of the registry.
  ASSERT_NE(crate, nullptr);
  EXPECT_FALSE(crate->activeSelf());
}

}  // namespace
