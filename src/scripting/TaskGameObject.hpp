#pragma once
#include <string_view>

#include "scripting/TaskBase.hpp"

namespace ns_Brindle {

// Sets a registered object active or inactive.
class TaskGameObject : public TaskBase {
public:
  void onInitialize() override;
  void onExecute() override;

  static constexpr std::string_view KEY_GAME_OBJECT_ID = "GameObject_ID";
  static constexpr std::string_view KEY_IS_ACTIVE = "IsActive";

  bool m_bIsActive = false;
};

}  // namespace ns_Brindle
