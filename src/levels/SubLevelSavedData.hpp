#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "levels/ItemInventoryStructure.hpp"
#include "levels/WeaponInventoryStructure.hpp"

namespace ns_Brindle {

// The player state that belongs to the start of a sub-level: weapons, items, health.
struct SubLevelSavedData {
  WeaponInventoryStructure m_WeaponInventory;
  ItemInventoryStructure m_ItemInventory;
  int m_iPlayerHealth = 0;

  // The stored text: one JSON object without white space, fields in declaration order,
  // enumerations as integers.
  std::string toJsonText() const;
  // Tolerant reader of stored text: white space and any key order are accepted, unknown keys
  // are skipped, absent keys keep their defaults. Malformed text, wrong value types, integers
  // outside 32 bits and enumeration values that name nothing give nullopt, with the reason in
  // a_strError when given.
  static std::optional<SubLevelSavedData> fromJsonText(std::string_view a_strText, std::string* a_strError = nullptr);

  friend bool operator==(const SubLevelSavedData&, const SubLevelSavedData&) = default;
};

}  // namespace ns_Brindle
