/*
 * Lists the kinds of value an entry can hold and pairs each enumerator with its text for the
 * engine's enum reflection.
 */
#pragma once
// The value type of one player data entry.
#include <array>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"

namespace ns_Brindle {

enum class EntryType : int {
  EntryType_STRING = 0,
  EntryType_INT = 1,
  EntryType_BOOL = 2,
  EntryType_FLOAT = 3,
};

}  // namespace ns_Brindle

template <>
struct engine::EnumNames<ns_Brindle::EntryType> {
  using E = ns_Brindle::EntryType;
  // The array size is written out, so a new enumerator needs both a row here and a larger count.
  static constexpr std::array<std::pair<E, std::string_view>, 4> values{{
      {E::EntryType_STRING, "EntryType_STRING"},
      {E::EntryType_INT, "EntryType_INT"},
      {E::EntryType_BOOL, "EntryType_BOOL"},
      {E::EntryType_FLOAT, "EntryType_FLOAT"},
  }};
};
