/*
 * Reads a code at initialization and, when executed, makes the one matching PlayerManager call,
 * then completes at once.
 */
#include "scripting/TaskPlayer.hpp"

#include <string>

#include "player/PlayerEnums.hpp"
#include "player/PlayerManager.hpp"

namespace ns_Brindle {

namespace {
constexpr std::string_view kWhere = "TaskPlayer::onExecute";
}

void TaskPlayer::onInitialize() { m_strCode = getString(KEY_CODE); }

void TaskPlayer::onExecute() {
  // onComplete follows whatever act did, so wrong data is reported but does not keep the sequence
  // waiting for this task.
  act();
  onComplete();
}

void TaskPlayer::act() {
  if (m_strCode == CODE_SET_PLAYER_STATE) {
    std::string_view text = getString(KEY_PLAYER_STATE);
    // An empty state is skipped silently, while a text that names no PLAYER_STATE is reported as a
    // data error.
    if (text.empty()) return;
    std::optional<PLAYER_STATE> state = getEnum<PLAYER_STATE>(KEY_PLAYER_STATE);
    if (!state) {
      reportDataError(kWhere, "\"PlayerState\" '" + std::string(text) + "' is not a PLAYER_STATE name");
      return;
    }
    PlayerManager::SetPlayerState(*state, false);
  } else if (m_strCode == CODE_SET_PLAYER_HEALTH) {
    PlayerManager::SetHealthMeter(getInt(KEY_PLAYER_HEALTH));
  } else if (m_strCode == CODE_INFLICT_DAMAGE) {
    PlayerManager::InflictDamage(getInt(KEY_INFLICT_DAMAGE), DAMAGE_INFLICTION_TYPE::DEFAULT);
  } else {
    reportDataError(kWhere, "\"Code\" '" + std::string(m_strCode) + "' is not a code of TaskPlayer");
  }
}

}  // namespace ns_Brindle
