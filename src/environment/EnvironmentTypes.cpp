#include "environment/EnvironmentTypes.hpp"

#include "engine/Registration.hpp"
#include "environment/ColliderTriggerEngager.hpp"
#include "environment/SmashableHitCollider.hpp"
#include "environment/OutlineHighlighter.hpp"
#include "environment/OutlineHighlighterBase.hpp"

namespace ns_Brindle {

void registerEnvironmentTypes(engine::TypeRegistry& registry) {
  engine::registerType<ColliderTriggerEngager>(registry, "ns_Brindle.ColliderTriggerEngager");
  engine::registerType<SmashableHitCollider>(registry, "ns_Brindle.SmashableHitCollider");
  engine::registerType<OutlineHighlighterBase>(registry, "ns_Brindle.OutlineHighlighterBase");
  engine::registerType<OutlineHighlighter>(registry, "ns_Brindle.OutlineHighlighter")
      .base<OutlineHighlighterBase>()
      .field("m_MeshRenderer", &OutlineHighlighter::m_MeshRenderer)
      .field("m_matOutlineHighlighter", &OutlineHighlighter::m_matOutlineHighlighter)
      .field("m_bIsHighlighterOn", &OutlineHighlighter::m_bIsHighlighterOn);
}

}  // namespace ns_Brindle
