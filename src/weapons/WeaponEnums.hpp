/*
 * Defines the weapon categories and weapon types, and gives both name tables for engine::enumName,
 * which log messages use.
 */
#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"

namespace ns_Brindle {

enum class WEAPON_CATEGORY_TYPE : int {
  MELEE = 0,
  SECONDARY = 1,
  PRIMARY = 2,
  MAX_WEAPON_CATEGORIES = 3,  // the count, never a category
};

// NONE also marks a category that holds nothing. The order matters: WeaponManager.cpp treats
// values from 2 up as weapons that can be put down, so 1 must stay the bare hands.
enum class WEAPON_TYPE : int {
  NONE = 0,
  UNARMED = 1,
  CHAINSAW = 2,
  FN57 = 3,
  AK47 = 4,
  SHOTGUN1 = 5,
  REVOLVER = 6,
  STINGRAY = 7,
  THOMPSON = 8,
};

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::WEAPON_CATEGORY_TYPE> {
  using E = ns_Brindle::WEAPON_CATEGORY_TYPE;
  static constexpr std::array<std::pair<E, std::string_view>, 4> values{{
      {E::MELEE, "MELEE"},
      {E::SECONDARY, "SECONDARY"},
      {E::PRIMARY, "PRIMARY"},
      {E::MAX_WEAPON_CATEGORIES, "MAX_WEAPON_CATEGORIES"},
  }};
};

template <>
struct engine::EnumNames<ns_Brindle::WEAPON_TYPE> {
  using E = ns_Brindle::WEAPON_TYPE;
  // The size must follow the enum: a new weapon needs its own row here and a larger count.
  static constexpr std::array<std::pair<E, std::string_view>, 9> values{{
      {E::NONE, "NONE"},
      {E::UNARMED, "UNARMED"},
      {E::CHAINSAW, "CHAINSAW"},
      {E::FN57, "FN57"},
      {E::AK47, "AK47"},
      {E::SHOTGUN1, "SHOTGUN1"},
      {E::REVOLVER, "REVOLVER"},
      {E::STINGRAY, "STINGRAY"},
      {E::THOMPSON, "THOMPSON"},
  }};
};
