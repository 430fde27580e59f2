/*
 * Drives the pause menu from the touchpad and trigger. Highlighting an option runs that button's
 * click action, which can lead through transitionPauseState to a new current page.
 * m_bIsControlInMainPanel decides who gets the input: while it is true, up and down move through
 * the options; while it is false, left and right go to the page. A select press goes to the page,
 * but a confirmation page first takes control and gives it back through a callback.
 */
#include "ui/MainPauseControlPanel.hpp"

#include "core/GameLog.hpp"
#include "core/GameManager.hpp"
#include "ui/PauseButtonSprites.hpp"
#include "ui/UI_PausePanel.hpp"

namespace ns_Brindle {

// The looks change only when the flag does, and the flag is written last. A click action run by
// showButtonOptionAsHovered therefore still sees the old value.
void MainPauseControlPanel::setIsControlInMainPanel(bool a_bIsControlInMainPanel) {
  if (a_bIsControlInMainPanel != m_bIsControlInMainPanel) {
    if (a_bIsControlInMainPanel)
      showButtonOptionAsHovered(m_iCurrentSelectedBtnOption);
    else
      showButtonOptionAsSelected(m_iCurrentSelectedBtnOption);
  }
  m_bIsControlInMainPanel = a_bIsControlInMainPanel;
}

// More than a change of look: it records the option and runs its click action. An index outside
// the list changes nothing.
void MainPauseControlPanel::showButtonOptionAsHovered(int a_iOption) {
  const int count = static_cast<int>(m_lstBtnOptions.size());
  if (a_iOption < 0 || a_iOption >= count) return;
  m_iCurrentSelectedBtnOption = a_iOption;
  for (int i = 0; i < count; ++i)
    showButtonLook(m_lstBtnOptions[static_cast<std::size_t>(i)].get(),
                   i == a_iOption ? PauseButtonLook::HIGHLIGHTED : PauseButtonLook::PRESSED);
  // The menu runs while its objects may still be hidden: the action is run directly.
  if (engine::UIButton* button = m_lstBtnOptions[static_cast<std::size_t>(a_iOption)].get()) button->onClick().invoke();
}

// Marks the option while its page holds control. Unlike the hovered version, it neither runs the
// click action nor changes the recorded index.
void MainPauseControlPanel::showButtonOptionAsSelected(int a_iOption) {
  const int count = static_cast<int>(m_lstBtnOptions.size());
  if (a_iOption < 0 || a_iOption >= count) return;
  for (int i = 0; i < count; ++i)
    showButtonLook(m_lstBtnOptions[static_cast<std::size_t>(i)].get(),
                   i == a_iOption ? PauseButtonLook::SELECTED : PauseButtonLook::PRESSED);
}

// Ends on option 0 whatever was chosen before, so its click action runs on each reset, even when
// it was already the current option.
void MainPauseControlPanel::resetPanel() {
  if (!m_bIsControlInMainPanel) showButtonOptionAsHovered(m_iCurrentSelectedBtnOption);
  setIsControlInMainPanel(true);
  showButtonOptionAsHovered(0);
}

void MainPauseControlPanel::onBottomPressed() {
  if (!m_bIsControlInMainPanel || m_lstBtnOptions.empty()) return;
  const int count = static_cast<int>(m_lstBtnOptions.size());
  // Wraps at the end: with five options, index 4 gives (4 + 1) % 5 = 0. The empty check above also
  // keeps the remainder from dividing by zero.
  showButtonOptionAsHovered((m_iCurrentSelectedBtnOption + 1) % count);
}

void MainPauseControlPanel::onTopPressed() {
  if (!m_bIsControlInMainPanel || m_lstBtnOptions.empty()) return;
  const int count = static_cast<int>(m_lstBtnOptions.size());
  // Wraps the other way: with five options, index 0 goes to 4.
  showButtonOptionAsHovered(m_iCurrentSelectedBtnOption <= 0 ? count - 1 : m_iCurrentSelectedBtnOption - 1);
}

void MainPauseControlPanel::onLeftPressed() {
  if (m_bIsControlInMainPanel) return;
  GameManager::PlayClickSound();
  if (PauseManagedStateBase* state = m_CurrentPauseState.get()) state->onLeftPressed();
}

void MainPauseControlPanel::onRightPressed() {
  if (m_bIsControlInMainPanel) return;
  GameManager::PlayClickSound();
  if (PauseManagedStateBase* state = m_CurrentPauseState.get()) state->onRightPressed();
}

void MainPauseControlPanel::onSelectPressed() {
  PauseManagedStateBase* state = m_CurrentPauseState.get();
  if (!state) return;
  const bool wasInMainPanel = m_bIsControlInMainPanel;
  // Only a confirmation page takes control. Its first press changes the flag from true to false
  // and stops at onStateSelected; its second finds the flag already false and reaches the page's
  // onSelectPressed. Other pages get onSelectPressed on the first press.
  setIsControlInMainPanel(state->PanelType() != PANEL_CONTROL_TYPE::CONFIRMATION);
  if (wasInMainPanel && !m_bIsControlInMainPanel) {
    GameManager::PlayClickSound();
    state->onStateSelected();
    return;
  }
  // The page may keep the callback after this call, as PauseConfirmationState does, so it holds a
  // Ref that is checked when it runs instead of a bare this.
  engine::Ref<MainPauseControlPanel> self = this;
  state->onSelectPressed([self] {
    if (MainPauseControlPanel* panel = self.get()) panel->onReturnControlToMainPanel();
  });
}

// Highlights the option again before the flag changes, which also runs its click action and may
// enter the same page again.
void MainPauseControlPanel::onReturnControlToMainPanel() {
  if (!m_bIsControlInMainPanel) showButtonOptionAsHovered(m_iCurrentSelectedBtnOption);
  setIsControlInMainPanel(true);
}

void MainPauseControlPanel::onBtnClicked_ReturnToGame() { transitionPauseState(std::string(UI_PausePanel::PAUSE_STATE_CONTINUE)); }
void MainPauseControlPanel::onBtnClicked_OpenObjectivesPanel() {
  transitionPauseState(std::string(UI_PausePanel::PAUSE_STATE_OBJECTIVE));
}
void MainPauseControlPanel::onBtnClicked_OpenInstructionPanel() {
  transitionPauseState(std::string(UI_PausePanel::PAUSE_STATE_INSTRUCTIONS));
}
void MainPauseControlPanel::onBtnClicked_GoToLastCheckpoint() {
  transitionPauseState(std::string(UI_PausePanel::PAUSE_STATE_LAST_CHECKPOINT));
}
void MainPauseControlPanel::onBtnClicked_GoToHome() { transitionPauseState(std::string(UI_PausePanel::PAUSE_STATE_GO_HOME)); }

void MainPauseControlPanel::transitionPauseState(const std::string& a_strPauseState) {
  PauseStateMachine* machine = m_PauseStateMachine.get();
  if (!machine) {
    logError("MainPauseControlPanel::transitionPauseState:: '" + object().name() + "' has no m_PauseStateMachine");
    // Forgets the old page, so later presses are not sent to a page that was not the one asked
    // for.
    m_CurrentPauseState.reset();
    return;
  }
  machine->transitionToPauseState(a_strPauseState);
  // The page is looked up whatever the transition returned. It becomes null when the name has no
  // registered state or the state is not a pause page, and a select press then does nothing.
  m_CurrentPauseState = dynamic_cast<PauseManagedStateBase*>(machine->getRegisteredManagedState(a_strPauseState));
}

}  // namespace ns_Brindle
