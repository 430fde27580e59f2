/*
 * Turns a task's authored attributes into its lookup table.
 */
#include "scripting/ScriptableTask.hpp"

#include <algorithm>
#include <span>

namespace ns_Brindle {

void ScriptableTask::initialize(std::string a_strOwner) {
  // Limits the span below to existing attributes: a count of 4 with 2 attributes uses 2.
  std::size_t used = static_cast<std::size_t>(std::clamp<int>(m_iAttributeCount, 0, static_cast<int>(m_lstTaskAttributes.size())));
  m_hashAttributes.m_strOwner = std::move(a_strOwner);
  m_hashAttributes.m_Values =
      GeneralUtils::BuildTable(std::span<const KeyValueAttribute>(m_lstTaskAttributes.data(), used), m_hashAttributes.m_strOwner);
}

}  // namespace ns_Brindle
