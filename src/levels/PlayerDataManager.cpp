/*
 * Keeps the player's typed values in memory and mirrors the persistent ones to the world's
 * preferences store. The static calls reach the registered instance through instanceFor, which
 * logs an error when there is none. InitDataWithUsername has to run before gets and sets, since
 * both find an entry through the key map it builds and use the store key it composes. Getters
 * refresh a persistent entry from the store before answering. The four setters meet in setData,
 * which takes the value as text, parses it where needed, caches it and writes it through.
 */
#include "levels/PlayerDataManager.hpp"

#include <string>

#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Prefs.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

namespace {

// Float text for setData: at most 7 significant digits, '.' whatever the locale.
constexpr int kFloatDigits = 7;

// Falls back to the number, so a value without an enumerator name still shows up in a log line.
std::string typeName(EntryType a_EntryType) {
  std::string_view name = engine::enumName(a_EntryType);
  return name.empty() ? std::to_string(static_cast<int>(a_EntryType)) : std::string(name);
}

// Bools are stored as integers.
engine::PrefKind storedKind(EntryType a_EntryType) {
  // INT and BOOL share the default branch, so a BOOL entry counts as correctly stored when the
  // store holds an integer.
  switch (a_EntryType) {
    case EntryType::EntryType_STRING: return engine::PrefKind::Text;
    case EntryType::EntryType_FLOAT: return engine::PrefKind::Float;
    default: return engine::PrefKind::Int;
  }
}

// A stored value of another type (reported once, when the user's data is read) never replaces
// the entry's value.
bool storedAsItsType(const engine::KeyValueStore& a_Store, const PlayerDataEntry& a_Entry) {
  // The flag is tested first, so the store is not asked about a non-persistent entry. A key the
  // store lacks gives Missing, which storedKind does not return, so the result is false and the
  // cached value stands.
  return a_Entry.m_bIsSavedIntoDeviceData && a_Store.kindOf(a_Entry.m_strEntryID) == storedKind(a_Entry.m_EntryType);
}

void logGetFailure(PLAYER_KEYS a_Key) {
  logError("PlayerDataManager::GetPlayerDataWithEntry:: Unable to get player data with entry :" + playerKeyName(a_Key));
}

}  // namespace

// ---- lifecycle ------------------------------------------------------------------------

void PlayerDataManager::initialize() {
  if (!claimInstance(s_Instance, this)) return;
}

void PlayerDataManager::destroy() {
  // The release is reached only when holdsInstance accepts this object, so destroying another
  // manager leaves the registration alone.
  if (!holdsInstance(s_Instance, this)) return;
  releaseInstance(s_Instance, this);
}

// The operation name only serves the log line. Callers must test the result for null before using
// it.
PlayerDataManager* PlayerDataManager::instanceFor(std::string_view a_strOperation) {
  PlayerDataManager* self = s_Instance.get();
  if (!self)
    logError("PlayerDataManager::" + std::string(a_strOperation) + ":: PlayerDataManager is null, the player data is not available");
  return self;
}

// ---- start-up ---------------------------------------------------------------------------

void PlayerDataManager::InitDataWithUsername(std::string_view a_strUsername) {
  if (PlayerDataManager* self = instanceFor("InitDataWithUsername")) self->initDataWithUsername(a_strUsername);
}

