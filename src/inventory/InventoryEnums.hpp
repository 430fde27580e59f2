/*
 * Gives each inventory item kind an id, shared by carried items and world drops, and a matching
 * text name for logs.
 */
#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"

namespace ns_Brindle {

enum class INVENTORY_ITEM_ID : int {
  INVENTORY_HELMET = 0,
  INVENTORY_HEALTH = 1,
  INVENTORY_POWER_NODE = 2,
  INVENTORY_C4 = 3,
  INVENTORY_BLOOD_BAGS = 4,
  INVENTORY_CRACKED_HELMET = 5,  // cracked helmet drops; no item takes it
};

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::INVENTORY_ITEM_ID> {
  using E = ns_Brindle::INVENTORY_ITEM_ID;
  // The size is fixed at 6, so a new id needs both a row here and a larger count; too many rows
  // will not compile.
  static constexpr std::array<std::pair<E, std::string_view>, 6> values{{
      {E::INVENTORY_HELMET, "INVENTORY_HELMET"},
      {E::INVENTORY_HEALTH, "INVENTORY_HEALTH"},
      {E::INVENTORY_POWER_NODE, "INVENTORY_POWER_NODE"},
      {E::INVENTORY_C4, "INVENTORY_C4"},
      {E::INVENTORY_BLOOD_BAGS, "INVENTORY_BLOOD_BAGS"},
      {E::INVENTORY_CRACKED_HELMET, "INVENTORY_CRACKED_HELMET"},
  }};
};
