#pragma once
#include <functional>

namespace ns_Brindle {

// What the main pause panel forwards to the page that is current.
class IPauseState {
public:
  virtual ~IPauseState() = default;
  virtual void onRightPressed() = 0;
  virtual void onLeftPressed() = 0;
  virtual void onTopPressed() = 0;
  virtual void onBottomPressed() = 0;
  // a_onReturnControlToMainPanel hands the touchpad back to the main panel.
  virtual void onSelectPressed(std::function<void()> a_onReturnControlToMainPanel) = 0;
  virtual void onStateSelected() = 0;
};

}  // namespace ns_Brindle
