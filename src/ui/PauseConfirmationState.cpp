/*
 * Runs a Yes/No page in two stages. Entry shows the deactivated image; onStateSelected hides it
 * once the page has control. Left and right then set the choice, and a select press runs the
 * chosen button's click. The callback that returns control is stored before that click, because
 * the No action uses it.
 */
#include "ui/PauseConfirmationState.hpp"

#include "core/GameManager.hpp"
#include "ui/PauseButtonSprites.hpp"

namespace ns_Brindle {

void PauseConfirmationState::onStateEnter(const std::string& a_strOldState) {
  PauseManagedStateBase::onStateEnter(a_strOldState);
  onRightPressed();
  toggleDeactivated(true);
}

void PauseConfirmationState::onStateSelected() {
  onRightPressed();
  toggleDeactivated(false);
}

// SELECTED marks the chosen button here and HIGHLIGHTED the other one.
void PauseConfirmationState::onLeftPressed() {
  showButtonLook(m_btnYes.get(), PauseButtonLook::SELECTED);
  showButtonLook(m_btnNo.get(), PauseButtonLook::HIGHLIGHTED);
  m_bIsYesSelected = true;
}

void PauseConfirmationState::onRightPressed() {
  showButtonLook(m_btnYes.get(), PauseButtonLook::HIGHLIGHTED);
  showButtonLook(m_btnNo.get(), PauseButtonLook::SELECTED);
  m_bIsYesSelected = false;
}

// A missing button does not block the choice: its handler is called directly instead.
void PauseConfirmationState::onSelectPressed(std::function<void()> a_onReturnControlToMainPanel) {
  m_actOnReturnControlToMainPanel = std::move(a_onReturnControlToMainPanel);
  engine::UIButton* button = (m_bIsYesSelected ? m_btnYes : m_btnNo).get();
  if (button)
    button->onClick().invoke();
  else if (m_bIsYesSelected)
    OnButtonSelected_onYesPressed();
  else
    OnButtonSelected_onNoPressed();  // without a No button the page must still hand control back
}

void PauseConfirmationState::OnButtonSelected_onNoPressed() {
  // Moved out first: the action may re-enter this page.
  std::function<void()> action = std::move(m_actOnReturnControlToMainPanel);
  m_actOnReturnControlToMainPanel = nullptr;
  if (action) action();
  // Shows the page as deactivated again once control has gone back, whether or not the callback
  // entered the page anew.
  toggleDeactivated(true);
}

void PauseConfirmationState::toggleDeactivated(bool a_bIsShown) {
  if (engine::UIImage* image = m_imgDeactivated.get()) image->object().setActive(a_bIsShown);
}

void LastCheckpointPauseState::OnButtonSelected_onYesPressed() { GameManager::RestartLevel(); }

void HomePauseState::OnButtonSelected_onYesPressed() { GameManager::GoToHome(); }

}  // namespace ns_Brindle
