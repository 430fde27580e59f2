/*
 * Starts a game or a level from the home screen's choices. Each handler hands its start call to
 * one shared helper, which puts the loading page up around it.
 */
#include "ui/UI_LevelSelection.hpp"

#include "core/GameConsts.hpp"
#include "core/GameManager.hpp"
#include "levels/LevelManager.hpp"
#include "ui/UI_LoadingPanel.hpp"

namespace ns_Brindle {

namespace {

// a_Start must return something usable as a bool. It runs once the page is up: false takes the
// page down again, while true leaves it showing, as this helper does not hide it after a success.
template <class F>
void startBehindLoadingPage(F a_Start) {
  UI_LoadingPanel::Show(UI_LoadingPanel::LOADING_PANEL_GAME);
  if (!a_Start()) UI_LoadingPanel::Hide();
}

}  // namespace

void UI_LevelSelection::onNewLevelOptionSelected() { startBehindLoadingPage([] { return GameManager::OnNewGameSelected(); }); }

void UI_LevelSelection::onContinueLevelOptionSelected() {
  startBehindLoadingPage([] { return GameManager::OnContinueFromLastSavedSelected(); });
}

void UI_LevelSelection::onTrainingOptionSelected() {
  startBehindLoadingPage([] { return GameManager::OnTrainingLevelSelected(); });
}

void UI_LevelSelection::onFirstLevelOptionSelected() {
  startBehindLoadingPage([] { return LevelManager::GoToLevel(GameConsts::STATE_NAME_FIRST_LEVEL); });
}

void UI_LevelSelection::onTesting1LevelOptionSelected() {
  startBehindLoadingPage([] { return LevelManager::GoToLevel(GameConsts::STATE_NAME_TESTING1_LEVEL); });
}

}  // namespace ns_Brindle
