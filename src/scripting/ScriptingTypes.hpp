#pragma once
namespace engine {
class TypeRegistry;
}
namespace ns_Brindle {
// Registers the task engine and the task kinds (sequences, tasks, the manager, the records).
void registerScriptingTypes(engine::TypeRegistry& registry);
}  // namespace ns_Brindle
