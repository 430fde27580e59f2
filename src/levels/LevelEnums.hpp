#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"

namespace ns_Brindle {

// Where a sub-level's saved player state comes from.
enum class SUB_LEVEL_SAVE_LOAD_DATA_TYPE : int {
  PRE_REGISTERED_LEVEL_DATA = 0,  // the authored state
  LOAD_FROM_PREVIOUS_LEVEL = 1,   // the live game when the previous sub-level completes; player data at start-up
};

// What a sub-level does with the ambient sound when it starts.
enum class AUDIO_PLAY_CRITERIA : int {
  CONTINUE_LAST_AUDIO = 0,
  DONT_PLAY_AUDIO = 1,
  PLAY_NEW_AUDIO = 2,
  CONTINUE_LAST_AUDIO_IF_SAME = 4,
};

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::SUB_LEVEL_SAVE_LOAD_DATA_TYPE> {
  using E = ns_Brindle::SUB_LEVEL_SAVE_LOAD_DATA_TYPE;
  static constexpr std::array<std::pair<E, std::string_view>, 2> values{{
      {E::PRE_REGISTERED_LEVEL_DATA, "PRE_REGISTERED_LEVEL_DATA"},
      {E::LOAD_FROM_PREVIOUS_LEVEL, "LOAD_FROM_PREVIOUS_LEVEL"},
  }};
};

template <>
struct engine::EnumNames<ns_Brindle::AUDIO_PLAY_CRITERIA> {
  using E = ns_Brindle::AUDIO_PLAY_CRITERIA;
  static constexpr std::array<std::pair<E, std::string_view>, 4> values{{
      {E::CONTINUE_LAST_AUDIO, "CONTINUE_LAST_AUDIO"},
      {E::DONT_PLAY_AUDIO, "DONT_PLAY_AUDIO"},
      {E::PLAY_NEW_AUDIO, "PLAY_NEW_AUDIO"},
      {E::CONTINUE_LAST_AUDIO_IF_SAME, "CONTINUE_LAST_AUDIO_IF_SAME"},
  }};
};
