/*
 * Holds the authored settings of one sub-level together with the saved player state attached to
 * it. It is a plain value whose getters are const; the position index and the saved data are the
 * two parts with setters, though the fields themselves are public.
 */
#pragma once
#include <string>

#include "engine/Math.hpp"
#include "levels/LevelEnums.hpp"
#include "levels/PlayerKeys.hpp"
#include "levels/SubLevelSavedData.hpp"
#include "player/PlayerEnums.hpp"

namespace ns_Brindle {

// One sub-level of a level (authored): one game state, "<level>_<sub-level>".
struct SubLevelData {
  std::string m_strSubLevelName;
  // The initial 0 lies outside the 1-based range, so it marks an index not yet assigned.
  int m_iSubLevelDataIndex = 0;  // 1-based position in its level, set at initialization
  bool m_bIsCheckpointLevel = false;
  // The default key means the state is not saved, so saving has to be chosen per sub-level.
  PLAYER_KEYS m_SubLevelSaveEntryType = PLAYER_KEYS::_VELDRUN_NONE;
  SUB_LEVEL_SAVE_LOAD_DATA_TYPE m_LoadDataType = SUB_LEVEL_SAVE_LOAD_DATA_TYPE::PRE_REGISTERED_LEVEL_DATA;
  bool m_bUsePlayerPosition = false;
  engine::Vec3 m_v3PlayerPosition{};
  PLAYER_STATE m_PlayerStateOnStart = PLAYER_STATE::IN_GAME_MOVEMENT;
  SubLevelSavedData m_SavedData;
  std::string m_strLvlSpecificAmbientAudioClipID;
  AUDIO_PLAY_CRITERIA m_AmbientAudPlayCriteria = AUDIO_PLAY_CRITERIA::CONTINUE_LAST_AUDIO;

  const std::string& SubLevelName() const noexcept { return m_strSubLevelName; }
  int SubLevelDataIndex() const noexcept { return m_iSubLevelDataIndex; }
  void SetSubLevelDataIndex(int a_iIndex) noexcept { m_iSubLevelDataIndex = a_iIndex; }
  bool IsCheckpoint() const noexcept { return m_bIsCheckpointLevel; }
  PLAYER_KEYS SubLevelSaveEntryType() const noexcept { return m_SubLevelSaveEntryType; }
  SUB_LEVEL_SAVE_LOAD_DATA_TYPE LoadDataType() const noexcept { return m_LoadDataType; }
  bool UsePlayerPosition() const noexcept { return m_bUsePlayerPosition; }
  engine::Vec3 PlayerPosition() const noexcept { return m_v3PlayerPosition; }
  PLAYER_STATE PlayerStateOnStart() const noexcept { return m_PlayerStateOnStart; }
  const SubLevelSavedData& SavedData() const noexcept { return m_SavedData; }
  // Replaces the whole record in place, so a reference obtained earlier from SavedData sees the
  // new values.
  void SetSavedData(const SubLevelSavedData& a_SavedData) { m_SavedData = a_SavedData; }
  const std::string& LvlSpecificAmbientAudioClipID() const noexcept { return m_strLvlSpecificAmbientAudioClipID; }
  AUDIO_PLAY_CRITERIA AmbientAudPlayCriteria() const noexcept { return m_AmbientAudPlayCriteria; }
};

}  // namespace ns_Brindle
