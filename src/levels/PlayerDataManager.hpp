#pragma once
// The player's typed data by key, cached here and, for persistent entries, kept in the
// world's preferences store under a key made of the user name and the key's name.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AbsComponentHandler.hpp"
#include "engine/Ref.hpp"
#include "levels/EntryType.hpp"
#include "levels/PlayerDataEntry.hpp"
#include "levels/PlayerKeys.hpp"

namespace ns_Brindle {

class PlayerDataManager : public AbsComponentHandler {
public:
  static inline engine::Ref<PlayerDataManager> s_Instance;

  // ---- static operations (act on the registered instance) ----
  // Once at start-up, before any get or set: builds the key map, then reads every persistent
  // entry from the store, or writes its default there when the store does not have it yet.
  static void InitDataWithUsername(std::string_view a_strUsername);

  // A key without an entry, or an entry of another type, logs an error and gives the empty
  // result: none for text, 0, false, 0.0.
  static std::optional<std::string> GetString(PLAYER_KEYS a_Key);
  static std::int32_t GetInt(PLAYER_KEYS a_Key);
  static bool GetBool(PLAYER_KEYS a_Key);
  static float GetFloat(PLAYER_KEYS a_Key);

  // Failures are logged and change nothing.
  static void SetString(PLAYER_KEYS a_Key, std::string_view a_strValue);
  static void SetInt(PLAYER_KEYS a_Key, std::int32_t a_iValue);
  static void SetBool(PLAYER_KEYS a_Key, bool a_bValue);
  static void SetFloat(PLAYER_KEYS a_Key, float a_fValue);

  // ---- instance ----
  const std::string& PlayerUsername() const noexcept { return m_strPlayerUsername; }
  void SetPlayerUsername(std::string_view a_strUsername) { m_strPlayerUsername.assign(a_strUsername); }

  // Only registers the instance.
  void initialize() override;
  void destroy() override;

  // ---- scene configuration ----
  std::string m_strPlayerUsername;
  std::vector<PlayerDataEntry> m_lstPlayerDataEntries;

  // Key -> index into m_lstPlayerDataEntries; built by InitDataWithUsername.
  std::map<PLAYER_KEYS, std::size_t> m_dictPlayerPrefsData;

private:
  void initDataWithUsername(std::string_view a_strUsername);
  // Text -> the entry's type; caches it and writes it through when the entry is persistent.
  bool setData(PLAYER_KEYS a_Key, EntryType a_EntryType, std::string_view a_strValue);
  PlayerDataEntry* getDataEntryWithKey(PLAYER_KEYS a_Key);
  // The entry when it exists and has type t, else null after the error line.
  PlayerDataEntry* entryForGet(PLAYER_KEYS a_Key, EntryType a_EntryType);
  static PlayerDataManager* instanceFor(std::string_view a_strOperation);
};

}  // namespace ns_Brindle
