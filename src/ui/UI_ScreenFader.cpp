/*
 * Fades an image between two alphas over m_fTotalFadeTime and then runs an optional action once.
 * The static calls lead to startFade, which sets the direction, stores the action and shows the
 * panel; onUpdate advances the alpha until the time is up, then hides the panel and runs the
 * action. Starting another fade overwrites the one in progress, as there is a single set of fade
 * fields.
 */
#include "ui/UI_ScreenFader.hpp"

#include <cmath>
#include <utility>

#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

void UI_ScreenFader::initialize() {
  if (!claimInstance(s_Instance, this)) return;
}

void UI_ScreenFader::destroy() {
  releaseInstance(s_Instance, this);
}

void UI_ScreenFader::Show() { ShowWithActionOnComplete({}, true); }

void UI_ScreenFader::ShowFadeToBlack(bool a_bIsFadeToBlack) { ShowWithActionOnComplete({}, a_bIsFadeToBlack); }

void UI_ScreenFader::ShowWithActionOnComplete(std::function<void()> a_actOnFaderComplete, bool a_bIsFadeToBlack) {
  UI_ScreenFader* fader = s_Instance.get();
  if (!fader) {
    // Whatever follows the fade (a restart, a scene load) must still happen.
    logError("UI_ScreenFader::ShowWithActionOnComplete:: no screen fader is registered; the completion runs at once");
    if (a_actOnFaderComplete) a_actOnFaderComplete();
    return;
  }
  fader->startFade(std::move(a_actOnFaderComplete), a_bIsFadeToBlack);
}

void UI_ScreenFader::Hide() {
  UI_ScreenFader* fader = s_Instance.get();
  if (!fader) {
    logError("UI_ScreenFader::Hide:: no screen fader is registered");
    return;
  }
  fader->stopFade();
}

void UI_ScreenFader::IsFadeToBlack(bool a_bIsFadeToBlack) {
  m_bIsFadeToBlack = a_bIsFadeToBlack;
  m_fStartAlpha = a_bIsFadeToBlack ? 0.0f : 1.0f;
  m_fEndAlpha = a_bIsFadeToBlack ? 1.0f : 0.0f;
}

void UI_ScreenFader::startFade(std::function<void()> a_actOnFaderComplete, bool a_bIsFadeToBlack) {
  IsFadeToBlack(a_bIsFadeToBlack);
  m_actOnFadeComplete = std::move(a_actOnFaderComplete);
  m_fTimeTakenInFade = 0.0f;
  // Set before the panel shows, so it does not appear with the alpha left by the last fade.
  setAlpha(m_fStartAlpha);
  show({});
}

// Leaves the stored action in place without running it; the next startFade replaces it.
void UI_ScreenFader::stopFade() {
  m_fTimeTakenInFade = 0.0f;
  hide();
}

void UI_ScreenFader::setAlpha(float a_fAlpha) {
  if (engine::UIImage* image = m_imgFader.get()) {
    engine::Color colour = image->color();
    colour.a = a_fAlpha;
    image->setColor(colour);
  }
}

void UI_ScreenFader::onUpdate() {
  m_fTimeTakenInFade += world().time().deltaTime();
  // A fade time of 0 or less reaches the end at once.
  const float progress =
      m_fTotalFadeTime > 0.0f ? engine::clamp01(m_fTimeTakenInFade / m_fTotalFadeTime) : 1.0f;
  // With a total of 2, an elapsed 0.5 gives progress 0.25, so alpha is 0.25 on the way to black
  // and 0.75 on the way from it.
  setAlpha(m_fStartAlpha + (m_fEndAlpha - m_fStartAlpha) * progress);
  if (m_fTimeTakenInFade < m_fTotalFadeTime) return;
  // Hiding comes before the action; afterwards it would hide a fade the action has just started.
  stopFade();
  // Taken out first: the action may start the next fade.
  std::function<void()> action = std::exchange(m_actOnFadeComplete, nullptr);
  if (action) action();
}

void UI_ScreenFader::appendTextView(std::string& a_strOut) const {
  a_strOut += "Fader ";
  const engine::UIImage* image = m_imgFader.get();
  // One decimal: the view changes a few times per fade, not every frame.
  const float alpha = image ? std::round(image->color().a * 10.0f) / 10.0f : 0.0f;
  a_strOut += engine::formatFloat(alpha, 2);
  // Judges the rounded alpha, so 0.96 already reads as black and 0.04 as clear.
  a_strOut += alpha >= 1.0f ? " (black)" : alpha <= 0.0f ? " (clear)" : " (fading)";
}

}  // namespace ns_Brindle
