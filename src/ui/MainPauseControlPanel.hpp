#pragma once
#include <string>
#include <vector>

#include "engine/Object.hpp"
#include "engine/Ref.hpp"
#include "engine/UI.hpp"
#include "ui/PauseManagedStateBase.hpp"
#include "ui/PauseStateMachine.hpp"

namespace ns_Brindle {

// The column of option buttons. Up and down move the highlight (the highlighted option's page
// becomes current at once); inside a confirmation, left and right go to that page instead.
class MainPauseControlPanel : public engine::Component {
public:
  MainPauseControlPanel() = default;
  MainPauseControlPanel(const MainPauseControlPanel&) = default;

  bool IsControlInMainPanel() const noexcept { return m_bIsControlInMainPanel; }
  void setIsControlInMainPanel(bool a_bIsControlInMainPanel);
  int CurrentSelectedBtnOption() const noexcept { return m_iCurrentSelectedBtnOption; }
  PauseManagedStateBase* CurrentPauseState() const noexcept { return m_CurrentPauseState.get(); }

  // Back to the first option, control in the main panel.
  void resetPanel();
  void onTopPressed();
  void onBottomPressed();
  void onLeftPressed();
  void onRightPressed();
  void onSelectPressed();

  // The buttons' click actions.
  void onBtnClicked_ReturnToGame();
  void onBtnClicked_OpenObjectivesPanel();
  void onBtnClicked_OpenInstructionPanel();
  void onBtnClicked_GoToLastCheckpoint();
  void onBtnClicked_GoToHome();
  void transitionPauseState(const std::string& a_strPauseState);

  std::vector<engine::Ref<engine::UIButton>> m_lstBtnOptions;
  engine::Ref<PauseStateMachine> m_PauseStateMachine;
  engine::Ref<PauseManagedStateBase> m_CurrentPauseState;
  int m_iCurrentSelectedBtnOption = 0;
  bool m_bIsControlInMainPanel = true;

private:
  void showButtonOptionAsHovered(int a_iOption);
  void showButtonOptionAsSelected(int a_iOption);
  void onReturnControlToMainPanel();
};

}  // namespace ns_Brindle
