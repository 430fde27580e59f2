/*
 * Builds objective groups from authored records and takes them apart again, drawing groups and
 * objectives from pools keyed by type name. Building may create a missing pool, but only for a
 * type the registry can create. Returning only looks pools up, so it makes none, and an object
 * whose pool is not found is left out of the pools.
 */
#include "objectives/ObjectivePoolManager.hpp"

#include <algorithm>
#include <string>

#include "core/TypeNames.hpp"
#include "engine/Reflection.hpp"

namespace ns_Brindle {

ObjectivePoolManager::ObjectivePoolManager() {
  m_dictObjectivePoolGroup.reserve(5);
  m_dictObjectivePool.reserve(5);
}

bool ObjectivePoolManager::IsObjectiveGroupType(const engine::TypeRegistry& a_Types, std::string_view a_strGroupType) {
  return IsCreatableAs<ObjectiveGroupBase>(a_Types, a_strGroupType);
}

bool ObjectivePoolManager::IsObjectiveType(const engine::TypeRegistry& a_Types, std::string_view a_strObjectiveType) {
  return IsCreatableAs<ObjectiveBase>(a_Types, a_strObjectiveType);
}

ObjectiveGroupPool* ObjectivePoolManager::findGroupPool(std::string_view a_strGroupType) const {
  auto it = m_dictObjectivePoolGroup.find(a_strGroupType);
  return it == m_dictObjectivePoolGroup.end() ? nullptr : it->second.get();
}

ObjectivePool* ObjectivePoolManager::findObjectivePool(std::string_view a_strObjectiveType) const {
  auto it = m_dictObjectivePool.find(a_strObjectiveType);
  return it == m_dictObjectivePool.end() ? nullptr : it->second.get();
}

ObjectiveGroupPool* ObjectivePoolManager::groupPool(std::string_view a_strGroupType) {
  if (ObjectiveGroupPool* pool = findGroupPool(a_strGroupType)) return pool;
  // A pool that cannot create its type is never registered.
  if (!IsObjectiveGroupType(pool_detail::types(), a_strGroupType)) return nullptr;
  auto made = std::make_unique<ObjectiveGroupPool>(FullTypeName(a_strGroupType), GROUP_POOL_START_SIZE);
  // Taken before the move empties made; the address stays valid when the map rehashes, because the
  // map holds only the owning pointer.
  ObjectiveGroupPool* pool = made.get();
  // The key is the name as the record gives it, while the pool itself was given the full type
  // name; later lookups must use the record's form.
  m_dictObjectivePoolGroup.emplace(std::string(a_strGroupType), std::move(made));
  return pool;
}

ObjectivePool* ObjectivePoolManager::objectivePool(std::string_view a_strObjectiveType) {
  if (ObjectivePool* pool = findObjectivePool(a_strObjectiveType)) return pool;
  if (!IsObjectiveType(pool_detail::types(), a_strObjectiveType)) return nullptr;
  auto made = std::make_unique<ObjectivePool>(FullTypeName(a_strObjectiveType), OBJECTIVE_POOL_START_SIZE);
  ObjectivePool* pool = made.get();
  m_dictObjectivePool.emplace(std::string(a_strObjectiveType), std::move(made));
  return pool;
}

ObjectiveGroupBase* ObjectivePoolManager::getObjectiveGroupFromPool(const ScriptableObjectiveGroup& a_Group) {
  ObjectiveGroupPool* pool = groupPool(a_Group.m_strType);
  ObjectiveGroupBase* group = pool ? pool->getObjectiveGroup() : nullptr;
  if (!group) return nullptr;
  // A negative count must become 0 before the cast, or it would turn into a huge unsigned number.
  // The loop also stops at the list's end: a count of 5 with 3 records uses 3.
  const std::size_t used = static_cast<std::size_t>(std::max(0, a_Group.m_iObjectiveCount));
  for (std::size_t i = 0; i < used && i < a_Group.m_lstScriptibeObjective.size(); ++i) {
    const ScriptableObjective& record = a_Group.m_lstScriptibeObjective[i];
    ObjectivePool* objectivePool = this->objectivePool(record.m_strType);
    ObjectiveBase* objective = objectivePool ? objectivePool->getObjective() : nullptr;
    // A record whose type cannot be pooled is skipped, so the group can hold fewer objectives than
    // its record counts.
    if (!objective) continue;
    objective->onInitialize(record.m_hashAttributes);
    group->addObjective(objective);
  }
  // Comes after the loop so that the group's own initialization finds its objectives already
  // added.
  group->onInitialize(a_Group.m_strID, a_Group.m_strType);
  return group;
}

void ObjectivePoolManager::returnObjectiveGroupToPool(ObjectiveGroupBase* a_Group) {
  if (!a_Group) return;
  ObjectiveGroupPool* pool = findGroupPool(a_Group->getObjGroupType());
  // Only the pool of the object's own class takes it back; otherwise it stays out of use.
  if (!pool || !pool->isOfPoolType(*a_Group)) return;
  for (ObjectiveBase* objective : a_Group->m_lstObjectives) {
    ObjectivePool* objectivePool = findObjectivePool(objective->getObjectiveType());
    if (objectivePool && objectivePool->isOfPoolType(*objective)) objectivePool->returnToPool(objective);
  }
  // The loop above reads the group's list, so the group is told of its return only afterwards, and
  // before the pool can hand it out again.
  a_Group->onReturnedToPool();
  pool->returnToPool(a_Group);
}

}  // namespace ns_Brindle
