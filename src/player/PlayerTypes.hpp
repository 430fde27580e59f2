#pragma once
namespace engine {
class TypeRegistry;
}
namespace ns_Brindle {
// Registers the controller manager, pointer, player manager and player controller under
// "ns_Brindle.<Class>" with their scene fields.
void registerPlayerTypes(engine::TypeRegistry& registry);
}  // namespace ns_Brindle
