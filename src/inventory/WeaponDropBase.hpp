#pragma once
#include "inventory/ItemDropBase.hpp"

namespace ns_Brindle {

// A weapon lying in the world; the weapon manager takes it.
class WeaponDropBase : public ItemDropBase {
protected:
  WeaponDropBase() = default;
  WeaponDropBase(const WeaponDropBase&) = default;
};

}  // namespace ns_Brindle
