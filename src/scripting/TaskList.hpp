#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Reflection.hpp"
#include "engine/Text.hpp"
#include "scripting/ScriptableSequence.hpp"

namespace engine {
class World;
class LoadContext;
}

namespace ns_Brindle {

using engine::TextHash;  // exact text keys with lookup by string_view

// A level script: named sequences of tasks (a data asset of "TaskListAssets").
struct TaskList {
  std::string m_strName;
  int m_iSequenceCount = 0;
  std::vector<ScriptableSequence> m_lstSequences;
  // Not authored: sequence id -> sequence (exact keys), built by initialize.
  std::unordered_map<std::string, const ScriptableSequence*, TextHash, std::equal_to<>> m_dictSequence;
  // Not authored: the file the list was read from (for error lines).
  std::string m_strAssetFile;

  TaskList() = default;
  // The dictionary points into the list, so copies rebuild nothing: initialize the copy.
  TaskList(const TaskList& other);
  TaskList& operator=(const TaskList& other);
  TaskList(TaskList&&) noexcept = default;
  TaskList& operator=(TaskList&&) noexcept = default;

  void initialize();
  // Null when the id is not in the list.
  const ScriptableSequence* find(std::string_view a_strSequenceID) const;

  // Reads every "<dataRoot>/Resources/TaskListAssets/*.json" in file-name order. Counts that are
  // absent take their list's length; counts beyond their list, unknown sequence and task types
  // and duplicate ids are reported with file and path, and the bad entries are left out.
  static std::vector<TaskList> LoadAll(engine::World& a_World);
  // One list from a JSON document (tests and tools); problems go to the context.
  static TaskList Load(const engine::DataValue& a_Document, engine::LoadContext& a_Context);
};

}  // namespace ns_Brindle
