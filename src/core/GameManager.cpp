/*
 * Runs the game flow around one registered instance: pausing, level restarts, scene loads, exit
 * messages and the ambient sound. Static commands look the instance up and forward to it, while
 * bus events arrive at the on... handlers, which often call the same private methods. Loads run
 * one at a time: loadScene starts or queues, and onLoadComplete takes the next from the queue.
 * Pausing and loading each keep a counter whose value is handed to the delayed step, so a step
 * that outlived its request can recognise that and do nothing.
 */
#include "core/GameManager.hpp"

#include "audio/SoundConst.hpp"
#include "audio/SoundManager.hpp"
#include "core/EventManager.hpp"
#include "core/GameConsts.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "core/GameStateMachine.hpp"
#include "core/HandlerSupport.hpp"
#include "core/SystemConsts.hpp"
#include "core/SystemManager.hpp"
#include "enemies/EnemyManager.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"
#include "inventory/ItemDropManager.hpp"
#include "levels/LevelManager.hpp"
#include "levels/PlayerDataManager.hpp"
#include "player/PlayerManager.hpp"
#include "ui/UIManager.hpp"
#include "ui/UI_LoadingPanel.hpp"
#include "ui/UI_NotificationPanel.hpp"
#include "ui/UI_ScreenFader.hpp"

namespace ns_Brindle {

namespace {

constexpr float kPauseDelaySeconds = 0.5f;
// CurrentLvlAmbientAudio returns a reference, so its fallback needs storage that outlives the
// call.
const std::string kEmpty;

GameManager* instanceFor(std::string_view a_strOperation) {
  return ns_Brindle::instanceFor<GameManager>("GameManager", a_strOperation);
}

// Both the alert clip and the level's own clip go through the one ambient source, so whichever
// starts replaces the other.
void playAmbient(std::string_view a_strClip) {
  SoundManager::StopAudioSrcWithID(SoundConst::AUD_SRC_AMBIENT);
  SoundManager::PlayAudio(SoundConst::AUD_SRC_AMBIENT, a_strClip, true, 1.0f, AUDIO_SRC_TYPES::AUD_SRC_MUSIC);
}

}  // namespace

// ---- lifecycle ------------------------------------------------------------------------

void GameManager::initialize() {
  // An instance that fails to claim the slot leaves before subscribing; otherwise two managers
  // would react to every event. destroy has the matching check and undoes only what a holder set
  // up.
  if (!claimInstance(s_Instance, this)) return;
  m_Subscriptions.subscribe<&GameManager::onGameplayEnded>(GAME_EVENT_TYPE::ON_GAMEPLAY_ENDED, this);
  m_Subscriptions.subscribe<&GameManager::onPlayerKilled>(GAME_EVENT_TYPE::ON_PLAYER_KILLED, this);
  m_Subscriptions.subscribe<&GameManager::onGameCompleted>(GAME_EVENT_TYPE::ON_GAME_COMPLETED, this);
  m_Subscriptions.subscribe<&GameManager::onEnemyAlertCountChanged>(GAME_EVENT_TYPE::ON_ENEMY_ALERT_COUNT_CHANGED, this);
  m_Subscriptions.subscribe<&GameManager::onGameStateStarted>(GAME_EVENT_TYPE::ON_GAME_STATE_STARTED, this);
  m_Subscriptions.subscribe<&GameManager::onGameStateEnded>(GAME_EVENT_TYPE::ON_GAME_STATE_ENDED, this);
  AbsGroupComponentHandler::initialize();
}

void GameManager::destroy() {
  if (!holdsInstance(s_Instance, this)) return;
  m_Subscriptions.unsubscribeAll();
  AbsGroupComponentHandler::destroy();
  // The routine works on this object's members, so it is stopped before the slot is released.
  // Loads still queued are dropped, and their completion actions do not run.
  world().routines().stop(m_PauseDelayRoutine);
  m_lstQueuedLoads.clear();
  releaseInstance(s_Instance, this);
}

// ---- pause ------------------------------------------------------------------------------

void GameManager::PauseGame(bool a_bIsPaused, bool a_bIsForce) {
  if (GameManager* gm = instanceFor("PauseGame")) gm->pauseGame(a_bIsPaused, a_bIsForce);
}

void GameManager::pauseGame(bool a_bIsPaused, bool a_bIsForce) {
  // Asking for the state already in force does nothing and sends no event, whatever the force
  // flag. That lets restartLevel and onGameplayEnded request a resume without checking first.
  if (a_bIsPaused == m_bIsGamePaused) return;
  m_bIsGamePaused = a_bIsPaused;

  // A pending delayed step belongs to an earlier pause: it must never freeze a running game.
  world().routines().stop(m_PauseDelayRoutine);
  // Counts resumes as well as pauses. If the count was 4, pausing, resuming and pausing again
  // gives 5, 6 and 7; a delayed step still holding 5 no longer matches and ends without effect.
  const std::uint64_t token = ++m_uPauseToken;
  if (a_bIsPaused) {
    m_PauseDelayRoutine = world().routines().start(*this, pauseDelayRoutine(token));
  } else {
    // Resuming takes effect at once, unlike pausing, which waits for the delayed step.
    world().time().setTimeScale(1.0f);
    UIManager::ToggleUI(UI_TYPE::PAUSE_PANEL, false);
  }

  // The flag and the time scale are already updated on a resume, so listeners see the new state.
  // The table returns to the bus in Dispatch and must not be touched after it.
  EventHash& args = EventManager::GetEventHashtable();
  args.AddBool(GameEventTypeConst::ID_GAME_PAUSED, a_bIsPaused);
  args.AddBool(GameEventTypeConst::ID_PAUSE_FORCED, a_bIsForce);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_GAME_PAUSED_TOGGLED, args);
}

