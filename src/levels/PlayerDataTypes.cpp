/*
 * Describes the player data entry and its manager to the type registry, field by field under their
 * member names.
 */
#include "levels/PlayerDataTypes.hpp"

#include "core/AbsComponentHandler.hpp"
#include "engine/Registration.hpp"
#include "levels/PlayerDataEntry.hpp"
#include "levels/PlayerDataManager.hpp"

namespace ns_Brindle {

void registerPlayerDataTypes(engine::TypeRegistry& registry) {
  // The registered names are plain strings, so renaming a member does not change them.
  engine::registerRecord<PlayerDataEntry>(registry, "ns_Brindle.PlayerDataEntry")
      .field("m_PlayerKeyType", &PlayerDataEntry::m_PlayerKeyType)
      .field("m_strEntryID", &PlayerDataEntry::m_strEntryID)
      .field("m_EntryType", &PlayerDataEntry::m_EntryType)
      .field("m_bIsSavedIntoDeviceData", &PlayerDataEntry::m_bIsSavedIntoDeviceData)
      .field("m_stringEntry", &PlayerDataEntry::m_stringEntry)
      .field("m_intEntry", &PlayerDataEntry::m_intEntry)
      .field("m_boolEntry", &PlayerDataEntry::m_boolEntry)
      .field("m_floatEntry", &PlayerDataEntry::m_floatEntry);
  // The user name and key map are not registered; InitDataWithUsername fills both at run time.
  engine::registerType<PlayerDataManager>(registry, "ns_Brindle.PlayerDataManager")
      .base<AbsComponentHandler>()
      .field("m_lstPlayerDataEntries", &PlayerDataManager::m_lstPlayerDataEntries);
}

}  // namespace ns_Brindle
