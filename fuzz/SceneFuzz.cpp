// The scene and template loader on arbitrary files, with every game type registered.
#include "FuzzSupport.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/World.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::registerTypesOnce();
  auto doc = fuzz::document(data, size);
  if (!doc) return 0;
  engine::World world;
  engine::SceneLoader loader(world);
  loader.loadSceneJson(*doc, "fuzz.json");
  loader.loadTemplateJson(*doc, "fuzz.json", "Fuzz");
  for (int i = 0; i < 3; ++i) world.step(1.0f / 64.0f);
  return 0;
}
