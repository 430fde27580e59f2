/*
 * Turns the firing animation's event into a shot through WeaponManager, and reports any other
 * event as not handled.
 */
#include "weapons/GunShootEvent.hpp"

#include "engine/Animation.hpp"
#include "weapons/WeaponManager.hpp"

namespace ns_Brindle {

void GunShootEvent::shootGun() { WeaponManager::FireProjectileWithCurrentGun(); }

bool GunShootEvent::onAnimationEvent(const engine::AnimationEvent& a_Event) {
  if (a_Event.name != ANIM_EVENT_SHOOT_GUN) return false;
  shootGun();
  return true;
}

}  // namespace ns_Brindle
