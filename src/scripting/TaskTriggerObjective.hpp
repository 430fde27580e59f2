#pragma once
#include <string_view>

#include "scripting/TaskBase.hpp"

namespace ns_Brindle {

// Fires an objective trigger; whatever objective listens reacts before the task completes.
class TaskTriggerObjective : public TaskBase {
public:
  void onInitialize() override;
  void onExecute() override;

  static constexpr std::string_view KEY_TRIGGER_ID = "TriggerID";

  std::string_view m_strTriggerID;
};

}  // namespace ns_Brindle
