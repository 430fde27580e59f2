/*
 * Helpers for loading authored records from data folders. ForEach hands the folder walk to the
 * engine; the rest decide how many list entries count, look up array entries, build names for
 * error lines and cache type checks.
 */
#include "scripting/DataAssets.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/SceneLoader.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

void DataAssets::ForEach(engine::World& a_World, std::string_view a_strFolder,
                         const std::function<void(const engine::DataValue&, engine::LoadContext&)>& a_Visit) {
  engine::forEachDataAsset(a_World, a_strFolder, a_Visit);
}

// For a list of 5, a missing count gives 5, a count of 3 gives 3, 8 gives 5 with an error, and -1
// gives 0 with an error. The record is consulted because a_iCount alone cannot show whether the
// count was written.
int DataAssets::UsedCount(const engine::DataValue& a_Record, std::string_view a_strCountKey, int a_iCount,
                          std::size_t a_iListLength, engine::LoadContext& a_Context, const std::string& a_strPath,
                          std::string_view a_strWhat) {
  // Capped so that the cast to int cannot overflow.
  const int length = static_cast<int>(std::min<std::size_t>(a_iListLength, 0x7fffffff));
  if (!a_Record.isObject() || !a_Record.has(a_strCountKey)) return length;
  // A count that did not load (reported by the loader) counts as absent.
  if (!a_Record[a_strCountKey].isNumber()) return length;
  const std::string path = engine::jsonPathJoin(a_strPath, a_strCountKey);
  if (a_iCount < 0) {
    a_Context.error(path, "negative count " + std::to_string(a_iCount) + "; no " + std::string(a_strWhat) + " are used");
    return 0;
  }
  if (a_iCount > length) {
    a_Context.error(path, "count " + std::to_string(a_iCount) + " is beyond the " + std::to_string(length) + " " +
                              std::string(a_strWhat) + " of the list; " + std::to_string(length) + " are used");
    return length;
  }
  return a_iCount;
}

engine::DataValue DataAssets::Element(const engine::DataValue& a_Object, std::string_view a_strKey,
                                      std::size_t a_iIndex) {
  return a_Object[a_strKey][a_iIndex];
}

std::string DataAssets::Quoted(std::string_view a_strText) {
  std::string out = "'";
  out.append(a_strText).append("'");
  return out;
}

std::string DataAssets::RecordName(std::string_view a_strKind, std::string_view a_strID, std::size_t a_iIndex) {
  std::string out(a_strKind);
  if (a_strID.empty())
    out.append(" #").append(std::to_string(a_iIndex));
  else
    out.append(" '").append(a_strID).append("'");
  return out;
}

// Failed checks are remembered too, so a type name is checked once per cache and its answer never
// changes afterwards.
bool DataAssets::TypeCache::operator()(const std::string& a_strType) {
  auto it = m_Results.find(a_strType);
  if (it == m_Results.end()) it = m_Results.emplace(a_strType, m_Check(m_Types, a_strType)).first;
  return it->second;
}

}  // namespace ns_Brindle
