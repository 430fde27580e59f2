#include "core/GameTypes.hpp"

#include "core/CoreTypes.hpp"

#include "engine/EngineTypes.hpp"

namespace ns_Brindle {

void registerGameTypes(engine::TypeRegistry& registry) {
  engine::registerEngineTypes(registry);
  registerCoreTypes(registry);
}

}  // namespace ns_Brindle
