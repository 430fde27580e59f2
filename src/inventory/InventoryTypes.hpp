#pragma once
namespace engine {
class TypeRegistry;
}
namespace ns_Brindle {
// Registers the inventory and item-drop classes under their full names.
void registerInventoryTypes(engine::TypeRegistry& registry);
}  // namespace ns_Brindle
