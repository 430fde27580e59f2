#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "objectives/ScriptableObjective.hpp"

namespace ns_Brindle {

// One authored objective group: the objectives of the sub-level (game state) named m_strID.
struct ScriptableObjectiveGroup {
  static constexpr std::string_view KEY_OBJECTIVE_GROUP_TYPE = "Type";
  static constexpr std::string_view KEY_GROUP_ID = "ID";
  static constexpr std::string_view KEY_START_STATE_ON_COMPLETE = "StartStateOnComplete";

  std::string m_strID;
  std::string m_strType;
  int m_iObjectiveCount = 0;
  std::vector<ScriptableObjective> m_lstScriptibeObjective;

  void initialize(std::string_view a_strListName);
};

}  // namespace ns_Brindle
