#pragma once
#include <string>

#include "engine/Ref.hpp"
#include "engine/UI.hpp"
#include "ui/AbsUISingleton.hpp"

namespace ns_Brindle {

class UnpooledAudioSource;

// Types out a prepared message one character at a time in game time, with a key click.
class UI_CinematicTextPanel : public AbsUISingleton {
public:
  static inline engine::Ref<UI_CinematicTextPanel> s_Instance;

  // Starts over from no visible character.
  static void Show();
  static void Hide();

  void initialize() override;
  void destroy() override;
  void onUpdate() override;
  void appendTextView(std::string& a_strOut) const override;

  engine::Ref<engine::UIText> m_txtMessage;
  std::string m_strMessage;
  float m_fTimerBetweenCharReveal = 0.2f;
  float m_fTimeSinceLastChar = 0.0f;
  // In UTF-16 units, as the text's visible-character count.
  int m_iMessageLength = 0;
  engine::Ref<UnpooledAudioSource> m_UnpooledAudSrc;

private:
  void startReveal();
  void revealNextCharacter();

  int m_iVisibleUnits = 0;
};

}  // namespace ns_Brindle
