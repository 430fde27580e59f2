/*
 * Declares the home monitor's screens as managed states. The base class handles visibility and the
 * toggle, and four of the screens add only public constructors to it. The controls screen extends
 * entry as well, so that it can reset its own set of pages.
 */
#pragma once
#include <string>
#include <vector>

#include "core/ManagedState.hpp"
#include "engine/Ref.hpp"
#include "engine/UI.hpp"

namespace ns_Brindle {

// A screen of the home monitor: its object shows while current and its tab is switched on.
class MonitorScreenStateBase : public ManagedState {
public:
  void onStateEnter(const std::string& a_strOldState) override;
  void onStateExit(const std::string& a_strNewState) override;

  // May be empty, in which case entry only shows the object. Exit does not switch the toggle off.
  engine::Ref<engine::UIToggle> m_Toggle;

protected:
  // Protected, so the base can be created or copied only as part of a concrete screen.
  MonitorScreenStateBase() = default;
  MonitorScreenStateBase(const MonitorScreenStateBase&) = default;
};

class ProfileMonitorScreenState : public MonitorScreenStateBase {
public:
  ProfileMonitorScreenState() = default;
  ProfileMonitorScreenState(const ProfileMonitorScreenState&) = default;
};

// This and the other confirmation screens only show themselves; they hold no buttons and no
// handling of an answer.
class NewGameConfirmationMonitorScreenState : public MonitorScreenStateBase {
public:
  NewGameConfirmationMonitorScreenState() = default;
  NewGameConfirmationMonitorScreenState(const NewGameConfirmationMonitorScreenState&) = default;
};

class ContinueConfirmationMonitorScreenState : public MonitorScreenStateBase {
public:
  ContinueConfirmationMonitorScreenState() = default;
  ContinueConfirmationMonitorScreenState(const ContinueConfirmationMonitorScreenState&) = default;
};

class ExitConfirmationMonitorScreenState : public MonitorScreenStateBase {
public:
  ExitConfirmationMonitorScreenState() = default;
  ExitConfirmationMonitorScreenState(const ExitConfirmationMonitorScreenState&) = default;
};

// Pages of controls help; it always reopens on the first page.
class ControlsMonitorScreenState : public MonitorScreenStateBase {
public:
  ControlsMonitorScreenState() = default;
  ControlsMonitorScreenState(const ControlsMonitorScreenState&) = default;

  void onStateEnter(const std::string& a_strOldState) override;

  void goToNextPage();
  void goToPrevPage();
  // Hides all pages and then shows the given one, so at most one listed page is visible. An empty
  // entry at a valid index leaves none visible.
  void goToPageIndex(int a_iPageIndex);
  void hideAllPages();
  int CurrentPageIndex() const noexcept { return m_iCurrentPageIndex; }

  std::vector<engine::Ref<engine::SceneObject>> m_lstPages;
  // Zero-based. Within this class only goToPageIndex writes it, and only with an index that exists
  // in m_lstPages.
  int m_iCurrentPageIndex = 0;
};

}  // namespace ns_Brindle
