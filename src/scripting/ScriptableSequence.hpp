#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "scripting/ScriptableTask.hpp"

namespace ns_Brindle {

// One authored sequence of a task list.
struct ScriptableSequence {
  static constexpr std::string_view KEY_SEQUENCE_TYPE = "SequenceType";
  static constexpr std::string_view KEY_SEQUENCE_ID = "ID";
  static constexpr std::string_view VALUE_SIMPLE_SEQUENCE = "SimpleSequence";

  std::string m_strSequenceType;
  std::string m_strSequenceID;
  int m_iTaskCount = 0;
  std::vector<ScriptableTask> m_lstTasks;

  // Initializes the first m_iTaskCount tasks; `a_strListName` names them in error lines.
  void initialize(std::string_view a_strListName);
};

}  // namespace ns_Brindle
