#pragma once
// Registration of the physics, navigation and pointer components, and the scene-data form of a
// layer mask: a number (the bits) or a list of layer names and numbers.
#include <cstdint>
#include <string>

#include "engine/DataValue.hpp"
#include "engine/Reflection.hpp"

namespace engine {

class LoadContext;

// Called by registerEngineTypes.
void registerPhysicsTypes(TypeRegistry& registry);

// Reads a layer mask: 4352, or ["PLAYER", "ENEMY", 3]. Unknown names are reported and skipped.
bool loadLayerMask(std::uint32_t& out, const DataValue& value, LoadContext& context, const std::string& path);

// A scene field holding a layer mask, for any reflected type:
//   addLayerMaskField(registerType<Gun>(r, "ns_Brindle.Gun").info(), "m_HitLayers", &Gun::m_HitLayers);
template <class T>
void addLayerMaskField(TypeInfo& info, std::string name, std::uint32_t T::*member) {
  FieldInfo f;
  f.name = std::move(name);
  f.load = [member](void* object, const DataValue& v, LoadContext& ctx, const std::string& path) {
    return loadLayerMask(static_cast<T*>(object)->*member, v, ctx, path);
  };
  info.addField(std::move(f));
}

}  // namespace engine
