#include "core/GameTypes.hpp"

#include "engine/EngineTypes.hpp"

namespace ns_Brindle {

void registerGameTypes(engine::TypeRegistry& registry) {
  engine::registerEngineTypes(registry);
}

}  // namespace ns_Brindle
