/*
 * Describes the UI classes to the engine's type registry. Each registerType call names one class,
 * and the calls chained to it add its base, fields and methods, each member as a string name
 * paired with a member pointer or function. Everything happens in one function that needs only the
 * registry and touches no panel object. Bases that are registered here come ahead of the classes
 * that name them, so AbsUIPanel and AbsUISingleton lead, and the loading pages, pause states and
 * monitor screens follow their own bases.
 */
#include "ui/UITypes.hpp"

#include <string>

#include "audio/UnpooledAudioSource.hpp"
#include "core/AbsComponentHandler.hpp"
#include "engine/Registration.hpp"
#include "ui/AbsUIPanel.hpp"
#include "ui/AbsUISingleton.hpp"
#include "ui/LoadingBase.hpp"
#include "ui/LoadingCompany.hpp"
#include "ui/LoadingGame.hpp"
#include "ui/LoadingQuote.hpp"
#include "ui/LoadingVeldrunLogo.hpp"
#include "ui/UIManager.hpp"
#include "ui/UI_BulletsArmMonitor.hpp"
#include "ui/UI_CinematicTextPanel.hpp"
#include "ui/UI_FPSCounterPanel.hpp"
#include "ui/UI_ForwardSetter.hpp"
#include "ui/UI_HealthArmMonitor.hpp"
#include "ui/UI_LoadingPanel.hpp"
#include "ui/UI_NotificationPanel.hpp"
#include "ui/UI_PlayerHelmet.hpp"
#include "ui/UI_ScreenDamageIndication.hpp"
#include "ui/UI_ScreenFader.hpp"
#include "ui/UI_TipEntity.hpp"
#include "ui/UI_TrainingTips.hpp"
#include "ui/ContinueGamePauseState.hpp"
#include "ui/HomeInteractableItem.hpp"
#include "ui/HomeMonitorScreenFSM.hpp"
#include "ui/InstructionsPauseState.hpp"
#include "ui/LevelObjectivePauseState.hpp"
#include "ui/MainPauseControlPanel.hpp"
#include "ui/MonitorScreenStateBase.hpp"
#include "ui/PanelObjective.hpp"
#include "ui/PauseConfirmationState.hpp"
#include "ui/PauseManagedStateBase.hpp"
#include "ui/PauseStateMachine.hpp"
#include "ui/UI_LevelSelection.hpp"
#include "ui/UI_PausePanel.hpp"

