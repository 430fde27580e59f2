/*
 * Prepares the tasks of an authored sequence by giving each used one an owner text for error
 * lines.
 */
#include "scripting/ScriptableSequence.hpp"

#include <algorithm>

namespace ns_Brindle {

void ScriptableSequence::initialize(std::string_view a_strListName) {
  // With 3 tasks, a count of 5 becomes 3 and -1 becomes 0.
  int used = std::clamp<int>(m_iTaskCount, 0, static_cast<int>(m_lstTasks.size()));
  for (int i = 0; i < used; ++i) {
    ScriptableTask& task = m_lstTasks[static_cast<std::size_t>(i)];
    std::string owner = "task list '";
    owner.append(a_strListName).append("', sequence '").append(m_strSequenceID).append("', task '");
    if (task.m_strTaskID.empty())
      owner.append("#").append(std::to_string(i));
    else
      owner.append(task.m_strTaskID);
    owner.append("'");
    task.initialize(std::move(owner));
  }
}

}  // namespace ns_Brindle
