#pragma once
// Typed readers of parameter tables (key text -> value text). A missing key and a key with an
// empty value read alike.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/KeyValueAttribute.hpp"
#include "engine/Math.hpp"

namespace ns_Brindle {

// Keys are compared exactly.
using ParameterTable = std::map<std::string, std::string, std::less<>>;

class GeneralUtils {
public:
  // Builds a table in list order; a duplicate key keeps the first value and logs an error
  // naming `a_strOwner` (the list's owner, for example a task or a file).
  static ParameterTable BuildTable(std::span<const KeyValueAttribute> a_lstAttributes, std::string_view a_strOwner);

  // "" when missing.
  static std::string GetString(const ParameterTable& a_Table, std::string_view a_strKey);
  // Decimal 32-bit integer (blanks around and a sign allowed); 0 when missing, empty or not a number.
  static int GetInt(const ParameterTable& a_Table, std::string_view a_strKey);
  // Decimal number with '.'; 0 when missing, empty or not a finite number.
  static float GetFloat(const ParameterTable& a_Table, std::string_view a_strKey);
  static float GetFloat(std::string_view a_strValue);
  // Default when missing or empty; "True"/"False" in any case with blanks around; anything else false.
  static bool GetBool(const ParameterTable& a_Table, std::string_view a_strKey, bool a_bDefaultValue);
  // "x,y,z": exactly three parts, else the default. A part that is not a number is a data
  // error: logged, and the default is returned.
  static engine::Vec3 GetVec3(const ParameterTable& a_Table, std::string_view a_strKey, engine::Vec3 a_v3Default);
  static engine::Vec3 GetVec3(std::string_view a_strValue, engine::Vec3 a_v3Default);
  // None when missing or empty; else every part between separators (empty parts kept).
  static std::optional<std::vector<std::string>> GetStrArr(const ParameterTable& a_Table, std::string_view a_strKey,
                                                           char a_chSeparation);
  // The layer number is taken modulo 32.
  static bool IsLayerInLayerMask(std::uint32_t a_LayerMask, int a_iLayer) noexcept;
};

}  // namespace ns_Brindle
