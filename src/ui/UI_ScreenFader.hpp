#pragma once
#include <functional>

#include "engine/Ref.hpp"
#include "engine/UI.hpp"
#include "ui/AbsUISingleton.hpp"

namespace ns_Brindle {

// Full-view fade to or from black in game time; a completed fade hides the panel and then
// runs its completion action.
class UI_ScreenFader : public AbsUISingleton {
public:
  static inline engine::Ref<UI_ScreenFader> s_Instance;

  // A fade to black without action.
  static void Show();
  static void ShowFadeToBlack(bool a_bIsFadeToBlack);
  // Restarts a running fade from its start alpha and replaces its action.
  static void ShowWithActionOnComplete(std::function<void()> a_actOnFaderComplete, bool a_bIsFadeToBlack);
  // Elapsed time 0, panel hidden; the action is not run.
  static void Hide();

  // Write-only: the flag and the two alphas (0 -> 1 to black, 1 -> 0 from black).
  void IsFadeToBlack(bool a_bIsFadeToBlack);

  void initialize() override;
  void destroy() override;
  void onUpdate() override;
  void appendTextView(std::string& a_strOut) const override;

  engine::Ref<engine::UIImage> m_imgFader;
  std::function<void()> m_actOnFadeComplete;
  float m_fTotalFadeTime = 2.0f;
  float m_fTimeTakenInFade = 0.0f;
  bool m_bIsFadeToBlack = true;
  float m_fStartAlpha = 0.0f;
  float m_fEndAlpha = 1.0f;

private:
  void startFade(std::function<void()> a_actOnFaderComplete, bool a_bIsFadeToBlack);
  void stopFade();
  void setAlpha(float a_fAlpha);
};

}  // namespace ns_Brindle
