#pragma once
// Player vocabulary shared by every subsystem that reacts to the player.
#include <array>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"

namespace ns_Brindle {

// What the player may do right now; the per-state input handling lives in PlayerController.
enum class PLAYER_STATE : int {
  NO_INTERACTION = 0,
  MENU_SELECTION = 1,
  IN_GAME_MOVEMENT = 2,
  IN_GAME_HALTED = 3,
  IN_GAME_PAUSED = 4,
  IN_GAME_PARALYSED = 5,
  CINEMATIC = 6,
};

// Only selects the pain sound.
enum class DAMAGE_INFLICTION_TYPE : int {
  DEFAULT = 0,
  STRIKE = 1,
  GUNFIRE = 2,
  BLAST = 3,
  FALL_TO_DEATH = 4,
  AREA_DAMAGE = 5,
};

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::PLAYER_STATE> {
  using E = ns_Brindle::PLAYER_STATE;
  static constexpr std::array<std::pair<E, std::string_view>, 7> values{{
      {E::NO_INTERACTION, "NO_INTERACTION"},
      {E::MENU_SELECTION, "MENU_SELECTION"},
      {E::IN_GAME_MOVEMENT, "IN_GAME_MOVEMENT"},
      {E::IN_GAME_HALTED, "IN_GAME_HALTED"},
      {E::IN_GAME_PAUSED, "IN_GAME_PAUSED"},
      {E::IN_GAME_PARALYSED, "IN_GAME_PARALYSED"},
      {E::CINEMATIC, "CINEMATIC"},
  }};
};

template <>
struct engine::EnumNames<ns_Brindle::DAMAGE_INFLICTION_TYPE> {
  using E = ns_Brindle::DAMAGE_INFLICTION_TYPE;
  static constexpr std::array<std::pair<E, std::string_view>, 6> values{{
      {E::DEFAULT, "DEFAULT"},
      {E::STRIKE, "STRIKE"},
      {E::GUNFIRE, "GUNFIRE"},
      {E::BLAST, "BLAST"},
      {E::FALL_TO_DEATH, "FALL_TO_DEATH"},
      {E::AREA_DAMAGE, "AREA_DAMAGE"},
  }};
};
