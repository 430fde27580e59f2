/*
 * Shows a home monitor screen on entry and hides it on exit, and pages through the controls help.
 * Entry also switches the screen's toggle on, if it has one. Next and previous only work out an
 * index; goToPageIndex checks it, stores it and changes what is visible.
 */
#include "ui/MonitorScreenStateBase.hpp"

#include "core/GameLog.hpp"

namespace ns_Brindle {

void MonitorScreenStateBase::onStateEnter(const std::string& a_strOldState) {
  ManagedState::onStateEnter(a_strOldState);
  object().setActive(true);
  if (engine::UIToggle* toggle = m_Toggle.get()) toggle->setOn(true);
}

void MonitorScreenStateBase::onStateExit(const std::string&) { object().setActive(false); }

void ControlsMonitorScreenState::onStateEnter(const std::string& a_strOldState) {
  MonitorScreenStateBase::onStateEnter(a_strOldState);
  goToPageIndex(0);
}

// With three pages, next from index 2 gives (2 + 1) % 3 = 0, and previous from 0 gives 2. An empty
// list returns early, before the remainder could divide by zero.
void ControlsMonitorScreenState::goToNextPage() {
  const int count = static_cast<int>(m_lstPages.size());
  if (count == 0) return;
  goToPageIndex((m_iCurrentPageIndex + 1) % count);
}

void ControlsMonitorScreenState::goToPrevPage() {
  const int count = static_cast<int>(m_lstPages.size());
  if (count == 0) return;
  goToPageIndex(m_iCurrentPageIndex <= 0 ? count - 1 : m_iCurrentPageIndex - 1);
}

void ControlsMonitorScreenState::goToPageIndex(int a_iPageIndex) {
  const int count = static_cast<int>(m_lstPages.size());
  // An index outside the list hides every page but keeps the stored index. An empty list is not
  // logged, so a controls screen without pages can be entered quietly.
  if (a_iPageIndex < 0 || a_iPageIndex >= count) {
    if (count > 0)
      logError("ControlsMonitorScreenState::goToPageIndex:: page " + std::to_string(a_iPageIndex) + " of '" +
               object().name() + "' does not exist (" + std::to_string(count) + " pages)");
    hideAllPages();
    return;
  }
  m_iCurrentPageIndex = a_iPageIndex;
  hideAllPages();
  if (engine::SceneObject* page = m_lstPages[static_cast<std::size_t>(a_iPageIndex)].get()) page->setActive(true);
}

void ControlsMonitorScreenState::hideAllPages() {
  for (const auto& page : m_lstPages)
    if (engine::SceneObject* p = page.get()) p->setActive(false);
}

}  // namespace ns_Brindle
