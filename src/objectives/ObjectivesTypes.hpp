#pragma once
namespace engine {
class TypeRegistry;
}
namespace ns_Brindle {
// Registers the objective manager, groups, objective kinds, records and scene triggers.
void registerObjectivesTypes(engine::TypeRegistry& registry);
}  // namespace ns_Brindle
