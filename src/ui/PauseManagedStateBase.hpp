/*
 * Joins the state machine's view of a pause page, entry and exit, with the input calls that the
 * main panel sends it. The input handlers are empty by default, so a page overrides only those it
 * uses.
 */
#pragma once
#include <functional>
#include <string>

#include "core/ManagedState.hpp"
#include "ui/IPauseState.hpp"
#include "ui/PauseEnums.hpp"

namespace ns_Brindle {

// A page of the pause menu: its scene object is shown while the page is current.
class PauseManagedStateBase : public ManagedState, public IPauseState {
public:
  PANEL_CONTROL_TYPE PanelType() const noexcept { return m_PanelType; }

  void onRightPressed() override {}
  void onLeftPressed() override {}
  void onTopPressed() override {}
  void onBottomPressed() override {}
  void onSelectPressed(std::function<void()> a_onReturnControlToMainPanel) override { (void)a_onReturnControlToMainPanel; }
  void onStateSelected() override {}

  void onStateEnter(const std::string& a_strOldState) override;
  void onStateExit(const std::string& a_strNewState) override;

  // MainPauseControlPanel only tests for CONFIRMATION, so NONE and NO_CONFIRMATION pages take a
  // select press in the same way.
  PANEL_CONTROL_TYPE m_PanelType = PANEL_CONTROL_TYPE::NONE;

protected:
  PauseManagedStateBase() = default;
  PauseManagedStateBase(const PauseManagedStateBase&) = default;
};

}  // namespace ns_Brindle
