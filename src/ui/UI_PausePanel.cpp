/*
 * Turns controller input into moves and selections in the pause menu and forwards them to the main
 * control panel. Touchpad changes arrive as events through the subscription made in initialize,
 * while the trigger is polled in onUpdate. The state machine is started and stopped together with
 * the registered instance, and show resets the control panel before the base class shows the menu.
 */
#include "ui/UI_PausePanel.hpp"

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "player/ControllerEnums.hpp"
#include "player/ControllerManager.hpp"
#include "ui/PauseConfirmationState.hpp"

namespace ns_Brindle {

void UI_PausePanel::Show() {
  if (UI_PausePanel* panel = instanceFor<UI_PausePanel>("UI_PausePanel", "Show")) panel->show({});
}

void UI_PausePanel::Hide() {
  if (UI_PausePanel* panel = instanceFor<UI_PausePanel>("UI_PausePanel", "Hide")) panel->hide();
}

void UI_PausePanel::initialize() {
  // A panel that fails to claim the instance starts no state machine and subscribes to nothing;
  // destroy has the matching check.
  if (!claimInstance(s_Instance, this)) return;
  if (PauseStateMachine* machine = m_PauseStateMachine.get()) machine->initialize();
  m_Subscriptions.subscribe<&UI_PausePanel::onTouchpadBtnChanged>(GAME_EVENT_TYPE::ON_TOUCHPAD_BTN_CHANGED, this);
}

void UI_PausePanel::destroy() {
  if (!releaseInstance(s_Instance, this)) return;
  m_Subscriptions.unsubscribeAll();
  if (PauseStateMachine* machine = m_PauseStateMachine.get()) machine->destroy();
}

void UI_PausePanel::show(std::string_view a_strCode) {
  if (MainPauseControlPanel* main = m_MainPauseControlPanel.get())
    main->resetPanel();
  else
    logError("UI_PausePanel::Show:: '" + object().name() + "' has no m_MainPauseControlPanel");
  AbsUISingleton::show(a_strCode);
}

void UI_PausePanel::onUpdate() {
  if (!ControllerManager::IsPrimaryTriggerBtnUp()) return;
  if (MainPauseControlPanel* main = m_MainPauseControlPanel.get()) main->onSelectPressed();
}

void UI_PausePanel::onTouchpadBtnChanged(const EventHash& a_Args) {
  // The subscription lasts from initialize to destroy, so changes that arrive while the menu is
  // hidden are dropped here.
  if (!object().activeInHierarchy()) return;
  MainPauseControlPanel* main = m_MainPauseControlPanel.get();
  if (!main) return;
  using BTN = CONTROLLER_TOUCHPAD_BUTTON;
  // A missing id counts as not pressed, so an event with neither id compares equal below and moves
  // nothing.
  const BTN now = a_Args.GetEnum<BTN>(GameEventTypeConst::ID_NEW_TOUCHPAD_BTN_PRESSED).value_or(BTN::BTN_NOT_PRESSED);
  const BTN before = a_Args.GetEnum<BTN>(GameEventTypeConst::ID_OLD_TOUCHPAD_BTN_PRESSED).value_or(BTN::BTN_NOT_PRESSED);
  if (now == before) return;
  // A diagonal region moves vertically first, then sideways.
  if (now == BTN::BTN_TOP_PRESSED || now == BTN::BTN_RIGHT_TOP_PRESSED || now == BTN::BTN_LEFT_TOP_PRESSED)
    main->onTopPressed();
  else if (now == BTN::BTN_BOTTOM_PRESSED || now == BTN::BTN_RIGHT_BOTTOM_PRESSED || now == BTN::BTN_LEFT_BOTTOM_PRESSED)
    main->onBottomPressed();
  // A separate if, not another else, lets a corner do both: BTN_RIGHT_TOP_PRESSED calls
  // onTopPressed and then onRightPressed.
  if (now == BTN::BTN_RIGHT_PRESSED || now == BTN::BTN_RIGHT_TOP_PRESSED || now == BTN::BTN_RIGHT_BOTTOM_PRESSED)
    main->onRightPressed();
  else if (now == BTN::BTN_LEFT_PRESSED || now == BTN::BTN_LEFT_TOP_PRESSED || now == BTN::BTN_LEFT_BOTTOM_PRESSED)
    main->onLeftPressed();
}

void UI_PausePanel::appendTextView(std::string& a_strOut) const {
  a_strOut += "Pause ";
  const MainPauseControlPanel* main = m_MainPauseControlPanel.get();
  const PauseManagedStateBase* page = main ? main->CurrentPauseState() : nullptr;
  a_strOut += page ? std::string_view(page->StateID()) : std::string_view("(no page)");
  // main needs no null check here, because a non-null page can only have come from a non-null
  // main.
  if (const auto* confirmation = dynamic_cast<const PauseConfirmationState*>(page); confirmation && !main->IsControlInMainPanel())
    a_strOut += confirmation->IsYesSelected() ? " [Yes]" : " [No]";
}

}  // namespace ns_Brindle
