/*
 * Tints the blood splatter image from the player's health on each update, with a pulse taken from
 * the sine of game time. Player state events decide whether the panel shows, and overlayColor maps
 * health and pulse to a colour without changing any state. The subscription lasts from a
 * successful initialize to the matching destroy.
 */
#include "ui/UI_ScreenDamageIndication.hpp"

#include <cmath>

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/World.hpp"
#include "player/PlayerManager.hpp"

namespace ns_Brindle {

namespace {
constexpr engine::Color OPAQUE_RED{1.0f, 0.0f, 0.0f, 1.0f};
}

void UI_ScreenDamageIndication::initialize() {
  if (!claimInstance(s_Instance, this)) return;
  m_Subscriptions.subscribe<&UI_ScreenDamageIndication::onPlayerStateChanged>(GAME_EVENT_TYPE::ON_PLAYER_STATE_CHANGED, this);
}

void UI_ScreenDamageIndication::destroy() {
  if (!releaseInstance(s_Instance, this)) return;
  m_Subscriptions.unsubscribeAll();
}

void UI_ScreenDamageIndication::onPlayerStateChanged(const EventHash& a_Args) {
  const auto state = a_Args.GetEnum<PLAYER_STATE>(GameEventTypeConst::ID_NEW_PLAYER_STATE);
  // Without a new state in the event the visibility stays as it was.
  if (!state) return;
  // Relies on the enum's order: every state numbered above MENU_SELECTION shows the overlay.
  if (static_cast<int>(*state) > static_cast<int>(PLAYER_STATE::MENU_SELECTION))
    show({});
  else
    hide();
}

engine::Color UI_ScreenDamageIndication::overlayColor(int a_iHealth, float a_fPulse) const noexcept {
  const float h = static_cast<float>(a_iHealth);
  // engine::lerp clamps the factor, so each pair holds its first colour for half a period.
  if (m_fHealthAtMid < h && h < m_fHealthAtHigh) return engine::lerp(m_colMaxHealthMid, m_colMaxHealthHigh, a_fPulse);
  // With the default fields, health 20 lies between 10 and 40, and a pulse of 0.5 gives alpha
  // 0.475, halfway from 0.6 to 0.35.
  if (m_fHealthAtLow < h && h < m_fHealthAtMid) return engine::lerp(m_colMaxHealthLow, m_colMaxHealthMid, a_fPulse);
  if (a_iHealth >= 1 && h < m_fHealthAtLow) return engine::lerp(OPAQUE_RED, m_colMaxHealthLow, a_fPulse);
  // Zero health is steady red without a pulse; health above the high mark leaves the view clear.
  return a_iHealth == 0 ? OPAQUE_RED : engine::Color::clear();
}

void UI_ScreenDamageIndication::onUpdate() {
  engine::UIImage* image = m_imgBloodSplatter.get();
  if (!image) return;
  const float pulse = static_cast<float>(std::sin(world().time().time()));
  image->setColor(overlayColor(PlayerManager::HealthMeter(), pulse));
}

// The pulse changes every frame; the view only says whether the overlay shows at all.
void UI_ScreenDamageIndication::appendTextView(std::string& a_strOut) const {
  const engine::UIImage* image = m_imgBloodSplatter.get();
  if (image && image->color().a > 0.0f) a_strOut += "Damage";
}

}  // namespace ns_Brindle
