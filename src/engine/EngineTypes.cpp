#include "engine/EngineTypes.hpp"

#include "engine/PresentationTypes.hpp"
#include "engine/Registration.hpp"

namespace engine {

void registerEngineTypes(TypeRegistry& registry) {
  (void)registry;
  registerPresentationTypes(registry);
}

}  // namespace engine
