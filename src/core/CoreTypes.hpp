#pragma once
namespace engine {
class TypeRegistry;
}
namespace ns_Brindle {
// Registers the core framework's classes (handlers, the bus's table, the registry component,
// parameter records) under their full names.
void registerCoreTypes(engine::TypeRegistry& registry);
}  // namespace ns_Brindle
