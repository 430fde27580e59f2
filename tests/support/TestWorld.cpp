#include "support/TestWorld.hpp"

#include <mutex>

#include "core/GameTypes.hpp"
#include "engine/Reflection.hpp"

namespace testing_support {

void registerAllTypes() {
  static std::once_flag once;
  std::call_once(once, [] { ns_Brindle::registerGameTypes(engine::TypeRegistry::global()); });
}

bool logHas(engine::World& world, std::string_view fragment) { return logCount(world, fragment) > 0; }

std::size_t logCount(engine::World& world, std::string_view fragment) {
  auto* capture = world.logCapture();
  return capture ? capture->countContaining(fragment) : 0;
}

std::string logDump(engine::World& world) {
  std::string out;
  if (auto* capture = world.logCapture())
    for (const auto& line : capture->lines()) {
      out += line.level == engine::LogLevel::Error ? "E " : "I ";
      out += line.text;
      out += '\n';
    }
  return out;
}

}  // namespace testing_support
