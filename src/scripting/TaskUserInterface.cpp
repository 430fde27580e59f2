/*
 * Shows or hides a UI panel picked by type name, and completes in the same call even when the data
 * is wrong and only an error is reported.
 */
#include "scripting/TaskUserInterface.hpp"

#include "ui/UIEnums.hpp"
#include "ui/UIManager.hpp"

namespace ns_Brindle {

void TaskUserInterface::onInitialize() {
  m_strCommand = getString(KEY_COMMAND);
  m_strCode = getString(KEY_CODE);
}

void TaskUserInterface::onExecute() {
  // Read here and not in onInitialize; the raw text is kept for the error message, since a failed
  // getEnum has no value to print.
  std::string_view panel = getString(KEY_UI);
  std::optional<UI_TYPE> type = getEnum<UI_TYPE>(KEY_UI);
  if (!type) {
    reportDataError("TaskUserInterface::onExecute", "\"UI\" '" + std::string(panel) + "' is not a UI_TYPE name");
  } else if (m_strCommand == COMMAND_SHOW) {
    UIManager::ToggleUI(*type, true, m_strCode);
  } else if (m_strCommand == COMMAND_HIDE) {
    UIManager::ToggleUI(*type, false, "");
  } else {
    reportDataError("TaskUserInterface::onExecute",
                    "\"Command\" '" + std::string(m_strCommand) + "' is neither \"Show\" nor \"Hide\"");
  }
  onComplete();
}

}  // namespace ns_Brindle
