#pragma once
#include "core/HandlerSupport.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/UI.hpp"
#include "ui/AbsUISingleton.hpp"

namespace ns_Brindle {

class EventHash;

// Blood splatter over the view that pulses more strongly the lower the player's health.
// Shown while the player is in game or in a cinematic.
class UI_ScreenDamageIndication : public AbsUISingleton {
public:
  static inline engine::Ref<UI_ScreenDamageIndication> s_Instance;

  // The overlay colour for a health at a pulse value s (sin of the game time).
  engine::Color overlayColor(int a_iHealth, float a_fPulse) const noexcept;

  void initialize() override;
  void destroy() override;
  void onUpdate() override;
  void appendTextView(std::string& a_strOut) const override;

  engine::Ref<engine::UIImage> m_imgBloodSplatter;
  engine::Color m_colMaxHealthHigh{1.0f, 0.0f, 0.0f, 0.15f};
  float m_fHealthAtHigh = 60.0f;
  engine::Color m_colMaxHealthMid{1.0f, 0.0f, 0.0f, 0.35f};
  float m_fHealthAtMid = 40.0f;
  engine::Color m_colMaxHealthLow{1.0f, 0.0f, 0.0f, 0.6f};
  float m_fHealthAtLow = 10.0f;

private:
  EventSubscriptions m_Subscriptions;
  void onPlayerStateChanged(const EventHash& a_Args);
};

}  // namespace ns_Brindle
