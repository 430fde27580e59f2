#pragma once
#include <string_view>

#include "engine/Object.hpp"
#include "engine/Ref.hpp"
#include "engine/UI.hpp"

namespace ns_Brindle {

// One row of the pause menu's objective listing.
class PanelObjective : public engine::Component {
public:
  PanelObjective() = default;
  PanelObjective(const PanelObjective&) = default;

  // The colour tells done (selected), open and compulsory (restricted) and open optional (normal).
  void updateText(std::string_view a_strObjectiveDesc, bool a_bIsComplete, bool a_bIsCompulsory);

  engine::Ref<engine::UIText> m_txtobjectiveText;
};

}  // namespace ns_Brindle
