/*
 * Builds small task and objective lists as JSON, writes them to a temporary data folder and starts
 * a world that reads them. The free functions nest: tasks go into sequences and sequences into a
 * task list, objectives into groups and groups into an objective list. A test writes its files,
 * calls start(), adds the objects it needs and then drives the managers by events or by stepping
 * frames. ProbeTask leaves a trace of which tasks ran and when.
 */
#include "game/scripting/ScriptingTestWorld.hpp"

#include <fstream>
#include <mutex>
#include <unistd.h>

#include "core/GameEventTypeConst.hpp"
#include "core/RegisteredGameObject.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Registration.hpp"

namespace scripting_test {

using ns_Brindle::EventManager;
using ns_Brindle::GAME_EVENT_TYPE;
using ns_Brindle::GameEventTypeConst;

void ProbeTask::onExecute() {
  runs.emplace_back(getString("Name"));
  // One entry goes into each vector per run, so the same index describes the same run. Without a
  // current world the frame is recorded as 0.
  frames.push_back(engine::World::current() ? engine::World::current()->time().frameCount() : 0);
  // Completes within the call, so a probe never holds up its sequence.
  onComplete();
}

// Attributes become a list of key and value records, not a JSON object, so their order is kept and
// a test can write the same key twice.
engine::Json task(const std::string& type, const Attributes& attributes, bool withTaskType, const std::string& id) {
  engine::Json list = engine::Json::array();
  if (withTaskType) list.push_back({{"m_strKey", "TaskType"}, {"m_strValue", type}});
  for (const auto& [k, v] : attributes) list.push_back({{"m_strKey", k}, {"m_strValue", v}});
  engine::Json t = {{"m_strTaskType", type}, {"m_lstTaskAttributes", list}};
  // An empty ID leaves the field out altogether.
  if (!id.empty()) t["m_strTaskID"] = id;
  return t;
}

engine::Json sequence(const std::string& id, std::vector<engine::Json> tasks, const std::string& type) {
  // The vector is wrapped so that it becomes a single JSON array; taskList, group and
  // objectiveList do the same.
  return {{"m_strSequenceType", type}, {"m_strSequenceID", id}, {"m_lstTasks", engine::Json(std::move(tasks))}};
}

engine::Json taskList(const std::string& name, std::vector<engine::Json> sequences) {
  return {{"m_strName", name}, {"m_lstSequences", engine::Json(std::move(sequences))}};
}

engine::Json probe(const std::string& name) { return task("ProbeTask", {{"Name", name}}); }

engine::Json wait(const std::string& seconds) { return task("TaskWait", {{"WaitTime", seconds}}); }

engine::Json trigger(const std::string& triggerID) {
  return task("TaskFunctionCall",
              {{"ClassName", "ObjectiveManager"}, {"FunctionName", "TriggerObjective"}, {"Parameters", triggerID}});
}

// The type and the ID are written twice, once as fields of the record and once among its
// attributes.
engine::Json objective(const std::string& type, const std::string& id, const Attributes& attributes) {
  engine::Json list = engine::Json::array();
  list.push_back({{"m_strKey", "Type"}, {"m_strValue", type}});
  list.push_back({{"m_strKey", "ID"}, {"m_strValue", id}});
  for (const auto& [k, v] : attributes) list.push_back({{"m_strKey", k}, {"m_strValue", v}});
  return {{"m_strID", id}, {"m_strType", type}, {"m_lstAttributes", list}};
}

engine::Json group(const std::string& id, const std::string& type, std::vector<engine::Json> objectives) {
  return {{"m_strID", id}, {"m_strType", type}, {"m_lstScriptibeObjective", engine::Json(std::move(objectives))}};
}

engine::Json objectiveList(const std::string& name, std::vector<engine::Json> groups) {
  return {{"m_strName", name}, {"m_lstObjectiveGroup", engine::Json(std::move(groups))}};
}

void ScriptingTest::SetUp() {
  testing_support::registerAllTypes();
  // The type registry is shared by the whole process, while SetUp runs for every test, so the
  // probe type is registered just once.
  static std::once_flag once;
  std::call_once(once, [] {
    engine::registerType<ProbeTask>(engine::TypeRegistry::global(), "ns_Brindle.ProbeTask")
        .base<ns_Brindle::TaskBase>();
  });
  // The records are static and would otherwise carry over from the previous test.
  ProbeTask::runs.clear();
  ProbeTask::frames.clear();
  static int counter = 0;
  // The process ID keeps test programs running side by side apart, and the counter does the same
  // for the tests within one program.
  dataRoot = std::filesystem::temp_directory_path() /
             ("veldrun_scripting_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
  // A folder of the same name may remain from an earlier process that had the same ID.
  std::filesystem::remove_all(dataRoot);
  std::filesystem::create_directories(dataRoot / "Resources" / "TaskListAssets");
  std::filesystem::create_directories(dataRoot / "Resources" / "ObjectiveListAssets");
}

void ScriptingTest::TearDown() {
  // The world goes before the folder its data came from.
  world.reset();
  std::error_code ec;
  // With the error code, a failed removal does not throw and so cannot fail the test.
  std::filesystem::remove_all(dataRoot, ec);
}

// The path is relative to dataRoot, and its folder must already exist, because opening a file for
// writing does not create one.
void ScriptingTest::writeRaw(const std::string& relativePath, const std::string& text) {
  std::ofstream out(dataRoot / relativePath, std::ios::binary);
  out << text;
}

void ScriptingTest::writeTaskList(const std::string& file, const engine::Json& list) {
  writeRaw("Resources/TaskListAssets/" + file, list.dump(2));
}

void ScriptingTest::writeObjectiveList(const std::string& file, const engine::Json& list) {
  writeRaw("Resources/ObjectiveListAssets/" + file, list.dump(2));
}

// The event bus comes first and the registry second, so both are ready before the task and
// objective managers start.
void ScriptingTest::start() {
  engine::WorldConfig config;
  config.dataRoot = dataRoot;
  world = std::make_unique<engine::World>(config);
  root = &world->createObject("Root");
  bus = &world->createObject("Bus", root).addComponent<EventManager>();
  bus->initialize();
  registry = &world->createObject("Registry", root).addComponent<ns_Brindle::GameObjectManager>();
  registry->initialize();
  tasks = &world->createObject("Tasks", root).addComponent<ns_Brindle::TaskManager>();
  tasks->initialize();
  objectives = &world->createObject("Objectives", root).addComponent<ns_Brindle::ObjectiveManager>();
  objectives->initialize();
}

// Needs start() to have been called. The object is made inside the callback, which has run by the
// time build() returns, so the pointer is set when it is dereferenced.
engine::SceneObject& ScriptingTest::registered(const std::string& id, bool active) {
  engine::SceneObject* made = nullptr;
  world->build([&](engine::SceneBuilder& b) {
    made = &b.object(id);
    auto& r = made->addComponent<ns_Brindle::RegisteredGameObject>();
    r.m_strRegisteredID = id;
    r.m_bIsActiveOnStart = active;
  });
  return *made;
}

void ScriptingTest::stateStarted(const std::string& state) {
  ns_Brindle::EventHash& args = EventManager::GetEventHashtable();
  args.AddText(GameEventTypeConst::ID_NEW_GAME_STATE, state);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_GAME_STATE_STARTED, args);
}

// Sends the old state, whereas stateStarted sends the new one under a different key.
void ScriptingTest::stateEnded(const std::string& state) {
  ns_Brindle::EventHash& args = EventManager::GetEventHashtable();
  args.AddText(GameEventTypeConst::ID_OLD_GAME_STATE, state);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_GAME_STATE_ENDED, args);
}

void ScriptingTest::levelChanged(const std::string& level) {
  ns_Brindle::EventHash& args = EventManager::GetEventHashtable();
  args.AddText(GameEventTypeConst::ID_NEW_LEVEL, level);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_LEVEL_CHANGED, args);
}

// A world without log capture counts as having no errors.
std::size_t ScriptingTest::errorCount() {
  auto* capture = world->logCapture();
  return capture ? capture->count(engine::LogLevel::Error) : 0;
}

void ScriptingTest::clearLog() {
  if (auto* capture = world->logCapture()) capture->clear();
}

}  // namespace scripting_test
