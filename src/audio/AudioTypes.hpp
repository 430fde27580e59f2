#pragma once
namespace engine {
class TypeRegistry;
}
namespace ns_Brindle {
// Registers the sound manager, voices, unpooled sources and effects under "ns_Brindle.<Class>".
void registerAudioTypes(engine::TypeRegistry& registry);
}  // namespace ns_Brindle
