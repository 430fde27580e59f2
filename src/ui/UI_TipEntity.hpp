#pragma once
#include <string>

#include "engine/Object.hpp"

namespace ns_Brindle {

// One prepared training tip.
class UI_TipEntity : public engine::Component {
public:
  const std::string& TipID() const noexcept { return m_strTipID; }
  // Shows or hides the tip's object.
  void toggleActive(bool a_bisActivate);

  std::string m_strTipID;
};

}  // namespace ns_Brindle
