#pragma once
namespace engine {
class TypeRegistry;
}
namespace ns_Brindle {
// Registers every game class that data or pools name, under its full name.
void registerGameTypes(engine::TypeRegistry& registry);
}  // namespace ns_Brindle
