#pragma once
#include <string_view>

#include "core/HandlerSupport.hpp"
#include "engine/Ref.hpp"
#include "ui/AbsUISingleton.hpp"
#include "ui/MainPauseControlPanel.hpp"
#include "ui/PauseStateMachine.hpp"

namespace ns_Brindle {

class EventHash;

// The pause menu. It runs while game time is stopped: touchpad regions move through it and a
// trigger release selects.
class UI_PausePanel : public AbsUISingleton {
public:
  static constexpr std::string_view PAUSE_STATE_OBJECTIVE = "OBJECTIVES";
  static constexpr std::string_view PAUSE_STATE_INSTRUCTIONS = "INSTRUCTIONS";
  static constexpr std::string_view PAUSE_STATE_CONTINUE = "CONTINUE";
  static constexpr std::string_view PAUSE_STATE_LAST_CHECKPOINT = "LAST_CHECKPOINT";
  static constexpr std::string_view PAUSE_STATE_GO_HOME = "GO_HOME";

  static inline engine::Ref<UI_PausePanel> s_Instance;

  // Opens on the first option.
  static void Show();
  static void Hide();

  UI_PausePanel() = default;
  UI_PausePanel(const UI_PausePanel& other)
      : AbsUISingleton(other),
        m_PauseStateMachine(other.m_PauseStateMachine),
        m_MainPauseControlPanel(other.m_MainPauseControlPanel) {}

  void initialize() override;
  void destroy() override;
  void show(std::string_view a_strCode) override;
  void onUpdate() override;
  void onTouchpadBtnChanged(const EventHash& a_Args);
  // "Pause <page>", with the choice inside a confirmation.
  void appendTextView(std::string& a_strOut) const override;

  engine::Ref<PauseStateMachine> m_PauseStateMachine;
  engine::Ref<MainPauseControlPanel> m_MainPauseControlPanel;

private:
  EventSubscriptions m_Subscriptions;
};

}  // namespace ns_Brindle
