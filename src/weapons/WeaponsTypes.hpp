#pragma once
namespace engine {
class TypeRegistry;
}
namespace ns_Brindle {
// Registers the weapon classes and enumerations' owners under their full names.
void registerWeaponsTypes(engine::TypeRegistry& registry);
}  // namespace ns_Brindle
