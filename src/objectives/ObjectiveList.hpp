#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Reflection.hpp"
#include "objectives/ScriptableObjectiveGroup.hpp"
#include "scripting/TaskList.hpp"

namespace engine {
class World;
class LoadContext;
}

namespace ns_Brindle {

// The objective groups of one level (a data asset of "ObjectiveListAssets").
struct ObjectiveList {
  std::string m_strName;
  int m_iObjectiveGroupCount = 0;
  std::vector<ScriptableObjectiveGroup> m_lstObjectiveGroup;
  // Not authored: group id -> group (exact keys), built by initialize.
  std::unordered_map<std::string, const ScriptableObjectiveGroup*, TextHash, std::equal_to<>> m_dictObjectiveGroup;
  // Not authored: the file the list was read from (for error lines).
  std::string m_strAssetFile;

  ObjectiveList() = default;
  ObjectiveList(const ObjectiveList& other);
  ObjectiveList& operator=(const ObjectiveList& other);
  ObjectiveList(ObjectiveList&&) noexcept = default;
  ObjectiveList& operator=(ObjectiveList&&) noexcept = default;

  void initialize();
  const ScriptableObjectiveGroup* find(std::string_view a_strGroupID) const;

  // Reads every "<dataRoot>/Resources/ObjectiveListAssets/*.json" in file-name order (counts,
  // types and duplicates handled as for task lists).
  static std::vector<ObjectiveList> LoadAll(engine::World& a_World);
  static ObjectiveList Load(const engine::DataValue& a_Document, engine::LoadContext& a_Context);
};

}  // namespace ns_Brindle
