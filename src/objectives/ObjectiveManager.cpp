/*
 * Keeps the objective group that matches the current game state and feeds triggers to it. A level
 * change selects the list, and entering a state builds the group whose id equals the state's.
 * TriggerObjective dispatches an event that comes back to the registered manager, which lets the
 * group count it. When the group is complete, the manager releases it and announces its id. Events
 * can nest, so the current group is held by a handle that shows whether it was released.
 */
#include "objectives/ObjectiveManager.hpp"

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"
#include "core/LazyDataLists.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

// Copies the handler base only; a copy starts without lists, pools or subscriptions until its own
// initialize.
ObjectiveManager::ObjectiveManager(const ObjectiveManager& other) : AbsComponentHandler(other) {}

ObjectiveManager::~ObjectiveManager() = default;

void ObjectiveManager::initialize() {
  // Only the manager that claims the instance subscribes and loads; another one stops here and
  // handles no events.
  if (!claimInstance(s_Instance, this)) return;
  m_Subscriptions.subscribe<&ObjectiveManager::onLevelChanged>(GAME_EVENT_TYPE::ON_LEVEL_CHANGED, this);
  m_Subscriptions.subscribe<&ObjectiveManager::onStateExited>(GAME_EVENT_TYPE::ON_GAME_STATE_ENDED, this);
  m_Subscriptions.subscribe<&ObjectiveManager::onStateEntered>(GAME_EVENT_TYPE::ON_GAME_STATE_STARTED, this);
  m_Subscriptions.subscribe<&ObjectiveManager::onLevelObjectiveTriggered>(GAME_EVENT_TYPE::ON_LEVEL_OBJECTIVE_TRIGGERED, this);
  m_ObjectivePoolManager = std::make_unique<ObjectivePoolManager>();
  m_CurrentObjectiveGroup.reset();
  m_CurrentObjectiveList = nullptr;
  // Each file's list name is read now, the list itself when its level is set; a file whose name
  // needs the whole read is read now.
  readListNames(world(), OBJECTIVE_LIST_ASSETS_PATH, m_lstObjectiveLists, m_lstPendingObjectiveListFiles);
  m_dictLevelObjectiveList.clear();
  m_dictLevelObjectiveList.reserve(m_lstObjectiveLists.size());
  // Built after the reading is done, since the entries point to elements of m_lstObjectiveLists.
  // These must stay in place while the lookup is used.
  for (const ObjectiveList& list : m_lstObjectiveLists) {
    auto [it, added] = m_dictLevelObjectiveList.emplace(list.m_strName, &list);
    if (!added)
      world().logError("ObjectiveManager::initialize:: objective list name '" + list.m_strName + "' of " +
                       list.m_strAssetFile + " is already used by " + it->second->m_strAssetFile +
                       "; the first one is kept");
  }
}

void ObjectiveManager::destroy() {
  // A manager that never held the instance has no subscriptions to remove.
  if (!releaseInstance(s_Instance, this)) return;
  m_Subscriptions.unsubscribeAll();
}

// ---- static operations -------------------------------------------------------

void ObjectiveManager::TriggerObjective(std::string_view a_strTriggerID) {
  EventHash& args = EventManager::GetEventHashtable();
  args.AddText(GameEventTypeConst::ID_OBJECTIVE_TRIGGER_ID, a_strTriggerID);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_LEVEL_OBJECTIVE_TRIGGERED, args);
}

void ObjectiveManager::SetObjectiveList(std::string_view a_strLevelName) {
  ObjectiveManager* manager = s_Instance.get();
  if (!manager) {
    logError("ObjectiveManager::SetObjectiveList:: no objective manager is registered");
    return;
  }
  manager->setObjectiveList(a_strLevelName);
}

// Null means either that no manager is registered or that no group is current.
ObjectiveGroupBase* ObjectiveManager::CurrentObjectiveGroup() {
  ObjectiveManager* manager = s_Instance.get();
  return manager ? manager->m_CurrentObjectiveGroup.get() : nullptr;
}

// ---- instance ------------------------------------------------------------------

void ObjectiveManager::setObjectiveList(std::string_view a_strLevelName) {
  auto it = m_dictLevelObjectiveList.find(a_strLevelName);
  if (it != m_dictLevelObjectiveList.end()) {
    // The lookup may lead to a list with only its name read; this step supplies the list with its
    // groups.
    m_CurrentObjectiveList = readObjectiveList(*it->second);
  } else {
    m_CurrentObjectiveList = nullptr;
    world().logInfo("<color=ORANGE>ObjectiveManager::SetObjectiveList:: Objective list for level type '" +
                    std::string(a_strLevelName) + "' does not exist</color>");
  }
  // The empty id releases the group of the previous level. The next group comes with the next
  // state that is entered.
  setCurrentObjectiveGroup({});
}

