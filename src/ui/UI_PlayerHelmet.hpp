/*
 * Declares the visor panel, whose static functions work through s_Instance and whose toggles
 * change the engine objects referenced by its fields. The panel's own methods read these
 * references and sprites but do not assign them, so they have to be set from outside before the
 * visor can show anything.
 */
#pragma once
#include "engine/Ref.hpp"
#include "engine/Render.hpp"
#include "engine/UI.hpp"
#include "ui/AbsUISingleton.hpp"
#include "ui/HelmetStrengthIndicator.hpp"

namespace ns_Brindle {

// The helmet visor: reload bar, cracked or intact screen, strength and item icons.
class UI_PlayerHelmet : public AbsUISingleton {
public:
  static inline engine::Ref<UI_PlayerHelmet> s_Instance;

  static void Show();
  static void Hide();
  // Slider value = elapsed / reload time (1 for a reload time of 0 or less).
  static void UpdateReloadProgressBar(float a_fReloadTimeElapsed, float a_fCurrentWeaponReloadTime);

  // Switches the whole bar object; the slider's value is set separately by
  // UpdateReloadProgressBar.
  void toggleReloadProgressBar(bool a_bIsReloadInProgress);
  // When the screen is cracked, the strength and the three counts are ignored.
  void toggleHelmetScreen(bool a_bIsCracked, HelmetStrengthIndicator a_HelmetStrength, int a_iPowerNodeCount,
                          int a_iBloodBagCount, int a_iC4Count);

  void initialize() override;
  void destroy() override;
  void appendTextView(std::string& a_strOut) const override;

  engine::Ref<engine::SceneObject> m_goReloadProgressPanel;
  engine::Ref<engine::UISlider> m_UIReloadSlider;
  engine::Ref<engine::UIImage> m_imgHelmetScreen;
  engine::SpritePtr m_sprHelmetScreenUncracked;
  engine::SpritePtr m_sprHelmetScreenCracked;
  engine::Ref<engine::UIImage> m_imgHelmetStrength;
  engine::SpritePtr m_sprWeakHelmetStrength;
  engine::SpritePtr m_sprModerateHelmetStrength;
  engine::SpritePtr m_sprStrongHelmetStrength;
  engine::Ref<engine::SceneObject> m_goImgPowerNodeIcon;
  engine::Ref<engine::SceneObject> m_goImgBloodBagsIcon;
  engine::Ref<engine::SceneObject> m_goImgC4Icon;
  // Off while the screen is cracked, on again when it is intact.
  engine::Ref<engine::SceneObject> m_goIconIndicatorParent;
};

}  // namespace ns_Brindle
