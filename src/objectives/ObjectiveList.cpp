/*
 * Turns authored JSON into checked objective lists and gives each list a lookup by group id. Load
 * reads a document, cuts the lists to their used counts, and leaves out groups and objectives
 * whose type names no class, reporting each with its place in the document. It does not fill the
 * lookup: initialize has to run before find can return a group. The lookup points into the group
 * vector, which rules how lists may be copied or changed.
 */
#include "objectives/ObjectiveList.hpp"

#include <algorithm>
#include <map>

#include "engine/DataValue.hpp"
#include "engine/Registration.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/World.hpp"
#include "objectives/ObjectiveManager.hpp"
#include "objectives/ObjectivePoolManager.hpp"
#include "scripting/DataAssets.hpp"

namespace ns_Brindle {

// The lookup is left empty on purpose: its pointers lead into the other list's groups and would
// dangle once that list is gone. A copy therefore needs its own initialize. The defaulted moves
// may keep the lookup, since moving a vector hands over its elements in place.
ObjectiveList::ObjectiveList(const ObjectiveList& other)
    : m_strName(other.m_strName),
      m_iObjectiveGroupCount(other.m_iObjectiveGroupCount),
      m_lstObjectiveGroup(other.m_lstObjectiveGroup),
      m_strAssetFile(other.m_strAssetFile) {}

ObjectiveList& ObjectiveList::operator=(const ObjectiveList& other) {
  // Without this check, assigning a list to itself would empty its lookup.
  if (this != &other) {
    m_strName = other.m_strName;
    m_iObjectiveGroupCount = other.m_iObjectiveGroupCount;
    m_lstObjectiveGroup = other.m_lstObjectiveGroup;
    // The old entries point to groups that the assignment above has replaced.
    m_dictObjectiveGroup.clear();
    m_strAssetFile = other.m_strAssetFile;
  }
  return *this;
}

void ObjectiveList::initialize() {
  m_dictObjectiveGroup.clear();
  // Keeps the count within the vector: with 3 groups, a count of 5 gives 3 and a count of -1 gives
  // 0.
  int used = std::clamp<int>(m_iObjectiveGroupCount, 0, static_cast<int>(m_lstObjectiveGroup.size()));
  m_dictObjectiveGroup.reserve(static_cast<std::size_t>(used));
  for (int i = 0; i < used; ++i) {
    ScriptableObjectiveGroup& group = m_lstObjectiveGroup[static_cast<std::size_t>(i)];
    group.initialize(m_strName);
    // The stored address holds only while m_lstObjectiveGroup is not resized or reordered. For a
    // repeated id, emplace keeps the first group.
    m_dictObjectiveGroup.emplace(group.m_strID, &group);
  }
}

const ScriptableObjectiveGroup* ObjectiveList::find(std::string_view a_strGroupID) const {
  auto it = m_dictObjectiveGroup.find(a_strGroupID);
  return it == m_dictObjectiveGroup.end() ? nullptr : it->second;
}

ObjectiveList ObjectiveList::Load(const engine::DataValue& a_Document, engine::LoadContext& a_Context) {
  ObjectiveList list;
  list.m_strAssetFile = a_Context.file();
  if (!a_Document.isObject()) {
    a_Context.error("", "expected an objective list object, found " + a_Document.typeName());
    // The caller still gets a list, with no name and no groups, but with its file set.
    return list;
  }
  engine::loadRecord(list, a_Document, a_Context, "");
  DataAssets::TypeCache isGroup(a_Context.world().types(), &ObjectivePoolManager::IsObjectiveGroupType);
  DataAssets::TypeCache isObjective(a_Context.world().types(), &ObjectivePoolManager::IsObjectiveType);
  const std::string listName = DataAssets::Quoted(list.m_strName);

  list.m_iObjectiveGroupCount = DataAssets::UsedCount(a_Document, "m_iObjectiveGroupCount", list.m_iObjectiveGroupCount,
                                                      list.m_lstObjectiveGroup.size(), a_Context, "", "groups");
  // Cuts the vector to the used count, so the loop below sees used groups only.
  list.m_lstObjectiveGroup.resize(static_cast<std::size_t>(list.m_iObjectiveGroupCount));

  std::vector<ScriptableObjectiveGroup> kept;
  kept.reserve(list.m_lstObjectiveGroup.size());
  for (std::size_t g = 0; g < list.m_lstObjectiveGroup.size(); ++g) {
    ScriptableObjectiveGroup& group = list.m_lstObjectiveGroup[g];
    // The index is the group's place in the document, so error paths stay right after earlier
    // groups were left out.
    const std::string gPath = engine::jsonPathJoin("m_lstObjectiveGroup", g);
    const engine::DataValue gJson = DataAssets::Element(a_Document, "m_lstObjectiveGroup", g);
    const std::string groupName = "group " + DataAssets::Quoted(group.m_strID) + " of objective list " + listName;

    // Checked before the id, so a group left out here does not reserve its id: a later group with
    // the same id and a valid type is kept.
    if (!isGroup(group.m_strType)) {
      a_Context.error(engine::jsonPathJoin(gPath, "m_strType"), "group type " + DataAssets::Quoted(group.m_strType) + " of " +
                                                                    groupName + " names no objective group class; the group is left out");
      continue;
    }
    // Looks only among the groups already kept, and ids must match exactly, including case.
    bool duplicate = std::any_of(kept.begin(), kept.end(),
                                 [&](const ScriptableObjectiveGroup& k) { return k.m_strID == group.m_strID; });
    if (duplicate) {
      a_Context.error(engine::jsonPathJoin(gPath, "m_strID"), "duplicate group id " + DataAssets::Quoted(group.m_strID) +
                                                                  " in objective list " + listName + "; the first one is kept");
      continue;
    }
    group.m_iObjectiveCount = DataAssets::UsedCount(gJson, "m_iObjectiveCount", group.m_iObjectiveCount,
                                                    group.m_lstScriptibeObjective.size(), a_Context, gPath, "objectives");
    group.m_lstScriptibeObjective.resize(static_cast<std::size_t>(group.m_iObjectiveCount));

    std::vector<ScriptableObjective> objectives;
    objectives.reserve(group.m_lstScriptibeObjective.size());
    for (std::size_t o = 0; o < group.m_lstScriptibeObjective.size(); ++o) {
      ScriptableObjective& objective = group.m_lstScriptibeObjective[o];
      const std::string oPath = engine::jsonPathJoin(engine::jsonPathJoin(gPath, "m_lstScriptibeObjective"), o);
      const engine::DataValue oJson = DataAssets::Element(gJson, "m_lstScriptibeObjective", o);
      const std::string objectiveName = DataAssets::RecordName("objective", objective.m_strID, o) + " of " + groupName;
      if (!isObjective(objective.m_strType)) {
        a_Context.error(engine::jsonPathJoin(oPath, "m_strType"), "objective type " + DataAssets::Quoted(objective.m_strType) +
                                                                      " of " + objectiveName +
                                                                      " names no objective class; the objective is left out");
        continue;
      }
      objective.m_iAttributeCount =
          DataAssets::UsedCount(oJson, "m_iAttributeCount", objective.m_iAttributeCount,
                                objective.m_lstAttributes.size(), a_Context, oPath, "attributes");
      // Finds the first type attribute among the used ones. ObjectiveBase takes its type from the
      // attribute table and not from this record, so the two can differ.
      const KeyValueAttribute* reported = nullptr;
      for (int a = 0; a < objective.m_iAttributeCount; ++a)
        if (objective.m_lstAttributes[static_cast<std::size_t>(a)].m_strKey == ScriptableObjective::KEY_TASK_TYPE) {
          reported = &objective.m_lstAttributes[static_cast<std::size_t>(a)];
          break;
        }
      // A mismatch is only reported; the objective stays in the group. A record without the
      // attribute is not reported.
      if (reported && reported->m_strValue != objective.m_strType)
        a_Context.error(engine::jsonPathJoin(oPath, "m_lstAttributes"),
                        "the \"Type\" attribute " + DataAssets::Quoted(reported->m_strValue) + " of " + objectiveName +
                            " differs from its type " + DataAssets::Quoted(objective.m_strType) + "; the objective is not recycled");
      objectives.push_back(std::move(objective));
    }
    group.m_lstScriptibeObjective = std::move(objectives);
    // Counts follow what was kept: of 4 used objectives with one unknown type, 3 remain, and
    // initialization must not look for a fourth.
    group.m_iObjectiveCount = static_cast<int>(group.m_lstScriptibeObjective.size());
    kept.push_back(std::move(group));
  }
  // Replaces the vector as a whole, which is possible here because no lookup points into it yet.
  list.m_lstObjectiveGroup = std::move(kept);
  list.m_iObjectiveGroupCount = static_cast<int>(list.m_lstObjectiveGroup.size());
  return list;
}

std::vector<ObjectiveList> ObjectiveList::LoadAll(engine::World& a_World) {
  std::vector<ObjectiveList> lists;
  DataAssets::ForEach(a_World, ObjectiveManager::OBJECTIVE_LIST_ASSETS_PATH,
                      [&](const engine::DataValue& document, engine::LoadContext& context) {
                        // Each visited document adds a list, even one that is no object and so
                        // gives an empty list.
                        lists.push_back(Load(document, context));
                      });
  return lists;
}

}  // namespace ns_Brindle