const ObjectiveList* ObjectiveManager::readObjectiveList(const ObjectiveList& a_List) {
  return readPendingList(world(), a_List, m_lstObjectiveLists, m_lstPendingObjectiveListFiles);
}

void ObjectiveManager::setCurrentObjectiveGroup(std::string_view a_strGroupID) {
  // An empty id, no list and an unknown id all give no record, and the current group is then
  // released.
  const ScriptableObjectiveGroup* record =
      (!a_strGroupID.empty() && m_CurrentObjectiveList) ? m_CurrentObjectiveList->find(a_strGroupID) : nullptr;
  if (!record || !m_ObjectivePoolManager) {
    makeCurrent(nullptr);
    return;
  }
  world().logInfo("<color=BLUE>ObjectiveManager::setCurrentObjectiveGroup::</color> Setting objective group with ID '" +
                  std::string(a_strGroupID) + "'");
  // The previous group goes back first, so a pool of one can build the next one.
  makeCurrent(nullptr);
  ObjectiveGroupBase* group = m_ObjectivePoolManager->getObjectiveGroupFromPool(*record);
  if (!group)
    world().logError("ObjectiveManager::setCurrentObjectiveGroup:: group '" + record->m_strID + "' of type '" +
                     record->m_strType + "' cannot be built");
  // After a failed build this passes null, so there is no current group and triggers are ignored.
  makeCurrent(group);
}

void ObjectiveManager::makeCurrent(ObjectiveGroupBase* a_Group) {
  // A group that went back to its pool some other way reads none and is not returned twice.
  ObjectiveGroupBase* previous = m_CurrentObjectiveGroup.get();
  // The handle changes before the old group is returned, so code that runs during the return no
  // longer finds that group as current.
  m_CurrentObjectiveGroup = a_Group;
  if (previous && previous != a_Group && m_ObjectivePoolManager)
    m_ObjectivePoolManager->returnObjectiveGroupToPool(previous);
}

void ObjectiveManager::manageObjectiveCompletion(const EventHash& a_Args) {
  // A copy of the handle rather than a raw pointer: it reads as null once this build of the group
  // is released, even if the same object is built again.
  const PoolHandle<ObjectiveGroupBase> group = m_CurrentObjectiveGroup;
  if (!group || group->m_lstObjectives.empty()) return;
  group->checkForObjectiveCompletion(a_Args);
  // A nested trigger may have completed, released or rebuilt the group meanwhile.
  if (!group || !(m_CurrentObjectiveGroup == group) || !group->IsComplete()) return;
  // Copied because the next line releases the group, whose own text may then be overwritten by a
  // rebuild.
  std::string groupID = group->getObjGroupID();
  // Released before the event goes out, so a handler that enters the next state can set a new
  // group and this method does not clear it afterwards.
  makeCurrent(nullptr);
  EventHash& args = EventManager::GetEventHashtable();
  // The finished group's id travels under the old-state key, in line with group ids being state
  // ids in onStateEntered.
  args.AddText(GameEventTypeConst::ID_OLD_GAME_STATE, groupID);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_OBJECTIVE_GROUP_COMPLETED, args);
}

// ---- events ----------------------------------------------------------------------

void ObjectiveManager::onLevelChanged(const EventHash& a_Args) {
  // The text is copied out of the event table, so the work below does not depend on the table
  // staying unchanged.
  setObjectiveList(std::string(a_Args.GetText(GameEventTypeConst::ID_NEW_LEVEL)));
}

void ObjectiveManager::onStateEntered(const EventHash& a_Args) {
  // A state without a group of its own still ends the previous group, because the lookup then
  // finds no record.
  setCurrentObjectiveGroup(std::string(a_Args.GetText(GameEventTypeConst::ID_NEW_GAME_STATE)));
}

// Leaving a state keeps the group current; completion, the next state entered or a level change
// releases it.
void ObjectiveManager::onStateExited(const EventHash&) {}

void ObjectiveManager::onLevelObjectiveTriggered(const EventHash& a_Args) { manageObjectiveCompletion(a_Args); }

}  // namespace ns_Brindle
