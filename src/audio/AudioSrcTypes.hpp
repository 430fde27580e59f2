#pragma once
// Every voice is either a sound effect or music; each kind has its own on/off switch.
#include <array>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"

namespace ns_Brindle {

enum class AUDIO_SRC_TYPES : int {
  AUD_SRC_SFX = 0,
  AUD_SRC_MUSIC = 1,
};

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::AUDIO_SRC_TYPES> {
  using E = ns_Brindle::AUDIO_SRC_TYPES;
  static constexpr std::array<std::pair<E, std::string_view>, 2> values{{
      {E::AUD_SRC_SFX, "AUD_SRC_SFX"},
      {E::AUD_SRC_MUSIC, "AUD_SRC_MUSIC"},
  }};
};
