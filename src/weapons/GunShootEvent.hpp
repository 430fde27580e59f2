#pragma once
#include <string_view>

#include "engine/Object.hpp"

namespace ns_Brindle {

// On a gun's animated hands: the firing animation's "shootGun" event fires one shot.
class GunShootEvent : public engine::Component {
public:
  static constexpr std::string_view ANIM_EVENT_SHOOT_GUN = "shootGun";

  GunShootEvent() = default;
  GunShootEvent(const GunShootEvent&) = default;

  void shootGun();
  bool onAnimationEvent(const engine::AnimationEvent& a_Event) override;
};

}  // namespace ns_Brindle
