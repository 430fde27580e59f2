#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "core/AbsGroupComponentHandler.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Math.hpp"
#include "engine/Routine.hpp"

namespace ns_Brindle {

class EventHash;

// The gameplay manager: a group of the gameplay managers, and the game-wide commands
// (pause, restart, home, new game, training, continue, scene loads behind the loading panel,
// the exit notification, the menu click). Static operations act on the registered instance.
class GameManager : public AbsGroupComponentHandler {
public:
  static inline engine::Ref<GameManager> s_Instance;

  // a_bIsForce: the program, not the player, pauses or resumes.
  static void PauseGame(bool a_bIsPaused, bool a_bIsForce);
  static void RestartLevel();
  static void GoToHome();
  // The home screen's choices. False when the target is not in the level catalogue (nothing
  // was started; a caller that showed the loading panel hides it again).
  static bool OnNewGameSelected();
  static bool OnTrainingLevelSelected();
  static bool OnContinueFromLastSavedSelected();
  // Shows the loading page "LoadingGame", loads the scene, runs the action, hides the page.
  // One load runs at a time; requests made while one runs follow it in order.
  static void LoadScene(std::string_view a_strSceneName, std::function<void()> a_actionOnLoadComplete);
  // Shows the notification for the default notification time, then quits.
  static void ExitGameOnDisplayNotification(std::string_view a_strTitle, std::string_view a_strMsg);
  static void ReturnAllReusables();
  static void PlayClickSound();

  static bool IsGamePaused() noexcept;
  static engine::Color ColOutlineHighlighterNormal() noexcept;
  static engine::Color ColOutlineHighlighterSelected() noexcept;
  static engine::Color ColOutlineHighlighterDeactivated() noexcept;
  static engine::Color ColOutlineHighlighterRestricted() noexcept;
  static const std::string& CurrentLvlAmbientAudio() noexcept;
  static void SetCurrentLvlAmbientAudio(std::string_view a_strAudioID);

  GameManager() = default;
  GameManager(const GameManager&) = default;

  void initialize() override;
  void destroy() override;

  bool m_bIsGamePaused = false;
  engine::Color m_colOutlineHighlighterNormal = engine::Color::white();
  engine::Color m_colOutlineHighlighterSelected = engine::Color::white();
  engine::Color m_colOutlineHighlighterDeactivated = engine::Color::white();
  engine::Color m_colOutlineHighlighterRestricted = engine::Color::white();
  std::string m_strCurrentLvlAmbientAudio;

  // Inspection (tests, tools).
  bool isLoadInFlight() const noexcept { return m_bIsLoadInFlight; }
  bool isDeathRestartPending() const noexcept { return m_bIsDeathRestartPending; }
  static bool IsDeathRestartPending() noexcept;

private:
  EventSubscriptions m_Subscriptions;
  void pauseGame(bool a_bIsPaused, bool a_bIsForce);
  void restartLevel();
  void loadScene(std::string a_strSceneName, std::function<void()> a_actionOnLoadComplete);
  void startLoad(std::string a_strSceneName, std::function<void()> a_actionOnLoadComplete);
  void onLoadComplete(std::uint64_t a_uLoadToken);
  engine::Routine pauseDelayRoutine(std::uint64_t a_uPauseToken);
  engine::Routine notificationRoutine(float a_fTime, std::string a_strTitle, std::string a_strMsg,
                                      std::function<void()> a_actionOnComplete);

  void onGameplayEnded(const EventHash& a_Args);
  void onPlayerKilled(const EventHash& a_Args);
  void onGameCompleted(const EventHash& a_Args);
  void onEnemyAlertCountChanged(const EventHash& a_Args);
  void onGameStateStarted(const EventHash& a_Args);
  void onGameStateEnded(const EventHash& a_Args);

  engine::RoutineHandle m_PauseDelayRoutine;
  std::uint64_t m_uPauseToken = 0;
  bool m_bIsDeathRestartPending = false;

  bool m_bIsLoadInFlight = false;
  std::uint64_t m_uLoadToken = 0;
  struct QueuedLoad {
    std::string scene;
    std::function<void()> action;
  };
  std::deque<QueuedLoad> m_lstQueuedLoads;
};

}  // namespace ns_Brindle
