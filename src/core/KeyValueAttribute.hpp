#pragma once
#include <string>

namespace ns_Brindle {

// One authored parameter; lists of these become parameter tables (GeneralUtils::BuildTable).
struct KeyValueAttribute {
  std::string m_strKey;
  std::string m_strValue;
};

}  // namespace ns_Brindle
