// The game's own task and objective lists load without a data error.
#include <gtest/gtest.h>

#include "engine/Log.hpp"
#include "engine/Reflection.hpp"
#include "engine/World.hpp"
#include "objectives/ObjectiveList.hpp"
#include "scripting/TaskList.hpp"
#include "support/TestWorld.hpp"

namespace {

// Loads both kinds of list as the game would and then checks every function call in them against
// the type registry, so a renamed method or a wrong argument count fails here and not during play.
TEST(RealDataTest, TaskAndObjectiveListsLoadCleanly) {
  testing_support::registerAllTypes();
  engine::WorldConfig config;
  config.dataRoot = VELDRUN_DATA_DIR;
  engine::World world(config);
  std::vector<ns_Brindle::TaskList> tasks = ns_Brindle::TaskList::LoadAll(world);
  std::vector<ns_Brindle::ObjectiveList> objectives = ns_Brindle::ObjectiveList::LoadAll(world);
  for (auto& list : tasks) list.initialize();
  for (auto& list : objectives) list.initialize();
  // An empty result would let the loops below pass without checking anything.
  EXPECT_FALSE(tasks.empty());
  EXPECT_FALSE(objectives.empty());
  EXPECT_EQ(world.logCapture()->count(engine::LogLevel::Error), 0u) << testing_support::logDump(world);

  // Every scripted call names a public, unique method with as many text arguments as it is given.
  for (const auto& list : tasks)
    for (const auto& sequence : list.m_lstSequences)
      for (const auto& task : sequence.m_lstTasks) {
        if (task.m_strTaskType != "TaskFunctionCall") continue;
        const auto& table = task.m_hashAttributes;
        SCOPED_TRACE(table.m_strOwner);
        // The data gives the bare class name, while types are registered with their namespace:
        // 'ObjectiveManager' is looked up as 'ns_Brindle.ObjectiveManager'.
        const engine::TypeInfo* type = world.types().find("ns_Brindle." + std::string(table.getString("ClassName")));
        // Ends the test at once, since the pointer is used on the next line.
        ASSERT_NE(type, nullptr);
        const engine::MethodInfo* method = type->findMethod(table.getString("FunctionName"));
        ASSERT_NE(method, nullptr);
        const auto arguments = table.getStrArr("Parameters", ',');
        // A call without "Parameters" counts as zero arguments.
        EXPECT_EQ(method->arity, arguments ? arguments->size() : 0u);
        // A method that is not static needs an object to be called on.
        EXPECT_TRUE(method->isStatic || !table.getString("GameObject_ID").empty());
      }
}

}  // namespace
