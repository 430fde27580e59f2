#pragma once
#include <functional>
#include <string>

#include "engine/Ref.hpp"
#include "engine/UI.hpp"
#include "ui/PauseManagedStateBase.hpp"

namespace ns_Brindle {

// A Yes/No page: the first trigger release takes control into it (No preselected), left and
// right choose, the second release runs the choice. The buttons' clicks are bound in the scene
// to OnButtonSelected_onYesPressed and OnButtonSelected_onNoPressed.
class PauseConfirmationState : public PauseManagedStateBase {
public:
  void onStateEnter(const std::string& a_strOldState) override;
  void onStateSelected() override;
  void onLeftPressed() override;
  void onRightPressed() override;
  void onSelectPressed(std::function<void()> a_onReturnControlToMainPanel) override;

  virtual void OnButtonSelected_onYesPressed() {}
  virtual void OnButtonSelected_onNoPressed();

  bool IsYesSelected() const noexcept { return m_bIsYesSelected; }

  engine::Ref<engine::UIButton> m_btnYes;
  engine::Ref<engine::UIButton> m_btnNo;
  engine::Ref<engine::UIImage> m_imgDeactivated;
  bool m_bIsYesSelected = false;
  std::function<void()> m_actOnReturnControlToMainPanel;

protected:
  PauseConfirmationState() = default;
  PauseConfirmationState(const PauseConfirmationState& other)
      : PauseManagedStateBase(other),
        m_btnYes(other.m_btnYes),
        m_btnNo(other.m_btnNo),
        m_imgDeactivated(other.m_imgDeactivated),
        m_bIsYesSelected(other.m_bIsYesSelected) {}

private:
  void toggleDeactivated(bool a_bIsShown);
};

// "Restart from the last checkpoint": Yes restarts the section.
class LastCheckpointPauseState : public PauseConfirmationState {
public:
  LastCheckpointPauseState() = default;
  LastCheckpointPauseState(const LastCheckpointPauseState&) = default;
  void OnButtonSelected_onYesPressed() override;
};

// "Go home": Yes returns to the home scene.
class HomePauseState : public PauseConfirmationState {
public:
  HomePauseState() = default;
  HomePauseState(const HomePauseState&) = default;
  void OnButtonSelected_onYesPressed() override;
};

}  // namespace ns_Brindle
