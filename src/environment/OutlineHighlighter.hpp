#pragma once
#include <string_view>
#include <vector>

#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Render.hpp"

namespace ns_Brindle {

// Shows whether an object can be used: an outline in one of the gameplay manager's four colours.
class OutlineHighlighterBase : public engine::Component {
public:
  virtual void toggleHighlighter(bool a_bIsOn, float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha) = 0;
  void toggleHighlighter(bool a_bIsOn, engine::Color a_Color) {
    toggleHighlighter(a_bIsOn, a_Color.r, a_Color.g, a_Color.b, a_Color.a);
  }

protected:
  OutlineHighlighterBase() = default;
  OutlineHighlighterBase(const OutlineHighlighterBase&) = default;
};

// Adds the outline material to a renderer (once) and colours it; the outline material is
// expected to be the renderer's last.
class OutlineHighlighter : public OutlineHighlighterBase {
public:
  static constexpr std::string_view UNIF_OUTLINE_COLOR = "_OutlineColor";

  OutlineHighlighter() = default;
  OutlineHighlighter(const OutlineHighlighter&) = default;
  using OutlineHighlighterBase::toggleHighlighter;
  void toggleHighlighter(bool a_bIsOn, float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha) override;

  engine::Ref<engine::MeshRenderer> m_MeshRenderer;
  engine::MaterialPtr m_matOutlineHighlighter;
  bool m_bIsHighlighterOn = false;
};

class OutlineHighlighterGroup : public OutlineHighlighterBase {
public:
  OutlineHighlighterGroup() = default;
  OutlineHighlighterGroup(const OutlineHighlighterGroup&) = default;
  using OutlineHighlighterBase::toggleHighlighter;
  void toggleHighlighter(bool a_bIsOn, float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha) override;

  std::vector<engine::Ref<OutlineHighlighter>> m_lstOutlineHighlighter;
};

}  // namespace ns_Brindle
