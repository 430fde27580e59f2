#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/AbsComponentHandler.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Ref.hpp"
#include "objectives/ObjectiveGroupBase.hpp"
#include "objectives/ObjectiveList.hpp"
#include "objectives/ObjectivePoolManager.hpp"

namespace ns_Brindle {

class EventHash;

// Holds the current sub-level's objective group, passes it every objective trigger, and
// announces ON_OBJECTIVE_GROUP_COMPLETED (the group id under "ID_OLD_GAME_STATE") when it is done.
class ObjectiveManager : public AbsComponentHandler {
public:
  static inline engine::Ref<ObjectiveManager> s_Instance;
  static constexpr std::string_view OBJECTIVE_LIST_ASSETS_PATH = "ObjectiveListAssets";

  ObjectiveManager() = default;
  ObjectiveManager(const ObjectiveManager& other);
  ~ObjectiveManager() override;

  // Announces ON_LEVEL_OBJECTIVE_TRIGGERED with "ID_OBJECTIVE_TRIGGER_ID" = the id.
  static void TriggerObjective(std::string_view a_strTriggerID);
  // Selects the level's list and drops the current group.
  static void SetObjectiveList(std::string_view a_strLevelName);
  // The current group, or null.
  static ObjectiveGroupBase* CurrentObjectiveGroup();

  void initialize() override;
  void destroy() override;

  // Builds the group of that id from the current list and makes it current (releasing the
  // previous one); an empty or unknown id leaves none current.
  void setCurrentObjectiveGroup(std::string_view a_strGroupID);
  void manageObjectiveCompletion(const EventHash& a_Args);

  const ObjectiveList* currentObjectiveList() const noexcept { return m_CurrentObjectiveList; }
  ObjectivePoolManager* objectivePoolManager() const noexcept { return m_ObjectivePoolManager.get(); }

  std::vector<ObjectiveList> m_lstObjectiveLists;
  // Per list above: its file while the list is not read yet (only its name is), else empty.
  std::vector<std::string> m_lstPendingObjectiveListFiles;
  const ObjectiveList* m_CurrentObjectiveList = nullptr;
  std::unordered_map<std::string, const ObjectiveList*, TextHash, std::equal_to<>> m_dictLevelObjectiveList;
  std::unique_ptr<ObjectivePoolManager> m_ObjectivePoolManager;
  PoolHandle<ObjectiveGroupBase> m_CurrentObjectiveGroup;

private:
  EventSubscriptions m_Subscriptions;
  void onLevelChanged(const EventHash& a_Args);
  void onStateEntered(const EventHash& a_Args);
  void onStateExited(const EventHash& a_Args);
  void onLevelObjectiveTriggered(const EventHash& a_Args);
  void setObjectiveList(std::string_view a_strLevelName);
  // The list, read from its file first if only its name is known yet.
  const ObjectiveList* readObjectiveList(const ObjectiveList& a_List);
  void makeCurrent(ObjectiveGroupBase* a_Group);
};

}  // namespace ns_Brindle
