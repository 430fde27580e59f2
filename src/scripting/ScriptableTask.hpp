#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/KeyValueAttribute.hpp"
#include "scripting/AttributeTable.hpp"

namespace ns_Brindle {

// One authored task of a sequence.
struct ScriptableTask {
  static constexpr std::string_view KEY_TASK_TYPE = "TaskType";
  static constexpr std::string_view KEY_TASK_ID = "ID";

  std::string m_strTaskID;
  std::string m_strTaskType;
  int m_iAttributeCount = 0;
  std::vector<KeyValueAttribute> m_lstTaskAttributes;
  // Not authored: built by initialize from the first m_iAttributeCount attributes.
  AttributeTable m_hashAttributes;

  // `a_strOwner` names the task in error lines.
  void initialize(std::string a_strOwner);
};

}  // namespace ns_Brindle
