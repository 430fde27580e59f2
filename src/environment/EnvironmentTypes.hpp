#pragma once
namespace engine {
class TypeRegistry;
}
namespace ns_Brindle {
// Registers the environment classes under their full names.
void registerEnvironmentTypes(engine::TypeRegistry& registry);
}  // namespace ns_Brindle
