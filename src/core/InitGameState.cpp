/*
 * Runs the start-up sequence from the logo page to the home screen. Entering the state starts a
 * timed routine, which then asks the platform service for the logged-in user; the answer arrives
 * through a callback that prepares player data and levels before going home. A failure on the way
 * shows a notification and quits.
 */
#include "core/InitGameState.hpp"

#include "core/GameManager.hpp"
#include "core/SystemConsts.hpp"
#include "engine/Platform.hpp"
#include "engine/World.hpp"
#include "levels/LevelManager.hpp"
#include "levels/PlayerDataManager.hpp"
#include "ui/UI_LoadingPanel.hpp"

namespace ns_Brindle {

void InitGameState::onStateEnter(const std::string& a_strOldState) {
  ManagedState::onStateEnter(a_strOldState);
  world().routines().start(*this, loadingRoutine());
}

engine::Routine InitGameState::loadingRoutine() {
  co_await engine::WaitSeconds{0.1f};
  UI_LoadingPanel::Show(UI_LoadingPanel::LOADING_PANEL_COMPANY_LOGO);
  // With the default of 3 seconds, initializeGame runs about 3.1 seconds after the state is
  // entered.
  co_await engine::WaitSeconds{m_fLoadingTimeOnStart};
  initializeGame();
}

void InitGameState::initializeGame() {
  engine::platform::Service& platform = world().platform();
  // Stays false both when the service does not start and when the request is refused, so the two
  // failures share the exit below.
  bool requested = false;
  if (!platform.initialize()) {
    world().logError("GameState_Init::initializeGame:: Failed to start the platform service.");
  } else {
    // The answer may come after this state is gone; the Ref then reads as null and the answer is
    // dropped.
    engine::Ref<InitGameState> self = this;
    requested = platform.requestLoggedInUser([self](const engine::platform::UserAnswer& answer) {
      if (InitGameState* state = self.get()) state->onRetrievedLoggedInUser(answer);
    });
    if (!requested) world().logError("GameState_Init::initializeGame:: Failed to request the logged in user.");
  }
  if (!requested)
    GameManager::ExitGameOnDisplayNotification(SystemConsts::ERROR_TITLE_LOGIN_RETRIEVAL_FAILURE,
                                               SystemConsts::ERROR_MSG_LOGIN_RETRIEVAL_FAILURE);
}

void InitGameState::onRetrievedLoggedInUser(const engine::platform::UserAnswer& a_Answer) {
  if (a_Answer.isError) {
    world().logError("GameState_Init::onRetrievedLoggedInUser:: Failed to retrieve the logged in user.");
    GameManager::ExitGameOnDisplayNotification(SystemConsts::ERROR_TITLE_LOGIN_RETRIEVAL_FAILURE,
                                               SystemConsts::ERROR_MSG_LOGIN_RETRIEVAL_FAILURE);
    return;
  }
  world().logInfo("<color=green> System Success </color> Username retrieved");
  PlayerDataManager::InitDataWithUsername(a_Answer.userId);
  LevelManager::LoadLevelDataFromPlayerPrefs();
  GameManager::GoToHome();
}

}  // namespace ns_Brindle
