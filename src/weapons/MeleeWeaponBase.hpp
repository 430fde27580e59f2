#pragma once
#include "weapons/WeaponBase.hpp"

namespace ns_Brindle {

// A weapon held in the melee category whose body carries a trigger volume, so the physics
// world reports what it touches. As it is, it has no behaviour: the bare hands.
class MeleeWeaponBase : public WeaponBase {
public:
  MeleeWeaponBase() = default;
  MeleeWeaponBase(const MeleeWeaponBase&) = default;

  // A collider entered / left the weapon's trigger volume.
  void onTriggerEnter(engine::Collider&) override {}
  void onTriggerExit(engine::Collider&) override {}
};

}  // namespace ns_Brindle
