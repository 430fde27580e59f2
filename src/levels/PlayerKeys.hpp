#pragma once
// Keys of the player's typed data. A persistent entry is stored under the user name followed
// directly by the key's name (the names begin with the separating underscore).
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"

namespace ns_Brindle {

enum class PLAYER_KEYS : int {
  _VELDRUN_USERNAME = 0,
  _VELDRUN_USER_ID = 1,
  _VELDRUN_SYNCD_COINS = 2,
  _VELDRUN_UNSYNCD_COINS = 3,
  _VELDRUN_GAMES_COMPLETED = 4,
  _VELDRUN_LEVEL1_102 = 102,
  _VELDRUN_LEVEL1_103 = 103,
  _VELDRUN_LEVEL1_104 = 104,
  _VELDRUN_LEVEL1_105 = 105,
  _VELDRUN_LEVEL1_106 = 106,
  _VELDRUN_LEVEL1_107 = 107,
  _VELDRUN_LEVEL1_108 = 108,
  _VELDRUN_LEVEL1_109 = 109,
  _VELDRUN_LEVEL1_110 = 110,
  // Marks a sub-level whose state is not saved.
  _VELDRUN_NONE = 666,
  // State name of the last checkpoint reached ("" when none).
  _VELDRUN_CHECKPOINT_LEVEL = 667,
};

// The enumerator's name, or its number for a value without one.
std::string playerKeyName(PLAYER_KEYS a_Key);

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::PLAYER_KEYS> {
  using E = ns_Brindle::PLAYER_KEYS;
  static constexpr std::array<std::pair<E, std::string_view>, 16> values{{
      {E::_VELDRUN_USERNAME, "_VELDRUN_USERNAME"},
      {E::_VELDRUN_USER_ID, "_VELDRUN_USER_ID"},
      {E::_VELDRUN_SYNCD_COINS, "_VELDRUN_SYNCD_COINS"},
      {E::_VELDRUN_UNSYNCD_COINS, "_VELDRUN_UNSYNCD_COINS"},
      {E::_VELDRUN_GAMES_COMPLETED, "_VELDRUN_GAMES_COMPLETED"},
      {E::_VELDRUN_LEVEL1_102, "_VELDRUN_LEVEL1_102"},
      {E::_VELDRUN_LEVEL1_103, "_VELDRUN_LEVEL1_103"},
      {E::_VELDRUN_LEVEL1_104, "_VELDRUN_LEVEL1_104"},
      {E::_VELDRUN_LEVEL1_105, "_VELDRUN_LEVEL1_105"},
      {E::_VELDRUN_LEVEL1_106, "_VELDRUN_LEVEL1_106"},
      {E::_VELDRUN_LEVEL1_107, "_VELDRUN_LEVEL1_107"},
      {E::_VELDRUN_LEVEL1_108, "_VELDRUN_LEVEL1_108"},
      {E::_VELDRUN_LEVEL1_109, "_VELDRUN_LEVEL1_109"},
      {E::_VELDRUN_LEVEL1_110, "_VELDRUN_LEVEL1_110"},
      {E::_VELDRUN_NONE, "_VELDRUN_NONE"},
      {E::_VELDRUN_CHECKPOINT_LEVEL, "_VELDRUN_CHECKPOINT_LEVEL"},
  }};
};
