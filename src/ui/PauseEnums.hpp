#pragma once
// Vocabulary of the pause menu.
#include <array>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"

namespace ns_Brindle {

// How a pause page takes the trigger: a confirmation first takes control from the main panel.
enum class PANEL_CONTROL_TYPE : int {
  NONE = 0,
  CONFIRMATION = 1,
  NO_CONFIRMATION = 2,
};

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::PANEL_CONTROL_TYPE> {
  using E = ns_Brindle::PANEL_CONTROL_TYPE;
  static constexpr std::array<std::pair<E, std::string_view>, 3> values{{
      {E::NONE, "NONE"},
      {E::CONFIRMATION, "CONFIRMATION"},
      {E::NO_CONFIRMATION, "NO_CONFIRMATION"},
  }};
};
