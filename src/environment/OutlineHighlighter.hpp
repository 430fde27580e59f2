#pragma once
#include <string_view>

#include "engine/Ref.hpp"
#include "engine/Render.hpp"
#include "environment/OutlineHighlighterBase.hpp"

namespace ns_Brindle {

// Outlines one renderer: the outline material goes last in its material list while on.
class OutlineHighlighter : public OutlineHighlighterBase {
public:
  static constexpr std::string_view UNIF_OUTLINE_COLOR = "_OutlineColor";

  OutlineHighlighter() = default;
  OutlineHighlighter(const OutlineHighlighter&) = default;

  void toggleHighlighter(bool a_bIsOn, engine::Color a_colHighlight) override;

  engine::Ref<engine::MeshRenderer> m_MeshRenderer;
  engine::MaterialPtr m_matOutlineHighlighter;
  bool m_bIsHighlighterOn = false;
};

}  // namespace ns_Brindle
