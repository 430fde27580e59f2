/*
 * Declares a one-shot task whose code picks the action and whose other keys carry the value for
 * it.
 */
#pragma once
#include <string_view>

#include "scripting/TaskBase.hpp"

namespace ns_Brindle {

// Sets the player's state or health, or hurts the player.
class TaskPlayer : public TaskBase {
public:
  void onInitialize() override;
  void onExecute() override;

  static constexpr std::string_view KEY_CODE = "Code";
  static constexpr std::string_view KEY_PLAYER_STATE = "PlayerState";
  static constexpr std::string_view KEY_PLAYER_HEALTH = "PlayerHealth";
  static constexpr std::string_view KEY_INFLICT_DAMAGE = "InflictDamage";
  static constexpr std::string_view CODE_SET_PLAYER_STATE = "SetPlayerState";
  static constexpr std::string_view CODE_SET_PLAYER_HEALTH = "SetPlayerHealth";
  // Same text as KEY_INFLICT_DAMAGE but in another role: this one is a value of "Code", the other
  // is the key that holds the amount.
  static constexpr std::string_view CODE_INFLICT_DAMAGE = "InflictDamage";

  std::string_view m_strCode;

private:
  void act();
};

}  // namespace ns_Brindle
