#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"

namespace ns_Brindle {

// What a drop in the world stands for. Which weapon or ammunition an item type is, is
// configured on the weapon objects.
enum class ITEM_TYPE : int {
  ITEM_NONE = 0,
  ITEM_FN57 = 1,
  ITEM_AK47 = 2,
  ITEM_SHOTGUN1 = 3,
  ITEM_SECONDARY_BULLETS = 4,
  ITEM_PRIMARY_ASSAULT_BULLETS = 5,
  ITEM_PRIMARY_SHOTGUN_BULLETS = 6,
  ITEM_CHAINSAW = 7,
  ITEM_REVOLVER = 8,
  ITEM_HELMET = 9,
  ITEM_STINGRAY = 10,
  ITEM_THOMPSON = 11,
  ITEM_CRACKED_HELMET = 12,
  ITEM_HEALTH_SMALL = 13,
  ITEM_HEALTH_MEDIUM = 14,
  ITEM_HEALTH_LARGE = 15,
  ITEM_POWER_NODE = 16,
  ITEM_C4 = 17,
  ITEM_BLOOD_BAGS = 18,
};

// Who takes a drop when it is picked up: the weapon manager (GUN, MELEE, BULLET) or the
// inventory manager (INVENTORY).
enum class ITEM_CATEGORY : int {
  GUN = 0,
  MELEE = 1,
  BULLET = 2,
  INVENTORY = 3,
};

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::ITEM_TYPE> {
  using E = ns_Brindle::ITEM_TYPE;
  static constexpr std::array<std::pair<E, std::string_view>, 19> values{{
      {E::ITEM_NONE, "ITEM_NONE"},
      {E::ITEM_FN57, "ITEM_FN57"},
      {E::ITEM_AK47, "ITEM_AK47"},
      {E::ITEM_SHOTGUN1, "ITEM_SHOTGUN1"},
      {E::ITEM_SECONDARY_BULLETS, "ITEM_SECONDARY_BULLETS"},
      {E::ITEM_PRIMARY_ASSAULT_BULLETS, "ITEM_PRIMARY_ASSAULT_BULLETS"},
      {E::ITEM_PRIMARY_SHOTGUN_BULLETS, "ITEM_PRIMARY_SHOTGUN_BULLETS"},
      {E::ITEM_CHAINSAW, "ITEM_CHAINSAW"},
      {E::ITEM_REVOLVER, "ITEM_REVOLVER"},
      {E::ITEM_HELMET, "ITEM_HELMET"},
      {E::ITEM_STINGRAY, "ITEM_STINGRAY"},
      {E::ITEM_THOMPSON, "ITEM_THOMPSON"},
      {E::ITEM_CRACKED_HELMET, "ITEM_CRACKED_HELMET"},
      {E::ITEM_HEALTH_SMALL, "ITEM_HEALTH_SMALL"},
      {E::ITEM_HEALTH_MEDIUM, "ITEM_HEALTH_MEDIUM"},
      {E::ITEM_HEALTH_LARGE, "ITEM_HEALTH_LARGE"},
      {E::ITEM_POWER_NODE, "ITEM_POWER_NODE"},
      {E::ITEM_C4, "ITEM_C4"},
      {E::ITEM_BLOOD_BAGS, "ITEM_BLOOD_BAGS"},
  }};
};

template <>
struct engine::EnumNames<ns_Brindle::ITEM_CATEGORY> {
  using E = ns_Brindle::ITEM_CATEGORY;
  static constexpr std::array<std::pair<E, std::string_view>, 4> values{{
      {E::GUN, "GUN"},
      {E::MELEE, "MELEE"},
      {E::BULLET, "BULLET"},
      {E::INVENTORY, "INVENTORY"},
  }};
};
