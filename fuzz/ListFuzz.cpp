// The task list and objective list loaders on arbitrary files.
#include "FuzzSupport.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/World.hpp"
#include "objectives/ObjectiveList.hpp"
#include "scripting/TaskList.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::registerTypesOnce();
  auto doc = fuzz::document(data, size);
  // Input that gives no document ends the run before a world is built.
  if (!doc) return 0;
  engine::World world;
  {
    // Each list gets a context in its own scope, so the task list is gone before objectives load
    // into the same world.
    engine::LoadContext context(world, "tasks.json");
    ns_Brindle::TaskList list = ns_Brindle::TaskList::Load(*doc, context);
    list.initialize();
  }
  {
    engine::LoadContext context(world, "objectives.json");
    (void)ns_Brindle::ObjectiveList::Load(*doc, context);
  }
  return 0;
}
