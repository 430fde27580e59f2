/*
 * Holds compile-time names as views over string literals, so using one allocates nothing and does
 * not depend on start-up order.
 */
#pragma once
#include <string_view>

namespace ns_Brindle {

// State, level and physics layer names the game code relies on.
struct GameConsts {
  static constexpr std::string_view STATE_NAME_INIT = "INIT";
  // GameManager compares this without regard to case to tell the home state from gameplay.
  static constexpr std::string_view STATE_NAME_HOME = "Home_000";
  static constexpr std::string_view STATE_NAME_NEW_GAME = "Cinematic1_000";
  static constexpr std::string_view STATE_NAME_TRAINING = "Training_100";
  static constexpr std::string_view STATE_NAME_FIRST_LEVEL = "Level1_100";
  static constexpr std::string_view STATE_NAME_LAST_LEVEL = "Credits_000";
  // The level part alone, compared with CurrentLevelName on a restart; STATE_NAME_FIRST_LEVEL is
  // the same name with a suffix.
  static constexpr std::string_view LEVEL_NAME_LEVEL1 = "Level1";
  static constexpr std::string_view STATE_NAME_TESTING1_LEVEL = "TESTING1_000";

  static constexpr std::string_view LAYER_INTERACTIVE = "INTERACTIVE";
  static constexpr std::string_view LAYER_ENEMY = "ENEMY";
  static constexpr std::string_view LAYER_SMASHABLE = "SMASHABLE";
  static constexpr std::string_view LAYER_ENVIRONMENT_TASK_OBJECT = "ENVIRONMENT_TASK_OBJECT";
  static constexpr std::string_view LAYER_PLAYER = "PLAYER";
  static constexpr std::string_view LAYER_ENEMY_HIT_COLLIDER = "ENEMY_HIT_COLLIDER";
};

}  // namespace ns_Brindle
