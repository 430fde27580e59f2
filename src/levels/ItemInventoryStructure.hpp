/*
 * Groups the helmet state with three item counts as one value that starts at zero and compares
 * member by member.
 */
#pragma once
#include "levels/HelmetStructure.hpp"

namespace ns_Brindle {

// Saved carried items.
struct ItemInventoryStructure {
  HelmetStructure m_HelmetStructure;
  int m_iPowerNodeCount = 0;
  int m_iC4Count = 0;
  int m_iBloodBagCount = 0;

  friend bool operator==(const ItemInventoryStructure&, const ItemInventoryStructure&) = default;
};

}  // namespace ns_Brindle
