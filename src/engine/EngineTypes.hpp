#pragma once
namespace engine {
class TypeRegistry;
// Registers the engine's own components (colliders, audio sources, animators, UI elements, ...).
void registerEngineTypes(TypeRegistry& registry);
}  // namespace engine
