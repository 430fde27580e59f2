#pragma once
#include "engine/Ref.hpp"
#include "engine/UI.hpp"
#include "ui/AbsUISingleton.hpp"

namespace ns_Brindle {

// Frames per second in unscaled time; keeps counting while the game is paused.
class UI_FPSCounterPanel : public AbsUISingleton {
public:
  static constexpr float ONE_SECOND = 1.0f;

  void initialize() override {}
  void destroy() override {}
  void onUpdate() override;
  void appendTextView(std::string& a_strOut) const override;

  float m_fTimer = 0.0f;
  int m_iFPS = 0;
  engine::Ref<engine::UIText> m_txtFPS;

private:
  std::string m_strBuffer;
};

}  // namespace ns_Brindle
