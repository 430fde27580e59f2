#pragma once
#include <string_view>

#include "engine/Animation.hpp"
#include "engine/Object.hpp"
#include "engine/Physics.hpp"
#include "engine/Ref.hpp"
#include "engine/UI.hpp"

namespace ns_Brindle {

class HomeMonitorScreenFSM;

// The home room: sound switches, the wall clock, continue offered only with a checkpoint, and
// the operations the props and monitor buttons are bound to.
class LevelController_Home : public engine::Component {
public:
  static constexpr std::string_view ANIM_SFX_BOOL = "IsSFXOn";
  static constexpr std::string_view ANIM_MUSIC_BOOL = "IsMusicOn";

  LevelController_Home() = default;
  LevelController_Home(const LevelController_Home& other)
      : engine::Component(other),
        m_txtDigitalWallClock(other.m_txtDigitalWallClock),
        m_MonitorFSM(other.m_MonitorFSM),
        m_txtCurrentSFX(other.m_txtCurrentSFX),
        m_txtCurrentMusic(other.m_txtCurrentMusic),
        m_SFXWalkieAnimator(other.m_SFXWalkieAnimator),
        m_MusicRadioAnimator(other.m_MusicRadioAnimator),
        m_ContinueCollider(other.m_ContinueCollider) {}

  void onCreated() override;
  void onUpdate() override;

  void onSFXInteract();
  void onMusicInteract();
  void onNewGameInteract();
  void startNewGameLevel();
  void onContinueInteract();
  void startContinueLastSavedState();
  void startTrainingLevel();
  void exitGame();
  void playClickSound();

  engine::Ref<engine::UIText> m_txtDigitalWallClock;
  engine::Ref<HomeMonitorScreenFSM> m_MonitorFSM;
  engine::Ref<engine::UIText> m_txtCurrentSFX;
  engine::Ref<engine::UIText> m_txtCurrentMusic;
  engine::Ref<engine::Animator> m_SFXWalkieAnimator;
  engine::Ref<engine::Animator> m_MusicRadioAnimator;
  engine::Ref<engine::Collider> m_ContinueCollider;

private:
  void refreshSFX();
  void refreshMusic();
  void toMonitorScreen(std::string_view a_strScreen);
  int m_iShownClockMinute = -1;  // the clock text changes once a minute, not every frame
};

}  // namespace ns_Brindle
