#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "objectives/ObjectiveGroupPool.hpp"
#include "objectives/ObjectiveList.hpp"
#include "objectives/ObjectivePool.hpp"

namespace engine {
class TypeRegistry;
}

namespace ns_Brindle {

// The objective manager's pools, made on first use (groups start with 1 object, objectives with 3).
class ObjectivePoolManager {
public:
  static constexpr int GROUP_POOL_START_SIZE = 1;
  static constexpr int OBJECTIVE_POOL_START_SIZE = 3;

  ObjectivePoolManager();

  // The group of the record with its objectives, initialized; null when its type cannot be pooled.
  ObjectiveGroupBase* getObjectiveGroupFromPool(const ScriptableObjectiveGroup& a_Group);
  // Returns each objective to the pool of its reported type (only if it is that pool's class),
  // then the group.
  void returnObjectiveGroupToPool(ObjectiveGroupBase* a_Group);

  ObjectiveGroupPool* findGroupPool(std::string_view a_strGroupType) const;
  ObjectivePool* findObjectivePool(std::string_view a_strObjectiveType) const;

  static bool IsObjectiveGroupType(const engine::TypeRegistry& a_Types, std::string_view a_strGroupType);
  static bool IsObjectiveType(const engine::TypeRegistry& a_Types, std::string_view a_strObjectiveType);

  std::unordered_map<std::string, std::unique_ptr<ObjectiveGroupPool>, TextHash, std::equal_to<>> m_dictObjectivePoolGroup;
  std::unordered_map<std::string, std::unique_ptr<ObjectivePool>, TextHash, std::equal_to<>> m_dictObjectivePool;

private:
  ObjectiveGroupPool* groupPool(std::string_view a_strGroupType);
  ObjectivePool* objectivePool(std::string_view a_strObjectiveType);
};

}  // namespace ns_Brindle
