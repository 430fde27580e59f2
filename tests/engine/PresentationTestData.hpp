/*
 * Gives loader tests real files to read and a short way to feed scene text to a world. A test
 * writes its catalogues into a `TempDataDir`, builds a world on `withData(root)`, then passes
 * scene JSON to `loadScene`. The folder lives as long as the guard object, so declare the guard
 * before the world that reads from it.
 */
#pragma once
// A throw-away data folder for loader tests, and a scene loaded from JSON text.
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

namespace presentation_test {

class TempDataDir {
public:
  TempDataDir() {
    std::random_device rd;
    // Two random numbers in the name keep test processes that run at the same time out of each
    // other's folders.
    root_ = std::filesystem::temp_directory_path() /
            ("veldrun-presentation-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(root_);
  }
  ~TempDataDir() {
    // The overload with an error code does not throw; a destructor is noexcept, so an exception
    // here would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would delete the folder while the other owner still uses it.
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& root() const noexcept { return root_; }
  std::filesystem::path write(const std::string& relative, const std::string& text) const {
    auto file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

private:
  std::filesystem::path root_;
};

inline engine::WorldConfig withData(const std::filesystem::path& root) {
  engine::WorldConfig config;
  config.dataRoot = root;
  return config;
}

inline void registerTypes() { engine::registerEngineTypes(engine::TypeRegistry::global()); }

// Loads objects into the world's active scene; returns the number of errors.
inline int loadScene(engine::World& world, const std::string& json, const std::string& label = "scene.json") {
  auto doc = engine::parseJson(json);
  EXPECT_TRUE(doc.has_value()) << json;
  // -1 cannot be mistaken for an error count, so a test that expects 0 errors fails too.
  if (!doc) return -1;
  return engine::SceneLoader(world).loadSceneJson(*doc, label);
}

}  // namespace presentation_test
