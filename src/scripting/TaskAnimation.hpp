/*
 * Declares a task that resolves its animator and parameter when initialized and applies them when
 * executed.
 */
#pragma once
#include <string_view>

#include "engine/Animation.hpp"
#include "engine/Ref.hpp"
#include "scripting/TaskBase.hpp"

namespace ns_Brindle {

// Sets a boolean parameter of a registered object's animator.
class TaskAnimation : public TaskBase {
public:
  void onInitialize() override;
  void onExecute() override;

  static constexpr std::string_view KEY_GAME_OBJECT_ID = "GameObject_ID";
  static constexpr std::string_view KEY_TRIGGER_BOOL = "TriggerBool";
  static constexpr std::string_view KEY_TRIGGER_BOOL_ID = "TriggerBoolID";

  engine::Ref<engine::Animator> m_Animator;
  bool m_bTriggerBool = false;
  // A view does not own its text, so the attribute text behind it must outlive the use in
  // onExecute.
  std::string_view m_strTriggerBoolID;
};

}  // namespace ns_Brindle