// Second half of a pause: play goes on for half a second after the pause is announced, then the
// panel appears and time stops. The check after the wait is needed because the game may have been
// resumed, or paused anew, in the meantime.
engine::Routine GameManager::pauseDelayRoutine(std::uint64_t a_uPauseToken) {
  co_await engine::WaitSeconds{kPauseDelaySeconds};
  if (!m_bIsGamePaused || a_uPauseToken != m_uPauseToken) co_return;
  UIManager::ToggleUI(UI_TYPE::PAUSE_PANEL, true);
  world().time().setTimeScale(0.0f);
}

// ---- flow commands ------------------------------------------------------------------------

void GameManager::RestartLevel() {
  if (GameManager* gm = instanceFor("RestartLevel")) gm->restartLevel();
}

// Resumes first, so the level does not start with time stopped. In Level1 the target is the last
// checkpoint; elsewhere it is the current level and sub-level joined, so Level2 and 100 give
// Level2_100.
void GameManager::restartLevel() {
  m_bIsDeathRestartPending = false;
  pauseGame(false, true);

  // An own copy, so the event below names the level that was requested even if GoToLevel changes
  // the current names.
  std::string target;
  if (engine::equalsIgnoreCase(LevelManager::CurrentLevelName(), GameConsts::LEVEL_NAME_LEVEL1))
    target = LevelManager::LastCheckpointLevel();
  else
    target = LevelManager::CurrentLevelName() + "_" + LevelManager::CurrentSubLevelName();
  LevelManager::GoToLevel(target);

  EventHash& args = EventManager::GetEventHashtable();
  args.AddText(GameEventTypeConst::ID_LEVEL_TYPE, target);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_LEVEL_RESTARTED, args);
}

// Only the resume depends on a registered GameManager; the level change is requested either way.
void GameManager::GoToHome() {
  PauseGame(false, true);
  LevelManager::GoToLevel(GameConsts::STATE_NAME_HOME);
}

bool GameManager::OnNewGameSelected() {
  // The order matters: the target is whatever LevelManager reports as the checkpoint after this
  // write. Continuing a saved game is the same call without the write.
  LevelManager::SetLastCheckpointLevel("");
  return LevelManager::GoToLevel(std::string(LevelManager::LastCheckpointLevel()));
}

bool GameManager::OnTrainingLevelSelected() { return LevelManager::GoToLevel(GameConsts::STATE_NAME_TRAINING); }

bool GameManager::OnContinueFromLastSavedSelected() {
  // Passes a temporary copy, which lives until GoToLevel returns, rather than LevelManager's own
  // text, which the level change could alter.
  return LevelManager::GoToLevel(std::string(LevelManager::LastCheckpointLevel()));
}

// ---- scene loading ----------------------------------------------------------------------------

void GameManager::LoadScene(std::string_view a_strSceneName, std::function<void()> a_actionOnLoadComplete) {
  if (GameManager* gm = instanceFor("LoadScene")) gm->loadScene(std::string(a_strSceneName), std::move(a_actionOnLoadComplete));
}

void GameManager::loadScene(std::string a_strSceneName, std::function<void()> a_actionOnLoadComplete) {
  // Two loads in flight would each report completion against the wrong scene.
  if (m_bIsLoadInFlight) {
    // Waiting loads keep their order and their own completion action; onLoadComplete starts them
    // from the front.
    m_lstQueuedLoads.push_back({std::move(a_strSceneName), std::move(a_actionOnLoadComplete)});
    return;
  }
  startLoad(std::move(a_strSceneName), std::move(a_actionOnLoadComplete));
}

