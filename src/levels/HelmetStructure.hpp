#pragma once

namespace ns_Brindle {

// Saved helmet state.
struct HelmetStructure {
  int m_iHelmetStrength = 0;
  bool m_bIsHelmetCarried = false;

  friend bool operator==(const HelmetStructure&, const HelmetStructure&) = default;
};

}  // namespace ns_Brindle
