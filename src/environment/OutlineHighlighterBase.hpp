#pragma once
#include "engine/Math.hpp"
#include "engine/Object.hpp"

namespace ns_Brindle {

// Shows whether an object can be used: an outline switched on in a colour, or off.
class OutlineHighlighterBase : public engine::Component {
public:
  virtual void toggleHighlighter(bool a_bIsOn, engine::Color a_colHighlight) = 0;

protected:
  OutlineHighlighterBase() = default;
  OutlineHighlighterBase(const OutlineHighlighterBase&) = default;
};

}  // namespace ns_Brindle
