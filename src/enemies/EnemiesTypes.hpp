#pragma once
namespace engine {
class TypeRegistry;
}
namespace ns_Brindle {
// Registers the enemy classes under their full names.
void registerEnemiesTypes(engine::TypeRegistry& registry);
}  // namespace ns_Brindle