namespace ns_Brindle {

// A new class needs its header included above, its full "ns_Brindle." name and one string per
// member. The compiler checks the member pointer but not the string beside it: after a C++ rename
// the string keeps the old name until it is changed by hand. Private members, such as
// m_iVisibleUnits of the cinematic panel or m_strBuffer of the FPS counter, can't be named from
// this free function.
void registerUITypes(engine::TypeRegistry& registry) {
  using engine::registerType;

  // hide() is registered once, on the base; show(), which takes a code, has no entry.
  // UI_LoadingPanel has its own hide(), which also hides its pages.
  registerType<AbsUIPanel>(registry, "ns_Brindle.AbsUIPanel")
      .field("m_UICategoryType", &AbsUIPanel::m_UICategoryType)
      .field("m_UIType", &AbsUIPanel::m_UIType)
      .method("hide", &AbsUIPanel::hide);
  // Registered without members, as the link between AbsUIPanel and the panels below that name it
  // as their base.
  registerType<AbsUISingleton>(registry, "ns_Brindle.AbsUISingleton").base<AbsUIPanel>();

  // The base is AbsComponentHandler and not AbsUIPanel, so the manager is not itself registered as
  // a panel.
  registerType<UIManager>(registry, "ns_Brindle.UIManager")
      .base<AbsComponentHandler>()
      .field("m_lstUISingletonInstances", &UIManager::m_lstUISingletonInstances)
      .staticMethod("ToggleUI", +[](UI_TYPE a_UIType, bool a_bToggleValue, const std::string& a_strCode) {
        // The plus sign turns the lambda into a plain function pointer, which works only while it
        // captures nothing. The wrapper fixes the type of the code argument as const std::string&,
        // and that is the signature the registry is given.
        UIManager::ToggleUI(a_UIType, a_bToggleValue, a_strCode);
      })
      .staticMethod("DisableUICategory", &UIManager::DisableUICategory);

  // m_txtBulletCount may be empty; updateInterface then returns without writing anything.
  registerType<UI_BulletsArmMonitor>(registry, "ns_Brindle.UI_BulletsArmMonitor")
      .base<AbsUISingleton>()
      .field("m_txtBulletCount", &UI_BulletsArmMonitor::m_txtBulletCount)
      .method("updateInterface", &UI_BulletsArmMonitor::updateInterface);

  // The order of m_lstHeartImages matters: entry i is on while i is below the heart count. With
  // three hearts, entries 0, 1 and 2 are on, and entry 0 is the last to go out as health falls.
  registerType<UI_HealthArmMonitor>(registry, "ns_Brindle.UI_HealthArmMonitor")
      .base<AbsUISingleton>()
      .field("m_lstHeartImages", &UI_HealthArmMonitor::m_lstHeartImages)
      .method("updateInterface", &UI_HealthArmMonitor::updateInterface);

  // Show, Hide and UpdateReloadProgressBar are static, so a caller needs no helmet object for
  // them; the two toggle methods need an instance.
  registerType<UI_PlayerHelmet>(registry, "ns_Brindle.UI_PlayerHelmet")
      .base<AbsUISingleton>()
      .field("m_goReloadProgressPanel", &UI_PlayerHelmet::m_goReloadProgressPanel)
      .field("m_UIReloadSlider", &UI_PlayerHelmet::m_UIReloadSlider)
      .field("m_imgHelmetScreen", &UI_PlayerHelmet::m_imgHelmetScreen)
      .field("m_sprHelmetScreenUncracked", &UI_PlayerHelmet::m_sprHelmetScreenUncracked)
      .field("m_sprHelmetScreenCracked", &UI_PlayerHelmet::m_sprHelmetScreenCracked)
      .field("m_imgHelmetStrength", &UI_PlayerHelmet::m_imgHelmetStrength)
      .field("m_sprWeakHelmetStrength", &UI_PlayerHelmet::m_sprWeakHelmetStrength)
      .field("m_sprModerateHelmetStrength", &UI_PlayerHelmet::m_sprModerateHelmetStrength)
      .field("m_sprStrongHelmetStrength", &UI_PlayerHelmet::m_sprStrongHelmetStrength)
      .field("m_goImgPowerNodeIcon", &UI_PlayerHelmet::m_goImgPowerNodeIcon)
      .field("m_goImgBloodBagsIcon", &UI_PlayerHelmet::m_goImgBloodBagsIcon)
      .field("m_goImgC4Icon", &UI_PlayerHelmet::m_goImgC4Icon)
      .field("m_goIconIndicatorParent", &UI_PlayerHelmet::m_goIconIndicatorParent)
      .staticMethod("Show", &UI_PlayerHelmet::Show)
      .staticMethod("Hide", &UI_PlayerHelmet::Hide)
      .staticMethod("UpdateReloadProgressBar", &UI_PlayerHelmet::UpdateReloadProgressBar)
      .method("toggleReloadProgressBar", &UI_PlayerHelmet::toggleReloadProgressBar)
      .method("toggleHelmetScreen", &UI_PlayerHelmet::toggleHelmetScreen);

  // The fields come as three pairs, High, Mid and Low, each with one m_col and one m_fHealth
  // member. Another level would need both halves registered.
  registerType<UI_ScreenDamageIndication>(registry, "ns_Brindle.UI_ScreenDamageIndication")
      .base<AbsUISingleton>()
      .field("m_imgBloodSplatter", &UI_ScreenDamageIndication::m_imgBloodSplatter)
      .field("m_colMaxHealthHigh", &UI_ScreenDamageIndication::m_colMaxHealthHigh)
      .field("m_fHealthAtHigh", &UI_ScreenDamageIndication::m_fHealthAtHigh)
      .field("m_colMaxHealthMid", &UI_ScreenDamageIndication::m_colMaxHealthMid)
      .field("m_fHealthAtMid", &UI_ScreenDamageIndication::m_fHealthAtMid)
      .field("m_colMaxHealthLow", &UI_ScreenDamageIndication::m_colMaxHealthLow)
      .field("m_fHealthAtLow", &UI_ScreenDamageIndication::m_fHealthAtLow);

  // Both ways to show the fader are static functions under names of their own, so either can be
  // called without a reference to the panel.
  registerType<UI_ScreenFader>(registry, "ns_Brindle.UI_ScreenFader")
      .base<AbsUISingleton>()
      .field("m_imgFader", &UI_ScreenFader::m_imgFader)
      .field("m_fTotalFadeTime", &UI_ScreenFader::m_fTotalFadeTime)
      .field("m_fTimeTakenInFade", &UI_ScreenFader::m_fTimeTakenInFade)
      .field("m_bIsFadeToBlack", &UI_ScreenFader::m_bIsFadeToBlack)
      .field("m_fStartAlpha", &UI_ScreenFader::m_fStartAlpha)
      .field("m_fEndAlpha", &UI_ScreenFader::m_fEndAlpha)
      .staticMethod("Show", &UI_ScreenFader::Show)
      .staticMethod("ShowFadeToBlack", &UI_ScreenFader::ShowFadeToBlack)
      .staticMethod("Hide", &UI_ScreenFader::Hide);

  // Either text reference may be empty: Show skips that text and still brings the panel up.
  registerType<UI_NotificationPanel>(registry, "ns_Brindle.UI_NotificationPanel")
      .base<AbsUISingleton>()
      .field("m_txtTitle", &UI_NotificationPanel::m_txtTitle)
      .field("m_txtMsg", &UI_NotificationPanel::m_txtMsg)
      .staticMethod("Show", +[](const std::string& a_strTitle, const std::string& a_strMsg) {
        // Show itself takes string views; this wrapper offers std::string parameters instead. The
        // strings live until the call returns, and Show copies their characters into the texts, so
        // no view outlives them.
        UI_NotificationPanel::Show(a_strTitle, a_strMsg);
      })
      .staticMethod("Hide", &UI_NotificationPanel::Hide);

  // m_fTimer and m_iFPS are running state, not settings: onUpdate changes both every frame and
  // starts the count again after about a second.
  registerType<UI_FPSCounterPanel>(registry, "ns_Brindle.UI_FPSCounterPanel")
      .base<AbsUISingleton>()
      .field("m_fTimer", &UI_FPSCounterPanel::m_fTimer)
      .field("m_iFPS", &UI_FPSCounterPanel::m_iFPS)
      .field("m_txtFPS", &UI_FPSCounterPanel::m_txtFPS);

  // This class derives directly from engine::Component and is no panel, so no base is named.
  registerType<UI_ForwardSetter>(registry, "ns_Brindle.UI_ForwardSetter")
      .field("m_CamTransform", &UI_ForwardSetter::m_CamTransform);

  // UI_LoadingPanel copies each page's LoadingPanelID() into its map once, in initialize. An id
  // that changes later is not noticed, and a second page with the same id is never shown.
  registerType<LoadingBase>(registry, "ns_Brindle.LoadingBase")
      .field("m_strLoadingPanelID", &LoadingBase::m_strLoadingPanelID);
  // This page and the next two register nothing beyond their base, so the panel id is their only
  // registered field.
  registerType<LoadingCompany>(registry, "ns_Brindle.LoadingCompany").base<LoadingBase>();
  registerType<LoadingVeldrunLogo>(registry, "ns_Brindle.LoadingVeldrunLogo").base<LoadingBase>();
  registerType<LoadingQuote>(registry, "ns_Brindle.LoadingQuote").base<LoadingBase>();
  // Pages are chosen by their id and not by the class name registered here: UI_LevelSelection asks
  // for "LoadingGame", without the "ns_Brindle." prefix.
  registerType<LoadingGame>(registry, "ns_Brindle.LoadingGame")
      .base<LoadingBase>()
      .field("m_sprBulletFilled", &LoadingGame::m_sprBulletFilled)
      .field("m_sprBulletEmpty", &LoadingGame::m_sprBulletEmpty)
      .field("m_imgBulletFirst", &LoadingGame::m_imgBulletFirst)
      .field("m_imgBulletSecond", &LoadingGame::m_imgBulletSecond)
      .field("m_UIProgressSlider", &LoadingGame::m_UIProgressSlider)
      .field("m_fScrollTime", &LoadingGame::m_fScrollTime);

  // Only the list is registered. m_dictLoadingPanels is built from it in initialize, so Show does
  // not find a page that is added to the list afterwards.
  registerType<UI_LoadingPanel>(registry, "ns_Brindle.UI_LoadingPanel")
      .base<AbsUISingleton>()
      .field("m_lstLoadingBase", &UI_LoadingPanel::m_lstLoadingBase)
      .staticMethod("Show", +[](const std::string& a_strCode) { UI_LoadingPanel::Show(a_strCode); })
      .staticMethod("Hide", &UI_LoadingPanel::Hide);

  // Show takes no text, so m_strMessage has to be set before it is called. m_fTimeSinceLastChar
  // and m_iMessageLength are overwritten whenever the reveal starts, so values stored in them do
  // not last past Show.
  registerType<UI_CinematicTextPanel>(registry, "ns_Brindle.UI_CinematicTextPanel")
      .base<AbsUISingleton>()
      .field("m_txtMessage", &UI_CinematicTextPanel::m_txtMessage)
      .field("m_strMessage", &UI_CinematicTextPanel::m_strMessage)
      .field("m_fTimerBetweenCharReveal", &UI_CinematicTextPanel::m_fTimerBetweenCharReveal)
      .field("m_fTimeSinceLastChar", &UI_CinematicTextPanel::m_fTimeSinceLastChar)
      .field("m_iMessageLength", &UI_CinematicTextPanel::m_iMessageLength)
      .field("m_UnpooledAudSrc", &UI_CinematicTextPanel::m_UnpooledAudSrc)
      .staticMethod("Show", &UI_CinematicTextPanel::Show)
      .staticMethod("Hide", &UI_CinematicTextPanel::Hide);

  // A tip is registered without a panel base. Its id is a string, like the code that
  // UI_TrainingTips::Show takes below.
  registerType<UI_TipEntity>(registry, "ns_Brindle.UI_TipEntity")
      .field("m_strTipID", &UI_TipEntity::m_strTipID)
      .method("toggleActive", &UI_TipEntity::toggleActive);

  // Show goes through the same kind of std::string wrapper as the loading panel's; Hide is
  // registered directly.
  registerType<UI_TrainingTips>(registry, "ns_Brindle.UI_TrainingTips")
      .base<AbsUISingleton>()
      .field("m_lstTipEntities", &UI_TrainingTips::m_lstTipEntities)
      .field("m_CurrentTip", &UI_TrainingTips::m_CurrentTip)
      .staticMethod("Show", +[](const std::string& a_strCode) { UI_TrainingTips::Show(a_strCode); })
      .staticMethod("Hide", &UI_TrainingTips::Hide);
  // Pause menu.
  registerType<PauseStateMachine>(registry, "ns_Brindle.PauseStateMachine")
      .base<StateMachine>()
      .method("transitionToPauseState", &PauseStateMachine::transitionToPauseState);
  // m_PanelType is registered once here, and the pause states below that name this base do not
  // repeat it.
  registerType<PauseManagedStateBase>(registry, "ns_Brindle.PauseManagedStateBase")
      .base<ManagedState>()
      .field("m_PanelType", &PauseManagedStateBase::m_PanelType);
  registerType<ContinueGamePauseState>(registry, "ns_Brindle.ContinueGamePauseState").base<PauseManagedStateBase>();
  registerType<InstructionsPauseState>(registry, "ns_Brindle.InstructionsPauseState").base<PauseManagedStateBase>();
  // PanelObjective stands among the pause states but names no state base.
  // LevelObjectivePauseState, next, registers the list m_lstPanelObjectives.
  registerType<PanelObjective>(registry, "ns_Brindle.PanelObjective")
      .field("m_txtobjectiveText", &PanelObjective::m_txtobjectiveText);
  registerType<LevelObjectivePauseState>(registry, "ns_Brindle.LevelObjectivePauseState")
      .base<PauseManagedStateBase>()
      .field("m_lstPanelObjectives", &LevelObjectivePauseState::m_lstPanelObjectives);
  // The buttons and both press handlers are registered on this shared state. The two classes that
  // name it as their base add no entries, so a change to a handler's name here concerns them as
  // well.
  registerType<PauseConfirmationState>(registry, "ns_Brindle.PauseConfirmationState")
      .base<PauseManagedStateBase>()
      .field("m_btnYes", &PauseConfirmationState::m_btnYes)
      .field("m_btnNo", &PauseConfirmationState::m_btnNo)
      .field("m_imgDeactivated", &PauseConfirmationState::m_imgDeactivated)
      .method("OnButtonSelected_onYesPressed", &PauseConfirmationState::OnButtonSelected_onYesPressed)
      .method("OnButtonSelected_onNoPressed", &PauseConfirmationState::OnButtonSelected_onNoPressed);
  // No include above bears the name of this class or of HomePauseState; both arrive through
  // another header, so removing an include that looks unrelated can break these lines.
  registerType<LastCheckpointPauseState>(registry, "ns_Brindle.LastCheckpointPauseState").base<PauseConfirmationState>();
  registerType<HomePauseState>(registry, "ns_Brindle.HomePauseState").base<PauseConfirmationState>();
  // m_PauseStateMachine is registered here and again on UI_PausePanel. They are members of two
  // classes, so each holds its own reference.
  registerType<MainPauseControlPanel>(registry, "ns_Brindle.MainPauseControlPanel")
      .field("m_lstBtnOptions", &MainPauseControlPanel::m_lstBtnOptions)
      .field("m_PauseStateMachine", &MainPauseControlPanel::m_PauseStateMachine)
      .method("onBtnClicked_ReturnToGame", &MainPauseControlPanel::onBtnClicked_ReturnToGame)
      .method("onBtnClicked_OpenObjectivesPanel", &MainPauseControlPanel::onBtnClicked_OpenObjectivesPanel)
      .method("onBtnClicked_OpenInstructionPanel", &MainPauseControlPanel::onBtnClicked_OpenInstructionPanel)
      .method("onBtnClicked_GoToLastCheckpoint", &MainPauseControlPanel::onBtnClicked_GoToLastCheckpoint)
      .method("onBtnClicked_GoToHome", &MainPauseControlPanel::onBtnClicked_GoToHome)
      .method("transitionPauseState", &MainPauseControlPanel::transitionPauseState);
  // The panel registers references to both the state machine and the control panel, while its Show
  // and Hide are static and need no panel object from the caller.
  registerType<UI_PausePanel>(registry, "ns_Brindle.UI_PausePanel")
      .base<AbsUISingleton>()
      .field("m_PauseStateMachine", &UI_PausePanel::m_PauseStateMachine)
      .field("m_MainPauseControlPanel", &UI_PausePanel::m_MainPauseControlPanel)
      .staticMethod("Show", &UI_PausePanel::Show)
      .staticMethod("Hide", &UI_PausePanel::Hide);

  // Home screen.
  registerType<HomeMonitorScreenFSM>(registry, "ns_Brindle.HomeMonitorScreenFSM")
      .base<StateMachine>()
      .method("transitionMonitorScreen", &HomeMonitorScreenFSM::transitionMonitorScreen)
      .method("transitionToControlsState", &HomeMonitorScreenFSM::transitionToControlsState)
      .method("transitionToProfileState", &HomeMonitorScreenFSM::transitionToProfileState)
      .method("transitionToExitGameState", &HomeMonitorScreenFSM::transitionToExitGameState);
  // m_Toggle is registered once here for the five monitor screens below, which all name this base.
  registerType<MonitorScreenStateBase>(registry, "ns_Brindle.MonitorScreenStateBase")
      .base<ManagedState>()
      .field("m_Toggle", &MonitorScreenStateBase::m_Toggle);
  registerType<ProfileMonitorScreenState>(registry, "ns_Brindle.ProfileMonitorScreenState").base<MonitorScreenStateBase>();
  registerType<NewGameConfirmationMonitorScreenState>(registry, "ns_Brindle.NewGameConfirmationMonitorScreenState")
      .base<MonitorScreenStateBase>();
  registerType<ContinueConfirmationMonitorScreenState>(registry, "ns_Brindle.ContinueConfirmationMonitorScreenState")
      .base<MonitorScreenStateBase>();
  registerType<ExitConfirmationMonitorScreenState>(registry, "ns_Brindle.ExitConfirmationMonitorScreenState")
      .base<MonitorScreenStateBase>();
  // The only one of the five monitor screens with a field and methods of its own; the other four
  // register just their base.
  registerType<ControlsMonitorScreenState>(registry, "ns_Brindle.ControlsMonitorScreenState")
      .base<MonitorScreenStateBase>()
      .field("m_lstPages", &ControlsMonitorScreenState::m_lstPages)
      .method("goToNextPage", &ControlsMonitorScreenState::goToNextPage)
      .method("goToPrevPage", &ControlsMonitorScreenState::goToPrevPage)
      .method("goToPageIndex", &ControlsMonitorScreenState::goToPageIndex)
      .method("hideAllPages", &ControlsMonitorScreenState::hideAllPages);
  // Enter, exit and interact each have a plain field and a matching Color field; m_OnEnable has no
  // such partner.
  registerType<HomeInteractableItem>(registry, "ns_Brindle.HomeInteractableItem")
      .field("m_OnPointerEnter", &HomeInteractableItem::m_OnPointerEnter)
      .field("m_OnPointerExit", &HomeInteractableItem::m_OnPointerExit)
      .field("m_OnPointerInteract", &HomeInteractableItem::m_OnPointerInteract)
      .field("m_OnEnable", &HomeInteractableItem::m_OnEnable)
      .field("m_OnPointerEnterColor", &HomeInteractableItem::m_OnPointerEnterColor)
      .field("m_OnPointerExitColor", &HomeInteractableItem::m_OnPointerExitColor)
      .field("m_OnPointerInteractColor", &HomeInteractableItem::m_OnPointerInteractColor)
      .field("m_StartColor", &HomeInteractableItem::m_StartColor)
      .field("m_OutlineHighlighter", &HomeInteractableItem::m_OutlineHighlighter);
  // There are no fields, and none of the methods takes an argument, so the method called is the
  // whole choice. Another level choice needs both a new method in the class and an entry here.
  registerType<UI_LevelSelection>(registry, "ns_Brindle.UI_LevelSelection")
      .method("onNewLevelOptionSelected", &UI_LevelSelection::onNewLevelOptionSelected)
      .method("onContinueLevelOptionSelected", &UI_LevelSelection::onContinueLevelOptionSelected)
      .method("onTrainingOptionSelected", &UI_LevelSelection::onTrainingOptionSelected)
      .method("onFirstLevelOptionSelected", &UI_LevelSelection::onFirstLevelOptionSelected)
      .method("onTesting1LevelOptionSelected", &UI_LevelSelection::onTesting1LevelOptionSelected);
}

}  // namespace ns_Brindle
