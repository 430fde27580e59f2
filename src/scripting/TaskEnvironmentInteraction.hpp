#pragma once
#include <string_view>

#include "engine/Object.hpp"
#include "engine/Ref.hpp"
#include "scripting/TaskBase.hpp"

namespace ns_Brindle {

// Locks or unlocks a door (or the doors of a group of interactables), or smashes a smashable.
class TaskEnvironmentInteraction : public TaskBase {
public:
  void onInitialize() override;
  void onExecute() override;

  static constexpr std::string_view KEY_CODE = "Code";
  static constexpr std::string_view KEY_GAME_OBJECT_ID = "GameObject_ID";
  static constexpr std::string_view KEY_IS_LOCKED = "IsLocked";
  static constexpr std::string_view KEY_IS_SMASHED = "IsSmashed";
  static constexpr std::string_view CODE_DOOR = "Door";
  static constexpr std::string_view CODE_SMASHABLE = "Smashable";

  std::string_view m_strCode;
  engine::Ref<engine::SceneObject> m_goTarget;

private:
  void act();
  void lockDoors(engine::SceneObject& a_Object, bool a_bIsLocked);
};

}  // namespace ns_Brindle
