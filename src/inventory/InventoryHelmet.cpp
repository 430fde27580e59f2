#include "inventory/InventoryHelmet.hpp"

#include <algorithm>

namespace ns_Brindle {

void InventoryHelmet::SetCurrentStrength(int a_iStrength) {
  // TODO(helmet): crack the helmet (sound, displays) when a carried helmet falls to 0.
  m_iCurrentStrength = std::clamp(a_iStrength, 0, static_cast<int>(MAX_HELMET_STRENGTH));
}

}  // namespace ns_Brindle
