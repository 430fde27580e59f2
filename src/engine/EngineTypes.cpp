#include "engine/EngineTypes.hpp"

#include "engine/Registration.hpp"

namespace engine {

void registerEngineTypes(TypeRegistry& registry) {
  (void)registry;
}

}  // namespace engine
