/*
 * Defines the numeric values for controllers, swipes and touchpad buttons, and pairs each with its
 * text name for the engine's enum lookup.
 */
#pragma once
// Controller and touchpad vocabulary.
#include <array>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"

namespace ns_Brindle {

// CONTROLLER_NONE still maps to the headset's anchor and touchpad in ControllerManager.
enum class CONTROLLER_TYPE : int {
  CONTROLLER_NONE = 0,
  CONTROLLER_HEADSET = 1,
  CONTROLLER_LEFT_REMOTE = 2,
  CONTROLLER_RIGHT_REMOTE = 3,
};

// NO_SWIPE is 4, so a zero-initialized value means LEFT_TO_RIGHT and must be set explicitly.
enum class CONTROLLER_TOUCHPAD_SWIPE : int {
  LEFT_TO_RIGHT = 0,
  RIGHT_TO_LEFT = 1,
  BOTTOM_TO_TOP = 2,
  TOP_TO_BOTTOM = 3,
  NO_SWIPE = 4,
};

// The value 4 is not used.
enum class CONTROLLER_TOUCHPAD_BUTTON : int {
  BTN_RIGHT_PRESSED = 0,
  BTN_LEFT_PRESSED = 1,
  BTN_TOP_PRESSED = 2,
  BTN_BOTTOM_PRESSED = 3,
  BTN_RIGHT_TOP_PRESSED = 5,
  BTN_LEFT_TOP_PRESSED = 6,
  BTN_RIGHT_BOTTOM_PRESSED = 7,
  BTN_LEFT_BOTTOM_PRESSED = 8,
  BTN_NOT_PRESSED = 9,
};

}  // namespace ns_Brindle

// Stands outside ns_Brindle because a specialization must be declared in a namespace that encloses
// the engine template.
template <>
struct engine::EnumNames<ns_Brindle::CONTROLLER_TYPE> {
  using E = ns_Brindle::CONTROLLER_TYPE;
  // Raise the size with each added pair: too many pairs fail to compile, but too few leave entries
  // with value 0 and an empty name.
  static constexpr std::array<std::pair<E, std::string_view>, 4> values{{
      {E::CONTROLLER_NONE, "CONTROLLER_NONE"},
      {E::CONTROLLER_HEADSET, "CONTROLLER_HEADSET"},
      {E::CONTROLLER_LEFT_REMOTE, "CONTROLLER_LEFT_REMOTE"},
      {E::CONTROLLER_RIGHT_REMOTE, "CONTROLLER_RIGHT_REMOTE"},
  }};
};

template <>
struct engine::EnumNames<ns_Brindle::CONTROLLER_TOUCHPAD_SWIPE> {
  using E = ns_Brindle::CONTROLLER_TOUCHPAD_SWIPE;
  static constexpr std::array<std::pair<E, std::string_view>, 5> values{{
      {E::LEFT_TO_RIGHT, "LEFT_TO_RIGHT"},
      {E::RIGHT_TO_LEFT, "RIGHT_TO_LEFT"},
      {E::BOTTOM_TO_TOP, "BOTTOM_TO_TOP"},
      {E::TOP_TO_BOTTOM, "TOP_TO_BOTTOM"},
      {E::NO_SWIPE, "NO_SWIPE"},
  }};
};

template <>
struct engine::EnumNames<ns_Brindle::CONTROLLER_TOUCHPAD_BUTTON> {
  using E = ns_Brindle::CONTROLLER_TOUCHPAD_BUTTON;
  // Position and value differ after the gap at 4: BTN_RIGHT_TOP_PRESSED has value 5 but index 4,
  // so search by value.
  static constexpr std::array<std::pair<E, std::string_view>, 9> values{{
      {E::BTN_RIGHT_PRESSED, "BTN_RIGHT_PRESSED"},
      {E::BTN_LEFT_PRESSED, "BTN_LEFT_PRESSED"},
      {E::BTN_TOP_PRESSED, "BTN_TOP_PRESSED"},
      {E::BTN_BOTTOM_PRESSED, "BTN_BOTTOM_PRESSED"},
      {E::BTN_RIGHT_TOP_PRESSED, "BTN_RIGHT_TOP_PRESSED"},
      {E::BTN_LEFT_TOP_PRESSED, "BTN_LEFT_TOP_PRESSED"},
      {E::BTN_RIGHT_BOTTOM_PRESSED, "BTN_RIGHT_BOTTOM_PRESSED"},
      {E::BTN_LEFT_BOTTOM_PRESSED, "BTN_LEFT_BOTTOM_PRESSED"},
      {E::BTN_NOT_PRESSED, "BTN_NOT_PRESSED"},
  }};
};
