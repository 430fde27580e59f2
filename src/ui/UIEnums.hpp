/*
 * Numbers the panels by type and by category and gives each value a printable name through
 * engine::EnumNames. UIManager compares these values to find the panels that a call addresses.
 */
#pragma once
// Panel vocabulary: which panel a level script or a manager addresses, and its group.
#include <array>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"

namespace ns_Brindle {

enum class UI_CATEGORY : int {
  UI_GAME = 0,
  UI_SYSTEM = 1,
};

// The numbers are written out, so reordering the entries leaves their values unchanged.
enum class UI_TYPE : int {
  PLAYER_HELMET = 0,
  LOADING_PANEL = 1,
  PAUSE_PANEL = 2,
  SCREEN_FADER = 3,
  NOTIFICATION_PANEL = 4,
  HEALTH_ARM_MONITOR = 5,
  SCREEN_DAMAGE_INDICATOR = 6,
  TRAINING_TIPS = 7,
  CINEMATIC_TEXT = 8,
  FPS_COUNTER = 9,
};

}  // namespace ns_Brindle

// Placed after the namespace closes because the template belongs to engine and cannot be
// specialized inside ns_Brindle.
template <>
struct engine::EnumNames<ns_Brindle::UI_CATEGORY> {
  using E = ns_Brindle::UI_CATEGORY;
  static constexpr std::array<std::pair<E, std::string_view>, 2> values{{
      {E::UI_GAME, "UI_GAME"},
      {E::UI_SYSTEM, "UI_SYSTEM"},
  }};
};

template <>
struct engine::EnumNames<ns_Brindle::UI_TYPE> {
  using E = ns_Brindle::UI_TYPE;
  // The size must follow the enum. An eleventh pair does not compile with size 10, while size 11
  // with ten pairs leaves a last pair of value 0, PLAYER_HELMET, with an empty name.
  static constexpr std::array<std::pair<E, std::string_view>, 10> values{{
      {E::PLAYER_HELMET, "PLAYER_HELMET"},
      {E::LOADING_PANEL, "LOADING_PANEL"},
      {E::PAUSE_PANEL, "PAUSE_PANEL"},
      {E::SCREEN_FADER, "SCREEN_FADER"},
      {E::NOTIFICATION_PANEL, "NOTIFICATION_PANEL"},
      {E::HEALTH_ARM_MONITOR, "HEALTH_ARM_MONITOR"},
      {E::SCREEN_DAMAGE_INDICATOR, "SCREEN_DAMAGE_INDICATOR"},
      {E::TRAINING_TIPS, "TRAINING_TIPS"},
      {E::CINEMATIC_TEXT, "CINEMATIC_TEXT"},
      {E::FPS_COUNTER, "FPS_COUNTER"},
  }};
};
