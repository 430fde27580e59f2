#pragma once
namespace engine {
class TypeRegistry;
}
namespace ns_Brindle {
// Registers the game-flow classes (state machines, game states, gameplay manager).
void registerFlowTypes(engine::TypeRegistry& registry);
}  // namespace ns_Brindle