// The user name must be set before the loop, because each entry's store key is built from it.
void PlayerDataManager::initDataWithUsername(std::string_view a_strUsername) {
  // The user name is personal data from the platform: it only ever becomes part of a store
  // key (bound as a parameter by the store) and is never written to the log.
  SetPlayerUsername(a_strUsername);
  // Without the clear, a second call would find each key already mapped and report its entry as a
  // duplicate.
  m_dictPlayerPrefsData.clear();
  engine::KeyValueStore& store = world().prefs();

  for (std::size_t i = 0; i < m_lstPlayerDataEntries.size(); ++i) {
    PlayerDataEntry& entry = m_lstPlayerDataEntries[i];
    const std::string keyName = playerKeyName(entry.m_PlayerKeyType);
    // With the user name "P1", the key _VELDRUN_USER_ID gives "P1_VELDRUN_USER_ID". Non-persistent
    // entries get an ID too, though it is not used to reach the store.
    entry.m_strEntryID = m_strPlayerUsername + keyName;

    // emplace leaves an existing mapping untouched. If entries 2 and 5 share a key, the map keeps
    // index 2, and entry 5 is neither read from the store nor written to it.
    if (!m_dictPlayerPrefsData.emplace(entry.m_PlayerKeyType, i).second) {
      // The first entry of a key is the one in use; the duplicate is data to fix.
      logError("PlayerDataManager::InitDataWithUsername:: Duplicate entry with key :" + keyName +
               " (entry " + std::to_string(i) + " of m_lstPlayerDataEntries); the first one is kept");
      continue;
    }
    // The entry is already in the map at this point, so gets and sets work on it in memory alone.
    if (!entry.m_bIsSavedIntoDeviceData) continue;

    const std::string& id = entry.m_strEntryID;
    // The kind decides between three outcomes: a foreign kind is left alone, a matching one is
    // loaded, and a missing one is created from the authored value.
    const engine::PrefKind stored = store.kindOf(id);
    if (stored != engine::PrefKind::Missing && stored != storedKind(entry.m_EntryType)) {
      // Written by something else: the entry keeps its authored value and the stored one is
      // left as it is. The key is named without the user's name.
      logError("PlayerDataManager::InitDataWithUsername:: The stored entry " + keyName + " holds " +
               engine::prefKindName(stored) + " where " + engine::prefKindName(storedKind(entry.m_EntryType)) +
               " is expected; it is ignored");
    } else if (stored != engine::PrefKind::Missing) {
      switch (entry.m_EntryType) {
        case EntryType::EntryType_STRING: entry.m_stringEntry = store.getString(id); break;
        case EntryType::EntryType_INT: entry.m_intEntry = store.getInt(id); break;
        // Any non-zero integer loads as true, not just the 1 that is written for true.
        case EntryType::EntryType_BOOL: entry.m_boolEntry = store.getInt(id) != 0; break;
        case EntryType::EntryType_FLOAT: entry.m_floatEntry = store.getFloat(id); break;
      }
    } else {
      // Writing the default now means that later getters find the key with the expected kind.
      switch (entry.m_EntryType) {
        case EntryType::EntryType_STRING: store.setString(id, entry.m_stringEntry); break;
        case EntryType::EntryType_INT: store.setInt(id, entry.m_intEntry); break;
        case EntryType::EntryType_BOOL: store.setInt(id, entry.m_boolEntry ? 1 : 0); break;
        case EntryType::EntryType_FLOAT: store.setFloat(id, entry.m_floatEntry); break;
      }
    }
  }
}

// ---- lookups ----------------------------------------------------------------------------

PlayerDataEntry* PlayerDataManager::getDataEntryWithKey(PLAYER_KEYS a_Key) {
  // The index is checked against the list because both members are public and the list may have
  // shrunk since the map was built. The pointer refers into the vector, so it must not be kept
  // across a change to the list.
  auto it = m_dictPlayerPrefsData.find(a_Key);
  if (it == m_dictPlayerPrefsData.end() || it->second >= m_lstPlayerDataEntries.size()) return nullptr;
  return &m_lstPlayerDataEntries[it->second];
}

PlayerDataEntry* PlayerDataManager::entryForGet(PLAYER_KEYS a_Key, EntryType a_EntryType) {
  PlayerDataEntry* entry = getDataEntryWithKey(a_Key);
  // An unknown key and a mismatched type give the same log line. The type check also ensures that
  // each getter reads the one value field that belongs to the entry's type.
  if (!entry || entry->m_EntryType != a_EntryType) {
    logGetFailure(a_Key);
    return nullptr;
  }
  return entry;
}

// ---- typed getters ------------------------------------------------------------------------

std::optional<std::string> PlayerDataManager::GetString(PLAYER_KEYS a_Key) {
  PlayerDataManager* self = instanceFor("GetString");
  PlayerDataEntry* entry = self ? self->entryForGet(a_Key, EntryType::EntryType_STRING) : nullptr;
  // An empty optional means failure, which keeps it distinct from an entry whose text is empty.
  if (!entry) return std::nullopt;
  // The cache is refreshed on each read, so a change made directly in the store is picked up. If
  // the stored kind no longer matches, the last cached value is returned instead.
  if (storedAsItsType(self->world().prefs(), *entry)) entry->m_stringEntry = self->world().prefs().getString(entry->m_strEntryID);
  return entry->m_stringEntry;
}

std::int32_t PlayerDataManager::GetInt(PLAYER_KEYS a_Key) {
  PlayerDataManager* self = instanceFor("GetInt");
  PlayerDataEntry* entry = self ? self->entryForGet(a_Key, EntryType::EntryType_INT) : nullptr;
  // A returned 0 may be a real value or a failure; only the log tells them apart.
  if (!entry) return 0;
  if (storedAsItsType(self->world().prefs(), *entry)) entry->m_intEntry = self->world().prefs().getInt(entry->m_strEntryID);
  return entry->m_intEntry;
}

bool PlayerDataManager::GetBool(PLAYER_KEYS a_Key) {
  PlayerDataManager* self = instanceFor("GetBool");
  PlayerDataEntry* entry = self ? self->entryForGet(a_Key, EntryType::EntryType_BOOL) : nullptr;
  if (!entry) return false;
  if (storedAsItsType(self->world().prefs(), *entry)) entry->m_boolEntry = self->world().prefs().getInt(entry->m_strEntryID) != 0;
  return entry->m_boolEntry;
}

