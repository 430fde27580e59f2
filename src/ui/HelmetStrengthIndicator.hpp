#pragma once
// How strong the worn helmet still is, as the visor and the helmet drops show it.
#include <array>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"

namespace ns_Brindle {

enum class HelmetStrengthIndicator : int {
  HELMET_STRENGTH_WEAK = 0,
  HELMET_STRENGTH_MODERATE = 1,
  HELMET_STRENGTH_STRONG = 2,
};

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::HelmetStrengthIndicator> {
  using E = ns_Brindle::HelmetStrengthIndicator;
  static constexpr std::array<std::pair<E, std::string_view>, 3> values{{
      {E::HELMET_STRENGTH_WEAK, "HELMET_STRENGTH_WEAK"},
      {E::HELMET_STRENGTH_MODERATE, "HELMET_STRENGTH_MODERATE"},
      {E::HELMET_STRENGTH_STRONG, "HELMET_STRENGTH_STRONG"},
  }};
};
