#pragma once
namespace engine {
class TypeRegistry;
}
namespace ns_Brindle {
// Registers the level manager, the catalogue records and the saved-state records.
void registerLevelsTypes(engine::TypeRegistry& registry);
}  // namespace ns_Brindle
