/*
 * Turns text parameters into typed values, falling back to a default instead of failing.
 * BuildTable makes the table from authored pairs, and the keyed readers look values up through
 * valueOf, which treats a missing key and an empty value alike. Number parsing for floats and
 * vectors goes through parseFinite, so infinities and NaN count as unreadable.
 */
#include "core/GeneralUtils.hpp"

#include <cmath>

#include "core/GameLog.hpp"
#include "engine/Text.hpp"

namespace ns_Brindle {

namespace {

// The value text, or null when the key is missing or its value is empty.
const std::string* valueOf(const ParameterTable& table, std::string_view key) {
  auto it = table.find(key);
  if (it == table.end() || it->second.empty()) return nullptr;
  // The pointer refers into the table, so it is valid only while that entry exists.
  return &it->second;
}

std::optional<float> parseFinite(std::string_view text) {
  std::optional<float> v = engine::parseFloat(text);
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}

// A wrong number of parts gives the fallback silently, while an unreadable part also logs an
// error. So "1,2" returns the fallback without a message, "1,x,3" logs and returns it, and "1,2,3"
// gives the vector.
engine::Vec3 readVec3(std::string_view text, engine::Vec3 fallback, std::string_view key) {
  if (text.empty()) return fallback;
  std::vector<std::string> parts = engine::split(text, ',');
  if (parts.size() != 3) return fallback;
  float xyz[3];
  for (std::size_t i = 0; i < 3; ++i) {
    std::optional<float> f = parseFinite(parts[i]);
    if (!f) {
      std::string message = "GeneralUtils::GetVec3:: ";
      if (!key.empty()) {
        message += "the value of '";
        message += key;
        message += "', ";
      }
      message += '\'';
      message += text;
      message += "', is not a vector of three numbers; the default is used";
      logError(message);
      return fallback;
    }
    xyz[i] = *f;
  }
  return {xyz[0], xyz[1], xyz[2]};
}

}  // namespace

ParameterTable GeneralUtils::BuildTable(std::span<const KeyValueAttribute> a_lstAttributes,
                                        std::string_view a_strOwner) {
  ParameterTable table;
  for (const KeyValueAttribute& attribute : a_lstAttributes) {
    // emplace leaves an existing entry alone and reports false in second, which is how the first
    // value survives a duplicate.
    if (table.emplace(attribute.m_strKey, attribute.m_strValue).second) continue;
    logError(std::string(a_strOwner) + ": duplicate parameter key '" + attribute.m_strKey + "'; the first value is kept");
  }
  return table;
}

std::string GeneralUtils::GetString(const ParameterTable& a_Table, std::string_view a_strKey) {
  const std::string* v = valueOf(a_Table, a_strKey);
  return v ? *v : std::string();
}

int GeneralUtils::GetInt(const ParameterTable& a_Table, std::string_view a_strKey) {
  const std::string* v = valueOf(a_Table, a_strKey);
  if (!v) return 0;
  return engine::parseInt(*v).value_or(0);
}

float GeneralUtils::GetFloat(const ParameterTable& a_Table, std::string_view a_strKey) {
  const std::string* v = valueOf(a_Table, a_strKey);
  return v ? GetFloat(*v) : 0.0f;
}

float GeneralUtils::GetFloat(std::string_view a_strValue) {
  if (a_strValue.empty()) return 0.0f;
  return parseFinite(a_strValue).value_or(0.0f);
}

bool GeneralUtils::GetBool(const ParameterTable& a_Table, std::string_view a_strKey, bool a_bDefaultValue) {
  const std::string* v = valueOf(a_Table, a_strKey);
  if (!v) return a_bDefaultValue;
  // The default covers only a missing or empty value: "yes" or "1" reads as false even when the
  // default is true.
  return engine::equalsIgnoreCase(engine::trim(*v), "true");
}

engine::Vec3 GeneralUtils::GetVec3(const ParameterTable& a_Table, std::string_view a_strKey, engine::Vec3 a_v3Default) {
  const std::string* v = valueOf(a_Table, a_strKey);
  return v ? readVec3(*v, a_v3Default, a_strKey) : a_v3Default;
}

engine::Vec3 GeneralUtils::GetVec3(std::string_view a_strValue, engine::Vec3 a_v3Default) {
  // The empty key makes readVec3 leave the parameter name out of its error message.
  return readVec3(a_strValue, a_v3Default, {});
}

std::optional<std::vector<std::string>> GeneralUtils::GetStrArr(const ParameterTable& a_Table,
                                                                std::string_view a_strKey, char a_chSeparation) {
  const std::string* v = valueOf(a_Table, a_strKey);
  if (!v) return std::nullopt;
  return engine::split(*v, a_chSeparation);
}

bool GeneralUtils::IsLayerInLayerMask(std::uint32_t a_LayerMask, int a_iLayer) noexcept {
  // Masking with 31 keeps the shift within the 32-bit width, so layer 33 tests bit 1 and layer -1
  // tests bit 31.
  const std::uint32_t bit = 1u << (static_cast<unsigned>(a_iLayer) & 31u);
  // Adding a bit that is already set changes nothing. With mask 6, layer 2 gives 6 | 4 = 6, which
  // is true; layer 3 gives 6 | 8 = 14, which is false.
  return (a_LayerMask | bit) == a_LayerMask;
}

}  // namespace ns_Brindle
