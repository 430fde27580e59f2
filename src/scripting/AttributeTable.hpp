#pragma once
// The parameter table of an authored task or objective record, built once at load and shared
// read-only by every object made from the record. Carries the record's name for error lines.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GeneralUtils.hpp"
#include "engine/Math.hpp"
#include "engine/Reflection.hpp"

namespace ns_Brindle {

struct AttributeTable {
  ParameterTable m_Values;
  // "task list 'Level1', sequence 'Level1_100_OnBegin', task 'T1'" (for error lines).
  std::string m_strOwner;

  // Typed readers (value syntax of the task parameters). Text is a view into the table.
  std::string_view getString(std::string_view a_strKey) const noexcept;
  int getInt(std::string_view a_strKey) const;
  float getFloat(std::string_view a_strKey) const;
  bool getBool(std::string_view a_strKey, bool a_bDefault) const;
  // "x,y,z"; absent or not three parts: the default. A part that is not a number is a data
  // error: logged with the owner and the calling class, and the default is returned.
  engine::Vec3 getVec3(std::string_view a_strKey, engine::Vec3 a_v3Default, std::string_view a_strReader) const;
  std::optional<std::vector<std::string>> getStrArr(std::string_view a_strKey, char a_chSeparator) const;
  // Exact enumerator name or number; nullopt when absent or when the text names nothing.
  template <engine::NamedEnum E>
  std::optional<E> getEnum(std::string_view a_strKey) const {
    std::string_view text = getString(a_strKey);
    if (text.empty()) return std::nullopt;
    return engine::parseEnum<E>(text);
  }
  bool contains(std::string_view a_strKey) const noexcept { return !getString(a_strKey).empty(); }

  // Logs "<reader>:: <owner>: <problem>" as an error.
  void reportError(std::string_view a_strReader, std::string_view a_strProblem) const;
};

}  // namespace ns_Brindle
