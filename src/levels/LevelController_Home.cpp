/*
 * Connects the home scene's controls to the managers behind them and keeps its wall clock and
 * sound switches up to date. Creation sets the continue collider and both switch displays; after
 * that the switches change on interaction and the clock is polled each frame. New game and
 * continue take two steps: the interact method opens a confirmation screen on the monitor, and a
 * separate start method begins the game.
 */
#include "levels/LevelController_Home.hpp"

#include <string>

#include "audio/SoundManager.hpp"
#include "core/GameLog.hpp"
#include "core/GameManager.hpp"
#include "core/SystemManager.hpp"
#include "engine/Clock.hpp"
#include "engine/World.hpp"
#include "levels/LevelManager.hpp"
#include "ui/HomeMonitorScreenFSM.hpp"

namespace ns_Brindle {

namespace {

void refreshSwitch(engine::UIText* a_Text, engine::Animator* a_Animator, std::string_view a_strBool, bool a_bIsOn) {
  // Either part may be missing; the other is still updated.
  if (a_Text) a_Text->setText(a_bIsOn ? "ON" : "OFF");
  if (a_Animator) a_Animator->setBool(a_strBool, a_bIsOn);
}

void appendTwoDigits(std::string& a_strOut, int a_iValue) {
  // Only the last two digits are written, with a leading zero where needed: 7 gives "07" and 45
  // gives "45".
  a_strOut += static_cast<char>('0' + (a_iValue / 10) % 10);
  a_strOut += static_cast<char>('0' + a_iValue % 10);
}

}  // namespace

void LevelController_Home::onCreated() {
  // An empty checkpoint level disables the collider. This is decided once, at creation, and not
  // followed later.
  if (engine::Collider* collider = m_ContinueCollider.get())
    collider->setEnabled(!LevelManager::LastCheckpointLevel().empty());
  else
    logError("LevelController_Home::onCreated:: '" + object().name() + "' has no m_ContinueCollider");
  refreshSFX();
  refreshMusic();
}

void LevelController_Home::onUpdate() {
  engine::UIText* clock = m_txtDigitalWallClock.get();
  if (!clock) return;
  const engine::LocalDateTime now = world().clock().now();
  // 13:05 becomes 785; while that number stays the same, the text is neither built nor set again.
  const int minuteOfDay = now.hour * 60 + now.minute;
  if (minuteOfDay == m_iShownClockMinute) return;
  m_iShownClockMinute = minuteOfDay;
  std::string text;
  appendTwoDigits(text, now.hour);
  text += ':';
  appendTwoDigits(text, now.minute);
  clock->setText(std::move(text));
}

void LevelController_Home::onSFXInteract() {
  SoundManager::SetIsSFXOn(!SoundManager::IsSFXOn());
  // The display is refreshed from the manager, not from the value just requested, so it shows the
  // state the manager actually holds.
  refreshSFX();
}

void LevelController_Home::onMusicInteract() {
  SoundManager::SetIsMusicOn(!SoundManager::IsMusicOn());
  refreshMusic();
}

void LevelController_Home::refreshSFX() {
  refreshSwitch(m_txtCurrentSFX.get(), m_SFXWalkieAnimator.get(), ANIM_SFX_BOOL, SoundManager::IsSFXOn());
}

void LevelController_Home::refreshMusic() {
  refreshSwitch(m_txtCurrentMusic.get(), m_MusicRadioAnimator.get(), ANIM_MUSIC_BOOL, SoundManager::IsMusicOn());
}

void LevelController_Home::toMonitorScreen(std::string_view a_strScreen) {
  if (HomeMonitorScreenFSM* fsm = m_MonitorFSM.get())
    fsm->transitionMonitorScreen(std::string(a_strScreen));
  else
    logError("LevelController_Home::toMonitorScreen:: '" + object().name() + "' has no m_MonitorFSM");
}

void LevelController_Home::onNewGameInteract() { toMonitorScreen(HomeMonitorScreenFSM::NEW_GAME_CONFIRMATION_STATE_CONTROLS); }

void LevelController_Home::startNewGameLevel() { GameManager::OnNewGameSelected(); }

void LevelController_Home::onContinueInteract() { toMonitorScreen(HomeMonitorScreenFSM::CONTINUE_CONFIRMATION_STATE_CONTROLS); }

void LevelController_Home::startContinueLastSavedState() { GameManager::OnContinueFromLastSavedSelected(); }

void LevelController_Home::startTrainingLevel() { GameManager::OnTrainingLevelSelected(); }

void LevelController_Home::exitGame() { SystemManager::ExitApplication(); }

void LevelController_Home::playClickSound() { GameManager::PlayClickSound(); }

}  // namespace ns_Brindle
