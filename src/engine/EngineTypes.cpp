/*
 * Fills the given type registry by handing it first to the presentation, then to the physics
 * registration.
 */
#include "engine/EngineTypes.hpp"

#include "engine/PhysicsTypes.hpp"
#include "engine/PresentationTypes.hpp"
#include "engine/Registration.hpp"

namespace engine {

void registerEngineTypes(TypeRegistry& registry) {
  (void)registry;
  registerPresentationTypes(registry);
  registerPhysicsTypes(registry);
}

}  // namespace engine
