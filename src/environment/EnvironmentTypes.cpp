#include "environment/EnvironmentTypes.hpp"

#include "engine/Registration.hpp"
#include "environment/ColliderTriggerEngager.hpp"
#include "environment/SmashableHitCollider.hpp"

namespace ns_Brindle {

void registerEnvironmentTypes(engine::TypeRegistry& registry) {
  engine::registerType<ColliderTriggerEngager>(registry, "ns_Brindle.ColliderTriggerEngager");
  engine::registerType<SmashableHitCollider>(registry, "ns_Brindle.SmashableHitCollider");
}

}  // namespace ns_Brindle
