#pragma once
// Shared by the physics, navigation and pointer tests: a throw-away data folder and scenes
// loaded from JSON text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/EngineTypes.hpp"
#include "engine/Json.hpp"
#include "engine/Reflection.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/World.hpp"

namespace physics_test {

class DataDir {
public:
  DataDir() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("veldrun-physics-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root_ / "scenes");
  }
  ~DataDir() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;
  const std::filesystem::path& root() const noexcept { return root_; }
  void write(const std::string& relative, const std::string& text) const {
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  engine::WorldConfig config() const {
    engine::WorldConfig c;
    c.dataRoot = root_;
    return c;
  }

private:
  std::filesystem::path root_;
};

inline void registerTypes() { engine::registerEngineTypes(engine::TypeRegistry::global()); }

// Objects (and settings) into the active scene, callbacks after the whole text; returns the errors.
inline int loadScene(engine::World& world, const std::string& json) {
  auto doc = engine::parseJson(json);
  EXPECT_TRUE(doc.has_value()) << json;
  return doc ? engine::SceneLoader(world).loadSceneJson(*doc, "scene.json") : -1;
}

}  // namespace physics_test