float PlayerDataManager::GetFloat(PLAYER_KEYS a_Key) {
  PlayerDataManager* self = instanceFor("GetFloat");
  PlayerDataEntry* entry = self ? self->entryForGet(a_Key, EntryType::EntryType_FLOAT) : nullptr;
  if (!entry) return 0.0f;
  if (storedAsItsType(self->world().prefs(), *entry)) entry->m_floatEntry = self->world().prefs().getFloat(entry->m_strEntryID);
  return entry->m_floatEntry;
}

// ---- typed setters ------------------------------------------------------------------------

void PlayerDataManager::SetString(PLAYER_KEYS a_Key, std::string_view a_strValue) {
  if (PlayerDataManager* self = instanceFor("SetString")) self->setData(a_Key, EntryType::EntryType_STRING, a_strValue);
}

void PlayerDataManager::SetInt(PLAYER_KEYS a_Key, std::int32_t a_iValue) {
  // The number travels as text and is parsed back in setData: 250 becomes "250" and then 250
  // again.
  if (PlayerDataManager* self = instanceFor("SetInt"))
    self->setData(a_Key, EntryType::EntryType_INT, std::to_string(a_iValue));
}

void PlayerDataManager::SetBool(PLAYER_KEYS a_Key, bool a_bValue) {
  if (PlayerDataManager* self = instanceFor("SetBool"))
    self->setData(a_Key, EntryType::EntryType_BOOL, a_bValue ? "1" : "0");
}

void PlayerDataManager::SetFloat(PLAYER_KEYS a_Key, float a_fValue) {
  // The value cached and stored is the one parsed back from this text, so digits beyond the limit
  // are dropped in both places.
  if (PlayerDataManager* self = instanceFor("SetFloat"))
    self->setData(a_Key, EntryType::EntryType_FLOAT, engine::formatFloat(a_fValue, kFloatDigits));
}

// Each case assigns only after its parse has succeeded, so a false result leaves both the cache
// and the store as they were.
bool PlayerDataManager::setData(PLAYER_KEYS a_Key, EntryType a_EntryType, std::string_view a_strValue) {
  PlayerDataEntry* entry = getDataEntryWithKey(a_Key);
  if (!entry) {
    logError("PlayerDataManager::setData:: Cannot find entry with key :" + playerKeyName(a_Key));
    return false;
  }
  // The match is exact: SetInt on a BOOL entry is refused, although both are stored as integers.
  if (entry->m_EntryType != a_EntryType) {
    logError("PlayerDataManager::setData:: Entry with key :" + playerKeyName(a_Key) + " cannot be set as '" +
             typeName(a_EntryType) + "'; its type is '" + typeName(entry->m_EntryType) + "'");
    return false;
  }

  engine::KeyValueStore& store = world().prefs();
  const bool persistent = entry->m_bIsSavedIntoDeviceData;
  // Stays empty on success, and doubles as the error flag after the switch. It may be a view
  // because it only ever points at string literals.
  std::string_view failure;
  switch (a_EntryType) {
    case EntryType::EntryType_STRING:
      // Text needs no parsing, so this case cannot set a failure.
      entry->m_stringEntry.assign(a_strValue);
      if (persistent) store.setString(entry->m_strEntryID, entry->m_stringEntry);
      break;
    case EntryType::EntryType_INT:
      if (auto value = engine::parseInt(a_strValue)) {
        entry->m_intEntry = *value;
        if (persistent) store.setInt(entry->m_strEntryID, *value);
      } else {
        failure = "Cast Exception from string to int.";
      }
      break;
    case EntryType::EntryType_BOOL:
      if (auto value = engine::parseInt(a_strValue)) {
        // The cache holds the truth value while the store receives the integer itself; SetBool
        // only sends 1 or 0.
        entry->m_boolEntry = *value != 0;
        if (persistent) store.setInt(entry->m_strEntryID, *value);
      } else {
        failure = "Cast Exception from string to int.";
      }
      break;
    case EntryType::EntryType_FLOAT:
      if (auto value = engine::parseFloat(a_strValue)) {
        entry->m_floatEntry = *value;
        if (persistent) store.setFloat(entry->m_strEntryID, *value);
      } else {
        failure = "Cast Exception from string to float.";
      }
      break;
  }
  if (!failure.empty()) {
    logError("PlayerDataManager::setData<T>:: Failed to save player data with ID '" + playerKeyName(a_Key) +
             "'. Does not match the save given enum type of '" + typeName(a_EntryType) + "' EXCEPTION :: " +
             std::string(failure));
    return false;
  }
  return true;
}

}  // namespace ns_Brindle
