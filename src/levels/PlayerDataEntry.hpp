#pragma once
// One typed player data entry (scene data). The authored value of the entry's type is its
// default; at run time it holds the cached current value.
#include <cstdint>
#include <string>

#include "levels/EntryType.hpp"
#include "levels/PlayerKeys.hpp"

namespace ns_Brindle {

struct PlayerDataEntry {
  PLAYER_KEYS m_PlayerKeyType = PLAYER_KEYS::_VELDRUN_NONE;
  // The preferences key, set at start-up: user name + key name.
  std::string m_strEntryID;
  EntryType m_EntryType = EntryType::EntryType_STRING;
  bool m_bIsSavedIntoDeviceData = false;
  std::string m_stringEntry;
  std::int32_t m_intEntry = 0;
  bool m_boolEntry = false;
  float m_floatEntry = 0.0f;
};

}  // namespace ns_Brindle
