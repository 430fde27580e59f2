#pragma once
#include "inventory/WeaponDropBase.hpp"

namespace ns_Brindle {

// A melee weapon (the chainsaw) lying in the world.
class MeleeWeaponDrop : public WeaponDropBase {
public:
  MeleeWeaponDrop() = default;
  MeleeWeaponDrop(const MeleeWeaponDrop&) = default;
  ITEM_CATEGORY getItemCategoryType() const override { return ITEM_CATEGORY::MELEE; }
};

}  // namespace ns_Brindle
