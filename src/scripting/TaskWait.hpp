#pragma once
#include "scripting/TaskBase.hpp"

namespace ns_Brindle {

// Waits "WaitTime" seconds of game time; completes from its update, never while starting.
class TaskWait : public TaskBase {
public:
  void onInitialize() override;
  void onExecute() override;
  void onUpdate() override;

  static constexpr std::string_view KEY_WAIT_TIME = "WaitTime";

  float m_fWaitTime = 0;
  float m_fTimePassed = 0;

private:
  bool m_bIsWaiting = false;
};

}  // namespace ns_Brindle
