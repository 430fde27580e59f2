#pragma once
#include <string_view>

#include "scripting/TaskBase.hpp"

namespace ns_Brindle {

// Shows (with a code) or hides the first registered panel of a type.
class TaskUserInterface : public TaskBase {
public:
  void onInitialize() override;
  void onExecute() override;

  static constexpr std::string_view KEY_UI = "UI";
  static constexpr std::string_view KEY_COMMAND = "Command";
  static constexpr std::string_view KEY_CODE = "Code";
  static constexpr std::string_view COMMAND_SHOW = "Show";
  static constexpr std::string_view COMMAND_HIDE = "Hide";

  std::string_view m_strCommand;
  std::string_view m_strCode;
};

}  // namespace ns_Brindle
