#pragma once
// Registration of the animation, particle, rendering, audio and user-interface components, and
// the data loaders of their assets (animator controllers, materials, sprites, audio clips).
namespace engine {
class TypeRegistry;
class World;
// Called by registerEngineTypes.
void registerPresentationTypes(TypeRegistry& registry);
// Asset loaders over the world's data root; the world installs them when it is made.
void installPresentationAssets(World& world);
}  // namespace engine
