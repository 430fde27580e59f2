#pragma once
#include "ui/AbsUIPanel.hpp"

namespace ns_Brindle {

// A panel listed on the UI manager, which initializes and destroys it with its own lifecycle.
class AbsUISingleton : public AbsUIPanel {
public:
  virtual void destroy() = 0;
  virtual void initialize() = 0;

protected:
  AbsUISingleton() = default;
  AbsUISingleton(const AbsUISingleton&) = default;
};

}  // namespace ns_Brindle
