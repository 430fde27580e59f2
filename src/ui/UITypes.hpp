#pragma once

namespace engine {
class TypeRegistry;
}

namespace ns_Brindle {

// Registers every panel and UI component under "ns_Brindle.<Class>" with its scene fields.
void registerUITypes(engine::TypeRegistry& registry);

}  // namespace ns_Brindle
