/*
 * Switches an outline on or off by adding a material to a mesh renderer's list or removing it, and
 * colours it through the renderer's own material instances. The group passes the same call on to
 * each highlighter it holds.
 */
#include "environment/OutlineHighlighter.hpp"

#include <algorithm>

#include "engine/Text.hpp"

namespace ns_Brindle {

void OutlineHighlighter::toggleHighlighter(bool a_bIsOn, float a_fRed, float a_fGreen, float a_fBlue,
                                           float a_fAlpha) {
  m_bIsHighlighterOn = a_bIsOn;
  if (!m_MeshRenderer || !m_matOutlineHighlighter) return;
  std::vector<engine::MaterialPtr> materials = m_MeshRenderer->sharedMaterials();
  const std::string& shader = m_matOutlineHighlighter->shaderName();
  // Materials are compared by shader name, ignoring case, so one that is a different object but
  // uses the same shader still counts as the outline and no second one is added.
  const auto found = std::find_if(materials.begin(), materials.end(), [&](const engine::MaterialPtr& m) {
    return m && engine::equalsIgnoreCase(m->shaderName(), shader);
  });
  if (a_bIsOn) {
    // Giving the list back would drop the renderer's own instances: only when it changes.
    if (found == materials.end()) {
      // Appending puts the outline last, where the colour step below looks for it: two materials
      // become three and back() is the third.
      materials.push_back(m_matOutlineHighlighter);
      m_MeshRenderer->setSharedMaterials(std::move(materials));
    }
    std::span<engine::Material> instances = m_MeshRenderer->materials();
    if (!instances.empty())
      instances.back().setColor(UNIF_OUTLINE_COLOR, engine::Color{a_fRed, a_fGreen, a_fBlue, a_fAlpha});
  } else if (found != materials.end()) {
    materials.erase(found);
    m_MeshRenderer->setSharedMaterials(std::move(materials));
  }
}

void OutlineHighlighterGroup::toggleHighlighter(bool a_bIsOn, float a_fRed, float a_fGreen, float a_fBlue,
                                                float a_fAlpha) {
  for (const auto& highlighter : m_lstOutlineHighlighter)
    if (highlighter) highlighter->toggleHighlighter(a_bIsOn, a_fRed, a_fGreen, a_fBlue, a_fAlpha);
}

}  // namespace ns_Brindle