// Expects that no load is in flight. Both early exits hide the loading page again, drop the action
// without running it and leave the in-flight flag false, so a later request is not held up behind
// a load that never began.
void GameManager::startLoad(std::string a_strSceneName, std::function<void()> a_actionOnLoadComplete) {
  UI_LoadingPanel::Show(UI_LoadingPanel::LOADING_PANEL_GAME);

  // A load that can never finish would leave the loading page up and every later load queued.
  const bool isActive = engine::equalsIgnoreCase(world().activeSceneName(), a_strSceneName);
  if (!isActive && !world().hasScene(a_strSceneName)) {
    world().logError("GameManager::LoadScene:: No scene with name '" + a_strSceneName + "' exists; nothing is loaded");
    UI_LoadingPanel::Hide();
    return;
  }
  if (!SystemManager::s_Instance) {
    world().logError("GameManager::LoadScene:: no SystemManager is registered; cannot load '" + a_strSceneName + "'");
    UI_LoadingPanel::Hide();
    return;
  }

  // Set before the request, so that a completion arriving while LoadScene is still running finds
  // the flag and the token in place; onLoadComplete would otherwise ignore it.
  m_bIsLoadInFlight = true;
  const std::uint64_t token = ++m_uLoadToken;
  engine::Ref<GameManager> self = this;
  SystemManager::LoadScene(a_strSceneName, [self, token, action = std::move(a_actionOnLoadComplete)] {
    // The action runs while the load still counts as in flight, so a scene it requests is queued
    // and starts only after the page is hidden, which startLoad then shows again. The action and
    // the hiding do not depend on the manager still being there; only the queue does.
    if (action) action();
    UI_LoadingPanel::Hide();
    if (GameManager* gm = self.get()) gm->onLoadComplete(token);
  });
}

void GameManager::onLoadComplete(std::uint64_t a_uLoadToken) {
  // Ignores a completion that belongs to an earlier load or is reported twice; either would start
  // a queued load too early.
  if (a_uLoadToken != m_uLoadToken || !m_bIsLoadInFlight) return;
  m_bIsLoadInFlight = false;
  if (m_lstQueuedLoads.empty()) return;
  // Moved out and removed before starting, because startLoad can reach this queue again. With B
  // and C waiting behind A, the end of A starts B and leaves C at the front.
  QueuedLoad next = std::move(m_lstQueuedLoads.front());
  m_lstQueuedLoads.pop_front();
  startLoad(std::move(next.scene), std::move(next.action));
}

// ---- notifications ------------------------------------------------------------------------------

void GameManager::ExitGameOnDisplayNotification(std::string_view a_strTitle, std::string_view a_strMsg) {
  // Reads the slot directly instead of using instanceFor, because a missing manager has its own
  // fallback here: the application still quits.
  GameManager* gm = s_Instance.get();
  if (!gm) {
    // Nothing can show the message; quitting is still what was asked for.
    logError("GameManager::ExitGameOnDisplayNotification:: no GameManager is registered; quitting at once");
    SystemManager::ExitApplication();
    return;
  }
  gm->world().routines().start(*gm, gm->notificationRoutine(SystemConsts::DEFAULT_NOTIFICATION_TIME,
                                                            std::string(a_strTitle), std::string(a_strMsg),
                                                            [] { SystemManager::ExitApplication(); }));
}

// Takes its texts and action by value, since the coroutine outlives the call that starts it and
// views of the caller's strings could dangle after the wait. The notification is hidden only after
// the action has run.
engine::Routine GameManager::notificationRoutine(float a_fTime, std::string a_strTitle, std::string a_strMsg,
                                                 std::function<void()> a_actionOnComplete) {
  UI_NotificationPanel::Show(a_strTitle, a_strMsg);
  co_await engine::WaitSeconds{a_fTime};
  if (a_actionOnComplete) a_actionOnComplete();
  UI_NotificationPanel::Hide();
}

// ---- misc commands ---------------------------------------------------------------------------------

void GameManager::ReturnAllReusables() {
  EnemyManager::ReturnAllToPool();
  ItemDropManager::ReturnAllToPool();
}

void GameManager::PlayClickSound() {
  SoundManager::PlayAudio(SoundConst::AUD_SRC_CURSOR_CLICK, SoundConst::AUD_CLIP_CURSOR_CLICK, false, 1.0f,
                          AUDIO_SRC_TYPES::AUD_SRC_SFX, nullptr);
}

// ---- properties ---------------------------------------------------------------------------------------

bool GameManager::IsGamePaused() noexcept {
  GameManager* gm = s_Instance.get();
  return gm && gm->m_bIsGamePaused;
}

// True from the player's death until restartLevel begins.
bool GameManager::IsDeathRestartPending() noexcept {
  GameManager* gm = s_Instance.get();
  return gm && gm->m_bIsDeathRestartPending;
}

