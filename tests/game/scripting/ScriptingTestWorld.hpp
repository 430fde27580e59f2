#pragma once
// A world with an event bus, a scene-object registry, a task manager and an objective manager,
// reading task and objective lists from a temporary data folder written by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.hpp"
#include "core/GameObjectManager.hpp"
#include "engine/Json.hpp"
#include "engine/World.hpp"
#include "objectives/ObjectiveManager.hpp"
#include "scripting/TaskBase.hpp"
#include "scripting/TaskManager.hpp"
#include "support/TestWorld.hpp"

namespace scripting_test {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// A task record; "TaskType" repeats the type unless `withTaskType` is false.
engine::Json task(const std::string& type, const Attributes& attributes = {}, bool withTaskType = true,
                  const std::string& id = "");
engine::Json sequence(const std::string& id, std::vector<engine::Json> tasks, const std::string& type = "SimpleSequence");
engine::Json taskList(const std::string& name, std::vector<engine::Json> sequences);
// A probe task that records "<Name>" when it runs (see ProbeTask).
engine::Json probe(const std::string& name);
// A task that waits `seconds`.
engine::Json wait(const std::string& seconds);
// A task that sends an objective trigger (through the objective manager's reflected static).
engine::Json trigger(const std::string& triggerID);

// An objective record ("Type" and "ID" filled in).
engine::Json objective(const std::string& type, const std::string& id, const Attributes& attributes = {});
engine::Json group(const std::string& id, const std::string& type, std::vector<engine::Json> objectives);
engine::Json objectiveList(const std::string& name, std::vector<engine::Json> groups);

// Records its "Name" attribute in `runs` and completes.
class ProbeTask : public ns_Brindle::TaskBase {
public:
  void onExecute() override;
  static inline std::vector<std::string> runs;
  static inline std::vector<std::uint64_t> frames;
};

class ScriptingTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Before start(): data files.
  void writeTaskList(const std::string& file, const engine::Json& list);
  void writeObjectiveList(const std::string& file, const engine::Json& list);
  void writeRaw(const std::string& relativePath, const std::string& text);
  // Builds the world and initializes the managers.
  void start();

  // A registered scene object (found through GameObjectManager).
  engine::SceneObject& registered(const std::string& id, bool active = true);

  void stateStarted(const std::string& state);
  void stateEnded(const std::string& state);
  void levelChanged(const std::string& level);
  void step(int frames = 1) { world->stepFrames(frames, testing_support::kFrame); }
  bool logHas(std::string_view fragment) { return testing_support::logHas(*world, fragment); }
  std::size_t logCount(std::string_view fragment) { return testing_support::logCount(*world, fragment); }
  std::size_t errorCount();
  std::string log() { return testing_support::logDump(*world); }
  void clearLog();

  std::filesystem::path dataRoot;
  std::unique_ptr<engine::World> world;
  engine::SceneObject* root = nullptr;
  ns_Brindle::EventManager* bus = nullptr;
  ns_Brindle::GameObjectManager* registry = nullptr;
  ns_Brindle::TaskManager* tasks = nullptr;
  ns_Brindle::ObjectiveManager* objectives = nullptr;
};

}  // namespace scripting_test
