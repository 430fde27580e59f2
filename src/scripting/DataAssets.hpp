#pragma once
// Data assets of a resource folder: "<dataRoot>/Resources/<folder>/*.json", in file-name order.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/DataValue.hpp"
#include "engine/Reflection.hpp"

namespace engine {
class World;
class LoadContext;
}  // namespace engine

namespace ns_Brindle {

class DataAssets {
public:
  static constexpr std::string_view RESOURCES_FOLDER = "Resources";
  // Calls `a_Visit` with each file's document and a load context naming the file. Files that
  // are missing or not JSON are reported and skipped; a missing folder holds no assets.
  static void ForEach(engine::World& a_World, std::string_view a_strFolder,
                      const std::function<void(const engine::DataValue&, engine::LoadContext&)>& a_Visit);

  // The number of entries of a list to use. A count absent from `a_Record` is the list's
  // length (so is one that is not a number, which the record loader reported); a negative count
  // is 0 and a count beyond the list is its length, both reported.
  static int UsedCount(const engine::DataValue& a_Record, std::string_view a_strCountKey, int a_iCount,
                       std::size_t a_iListLength, engine::LoadContext& a_Context, const std::string& a_strPath,
                       std::string_view a_strWhat);

  // The entry `a_iIndex` of the array `a_strKey` of an object; absent when there is none.
  static engine::DataValue Element(const engine::DataValue& a_Object, std::string_view a_strKey, std::size_t a_iIndex);
  // "'text'" for error lines.
  static std::string Quoted(std::string_view a_strText);
  // "task 'T1'", or "task #3" for a record without an id.
  static std::string RecordName(std::string_view a_strKind, std::string_view a_strID, std::size_t a_iIndex);

  // Remembers per type name whether a check passed (type checks create a probe object).
  class TypeCache {
  public:
    using Check = bool (*)(const engine::TypeRegistry&, std::string_view);
    TypeCache(const engine::TypeRegistry& a_Types, Check a_Check) : m_Types(a_Types), m_Check(a_Check) {}
    bool operator()(const std::string& a_strType);

  private:
    const engine::TypeRegistry& m_Types;
    Check m_Check;
    std::map<std::string, bool, std::less<>> m_Results;
  };
};

}  // namespace ns_Brindle
