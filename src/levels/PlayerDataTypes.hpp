#pragma once
namespace engine {
class TypeRegistry;
}
namespace ns_Brindle {
// Registers the player data manager and its entry record under "ns_Brindle.<Class>".
void registerPlayerDataTypes(engine::TypeRegistry& registry);
}  // namespace ns_Brindle
