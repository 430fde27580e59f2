/*
 * Reads typed values out of a table of text parameters. Vectors are parsed here from the text that
 * getString finds; integers, floats, booleans and string lists are left to GeneralUtils. Bad
 * vector text is reported with the reader and the record's owner.
 */
#include "scripting/AttributeTable.hpp"

#include <cmath>

#include "core/GameLog.hpp"
#include "engine/Text.hpp"

namespace ns_Brindle {

// An absent key and an empty value both give an empty view, so callers cannot tell them apart. The
// view is valid only while the table entry stays unchanged.
std::string_view AttributeTable::getString(std::string_view a_strKey) const noexcept {
  auto it = m_Values.find(a_strKey);
  return it == m_Values.end() ? std::string_view() : std::string_view(it->second);
}

int AttributeTable::getInt(std::string_view a_strKey) const { return GeneralUtils::GetInt(m_Values, a_strKey); }

float AttributeTable::getFloat(std::string_view a_strKey) const { return GeneralUtils::GetFloat(m_Values, a_strKey); }

bool AttributeTable::getBool(std::string_view a_strKey, bool a_bDefault) const {
  return GeneralUtils::GetBool(m_Values, a_strKey, a_bDefault);
}

engine::Vec3 AttributeTable::getVec3(std::string_view a_strKey, engine::Vec3 a_v3Default,
                                     std::string_view a_strReader) const {
  std::string_view text = getString(a_strKey);
  if (text.empty()) return a_v3Default;
  // Split without allocating: sequences are built at run time.
  float xyz[3] = {0, 0, 0};
  std::size_t parts = 0;
  bool numbers = true;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // Extra parts are counted but not stored: "1,2,3,4" ends with parts at 4 and never writes past
    // xyz.
    if (parts < 3) {
      std::optional<float> v = engine::parseFloat(part);
      // Text that parses to infinity or NaN is refused like a word.
      if (v && std::isfinite(*v))
        xyz[parts] = *v;
      else
        numbers = false;
    }
    ++parts;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Tested before the numbers, so "1,x" gives the default silently, while "1,x,3" is logged first.
  if (parts != 3) return a_v3Default;
  if (!numbers) {
    std::string problem = "the value of '";
    problem.append(a_strKey).append("', '").append(text).append("', is not a vector of three numbers; the default is used");
    reportError(a_strReader, problem);
    return a_v3Default;
  }
  return {xyz[0], xyz[1], xyz[2]};
}

std::optional<std::vector<std::string>> AttributeTable::getStrArr(std::string_view a_strKey, char a_chSeparator) const {
  return GeneralUtils::GetStrArr(m_Values, a_strKey, a_chSeparator);
}

void AttributeTable::reportError(std::string_view a_strReader, std::string_view a_strProblem) const {
  std::string line(a_strReader);
  line.append(":: ");
  if (!m_strOwner.empty()) line.append(m_strOwner).append(": ");
  line.append(a_strProblem);
  logError(line);
}

}  // namespace ns_Brindle