// The four highlight colours fall back to white when no manager is registered.
engine::Color GameManager::ColOutlineHighlighterNormal() noexcept {
  GameManager* gm = s_Instance.get();
  return gm ? gm->m_colOutlineHighlighterNormal : engine::Color::white();
}

engine::Color GameManager::ColOutlineHighlighterSelected() noexcept {
  GameManager* gm = s_Instance.get();
  return gm ? gm->m_colOutlineHighlighterSelected : engine::Color::white();
}

engine::Color GameManager::ColOutlineHighlighterDeactivated() noexcept {
  GameManager* gm = s_Instance.get();
  return gm ? gm->m_colOutlineHighlighterDeactivated : engine::Color::white();
}

engine::Color GameManager::ColOutlineHighlighterRestricted() noexcept {
  GameManager* gm = s_Instance.get();
  return gm ? gm->m_colOutlineHighlighterRestricted : engine::Color::white();
}

const std::string& GameManager::CurrentLvlAmbientAudio() noexcept {
  GameManager* gm = s_Instance.get();
  return gm ? gm->m_strCurrentLvlAmbientAudio : kEmpty;
}

void GameManager::SetCurrentLvlAmbientAudio(std::string_view a_strAudioID) {
  if (GameManager* gm = instanceFor("SetCurrentLvlAmbientAudio")) gm->m_strCurrentLvlAmbientAudio.assign(a_strAudioID);
}

// ---- reactions ------------------------------------------------------------------------------------------

void GameManager::onGameplayEnded(const EventHash&) {
  // Resumes first, so that time does not stay stopped after gameplay; this has no effect when the
  // game is not paused.
  pauseGame(false, true);
  PlayerManager::SetPlayerState(PLAYER_STATE::NO_INTERACTION, false);
}

void GameManager::onPlayerKilled(const EventHash&) {
  // Until the restart runs, completed objectives must not record a checkpoint from a dead player.
  m_bIsDeathRestartPending = true;
  // The restart waits for the fader. The lambda captures nothing and goes through the static
  // command, so it looks the manager up when it runs.
  UI_ScreenFader::ShowWithActionOnComplete([] { GameManager::RestartLevel(); }, true);
}

void GameManager::onGameCompleted(const EventHash&) {
  const std::int32_t completed = PlayerDataManager::GetInt(PLAYER_KEYS::_VELDRUN_GAMES_COMPLETED);
  PlayerDataManager::SetInt(PLAYER_KEYS::_VELDRUN_GAMES_COMPLETED, completed + 1);
}

// Only crossing zero changes the music: 0 to 2 starts the alert clip, 2 to 3 changes nothing, and
// 3 to 0 brings back the level's clip. A missing count is read as 0, so an event with neither
// leaves the sound alone.
void GameManager::onEnemyAlertCountChanged(const EventHash& a_Args) {
  const int oldCount = a_Args.GetInt(GameEventTypeConst::ID_OLD_ENEMY_ALERT_COUNT).value_or(0);
  const int newCount = a_Args.GetInt(GameEventTypeConst::ID_NEW_ENEMY_ALERT_COUNT).value_or(0);
  if (oldCount == 0 && newCount > 0)
    playAmbient(SoundConst::AUD_CLIP_ALERT_AMBIENT);
  else if (oldCount > 0 && newCount == 0)
    playAmbient(std::string(m_strCurrentLvlAmbientAudio));
}

void GameManager::onGameStateStarted(const EventHash& a_Args) {
  const std::string newState(a_Args.GetText(GameEventTypeConst::ID_NEW_GAME_STATE));
  // A start announced for a state that a nested transition has already left is stale.
  if (!engine::equalsIgnoreCase(newState, GameStateMachine::GetCurrentState())) return;
  // Arriving at home is not gameplay, so no begin event follows.
  if (engine::equalsIgnoreCase(newState, GameConsts::STATE_NAME_HOME)) return;
  // A second table is needed: the incoming one is read-only here and still belongs to the dispatch
  // that is calling this handler.
  EventHash& args = EventManager::GetEventHashtable();
  args.AddText(GameEventTypeConst::ID_NEW_GAME_STATE, newState);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_GAMEPLAY_BEGIN, args);
}

// Gameplay ends only when the state named as new is home; moving between levels passes silently.
// The event sent here comes back to onGameplayEnded, which resumes the game and sets the player to
// NO_INTERACTION.
void GameManager::onGameStateEnded(const EventHash& a_Args) {
  if (!engine::equalsIgnoreCase(a_Args.GetText(GameEventTypeConst::ID_NEW_GAME_STATE), GameConsts::STATE_NAME_HOME))
    return;
  EventHash& args = EventManager::GetEventHashtable();
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_GAMEPLAY_ENDED, args);
}

}  // namespace ns_Brindle
