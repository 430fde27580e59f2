#include "environment/OutlineHighlighter.hpp"

#include <algorithm>
#include <vector>

#include "core/GameLog.hpp"
#include "engine/Text.hpp"

namespace ns_Brindle {

void OutlineHighlighter::toggleHighlighter(bool a_bIsOn, engine::Color a_colHighlight) {
  m_bIsHighlighterOn = a_bIsOn;
  engine::MeshRenderer* renderer = m_MeshRenderer.get();
  if (!renderer || !m_matOutlineHighlighter) {
    logError("OutlineHighlighter::toggleHighlighter:: '" + object().name() + "' needs m_MeshRenderer and m_matOutlineHighlighter");
    return;
  }
  std::vector<engine::MaterialPtr> materials = renderer->sharedMaterials();
  const std::string& shader = m_matOutlineHighlighter->shaderName();
  auto found = std::find_if(materials.begin(), materials.end(), [&shader](const engine::MaterialPtr& m) {
    return m && engine::equalsIgnoreCase(m->shaderName(), shader);
  });
  if (a_bIsOn) {
    if (found == materials.end()) {
      materials.push_back(m_matOutlineHighlighter);
      renderer->setSharedMaterials(std::move(materials));
    }
    std::span<engine::Material> instances = renderer->materials();
    if (!instances.empty()) instances.back().setColor(UNIF_OUTLINE_COLOR, a_colHighlight);
  } else if (found != materials.end()) {
    materials.erase(found);
    renderer->setSharedMaterials(std::move(materials));
  }
}

}  // namespace ns_Brindle
