/*
 * Turns a JSON document into a checked task list and gives lookup by sequence id. Load fills the
 * record, then filters it in document order: sequences and tasks that fail a check are reported to
 * the context and not carried over, and the stored counts are rewritten to match what is left.
 * Loading does not build the id dictionary, so initialize has to run before find can return
 * anything. The dictionary holds raw pointers into the sequence vector, which ties it to that one
 * list object and to a vector that no longer grows.
 */
#include "scripting/TaskList.hpp"

#include <algorithm>
#include <map>

#include "engine/DataValue.hpp"
#include "engine/Registration.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/World.hpp"
#include "scripting/DataAssets.hpp"
#include "scripting/TaskManager.hpp"
#include "scripting/TaskPoolManager.hpp"

namespace ns_Brindle {

// m_dictSequence is left out on purpose: its pointers lead to the sequences of the other list and
// would dangle once that list is gone. find on a fresh copy returns null for every id.
TaskList::TaskList(const TaskList& other)
    : m_strName(other.m_strName),
      m_iSequenceCount(other.m_iSequenceCount),
      m_lstSequences(other.m_lstSequences),
      m_strAssetFile(other.m_strAssetFile) {}

TaskList& TaskList::operator=(const TaskList& other) {
  if (this != &other) {
    m_strName = other.m_strName;
    m_iSequenceCount = other.m_iSequenceCount;
    m_lstSequences = other.m_lstSequences;
    // The old entries pointed at sequences that the assignment above has just replaced, so they
    // must go even though nothing is rebuilt here.
    m_dictSequence.clear();
    m_strAssetFile = other.m_strAssetFile;
  }
  return *this;
}

void TaskList::initialize() {
  m_dictSequence.clear();
  // Keeps the count inside the vector whatever the field holds: a count of 5 with 3 sequences
  // gives 3, and a negative count gives 0.
  int used = std::clamp<int>(m_iSequenceCount, 0, static_cast<int>(m_lstSequences.size()));
  m_dictSequence.reserve(static_cast<std::size_t>(used));
  for (int i = 0; i < used; ++i) {
    // The address of this element goes into the dictionary. Adding to or resizing m_lstSequences
    // later can move the elements, after which initialize has to run again.
    ScriptableSequence& sequence = m_lstSequences[static_cast<std::size_t>(i)];
    sequence.initialize(m_strName);
    // Load already reported and left out duplicates; the first one stays.
    m_dictSequence.emplace(sequence.m_strSequenceID, &sequence);
  }
}

const ScriptableSequence* TaskList::find(std::string_view a_strSequenceID) const {
  // The transparent hash and comparison let the view be looked up directly, without building a
  // std::string.
  auto it = m_dictSequence.find(a_strSequenceID);
  return it == m_dictSequence.end() ? nullptr : it->second;
}

TaskList TaskList::Load(const engine::DataValue& a_Document, engine::LoadContext& a_Context) {
  TaskList list;
  list.m_strAssetFile = a_Context.file();
  // A document of the wrong shape still yields a list, with its file name set and no sequences, so
  // callers get a value in either case.
  if (!a_Document.isObject()) {
    a_Context.error("", "expected a task list object, found " + a_Document.typeName());
    return list;
  }
  engine::loadRecord(list, a_Document, a_Context, "");
  // These are the same predicates that TaskPoolManager applies before it makes a pool, so loading
  // and running judge a type name by one rule.
  DataAssets::TypeCache isTask(a_Context.world().types(), &TaskPoolManager::IsTaskType);
  DataAssets::TypeCache isSequence(a_Context.world().types(), &TaskPoolManager::IsSequenceType);
  const std::string listName = DataAssets::Quoted(list.m_strName);

  list.m_iSequenceCount = DataAssets::UsedCount(a_Document, "m_iSequenceCount", list.m_iSequenceCount,
                                                list.m_lstSequences.size(), a_Context, "", "sequences");
  // Cuts the entries past the used count, so the checks below do not report problems in sequences
  // that are switched off by the count.
  list.m_lstSequences.resize(static_cast<std::size_t>(list.m_iSequenceCount));

  std::vector<ScriptableSequence> kept;
  kept.reserve(list.m_lstSequences.size());
  for (std::size_t s = 0; s < list.m_lstSequences.size(); ++s) {
    ScriptableSequence& sequence = list.m_lstSequences[s];
    // Bad entries are dropped only from kept, never from the list being walked, so s remains the
    // position in the document and the reported path points at the right element.
    const std::string sPath = engine::jsonPathJoin("m_lstSequences", s);
    const engine::DataValue sJson = DataAssets::Element(a_Document, "m_lstSequences", s);
    const std::string seqName = "sequence " + DataAssets::Quoted(sequence.m_strSequenceID) + " of task list " + listName;

    if (!isSequence(sequence.m_strSequenceType)) {
      a_Context.error(engine::jsonPathJoin(sPath, "m_strSequenceType"),
                      "sequence type " + DataAssets::Quoted(sequence.m_strSequenceType) + " of " + seqName +
                          " names no sequence class; the sequence is left out");
      continue;
    }
    // Compares ids exactly, as the dictionary does, so "Intro" and "intro" can both stay. Only
    // kept sequences are searched: one rejected for its type does not reserve its id, and a later
    // valid sequence may still use it.
    bool duplicate = std::any_of(kept.begin(), kept.end(), [&](const ScriptableSequence& k) {
      return k.m_strSequenceID == sequence.m_strSequenceID;
    });
    if (duplicate) {
      a_Context.error(engine::jsonPathJoin(sPath, "m_strSequenceID"),
                      "duplicate sequence id " + DataAssets::Quoted(sequence.m_strSequenceID) + " in task list " + listName +
                          "; the first one is kept");
      continue;
    }

    sequence.m_iTaskCount = DataAssets::UsedCount(sJson, "m_iTaskCount", sequence.m_iTaskCount,
                                                  sequence.m_lstTasks.size(), a_Context, sPath, "tasks");
    sequence.m_lstTasks.resize(static_cast<std::size_t>(sequence.m_iTaskCount));

    std::vector<ScriptableTask> tasks;
    tasks.reserve(sequence.m_lstTasks.size());
    for (std::size_t t = 0; t < sequence.m_lstTasks.size(); ++t) {
      ScriptableTask& task = sequence.m_lstTasks[t];
      const std::string tPath = engine::jsonPathJoin(engine::jsonPathJoin(sPath, "m_lstTasks"), t);
      const engine::DataValue tJson = DataAssets::Element(sJson, "m_lstTasks", t);
      const std::string taskName = DataAssets::RecordName("task", task.m_strTaskID, t) + " of " + seqName;
      if (!isTask(task.m_strTaskType)) {
        a_Context.error(engine::jsonPathJoin(tPath, "m_strTaskType"),
                        "task type " + DataAssets::Quoted(task.m_strTaskType) + " of " + taskName +
                            " names no task class; the task is left out");
        continue;
      }
      // The attribute list is not cut to this count, unlike the sequences and tasks, so code that
      // walks it has to stop at m_iAttributeCount as the loop below does.
      task.m_iAttributeCount = DataAssets::UsedCount(tJson, "m_iAttributeCount", task.m_iAttributeCount,
                                                     task.m_lstTaskAttributes.size(), a_Context, tPath, "attributes");
      // The reported type is the pool the task goes back to: it must repeat the record's type.
      const KeyValueAttribute* reported = nullptr;
      // The first attribute with the key decides; later ones with the same key are not looked at.
      for (int a = 0; a < task.m_iAttributeCount; ++a)
        if (task.m_lstTaskAttributes[static_cast<std::size_t>(a)].m_strKey == ScriptableTask::KEY_TASK_TYPE) {
          reported = &task.m_lstTaskAttributes[static_cast<std::size_t>(a)];
          break;
        }
      // A mismatch is only reported and the task stays in the sequence. A task without the
      // attribute passes silently.
      if (reported && reported->m_strValue != task.m_strTaskType)
        a_Context.error(engine::jsonPathJoin(tPath, "m_lstTaskAttributes"),
                        "the \"TaskType\" attribute " + DataAssets::Quoted(reported->m_strValue) + " of " + taskName +
                            " differs from its type " + DataAssets::Quoted(task.m_strTaskType) + "; the task is not recycled");
      tasks.push_back(std::move(task));
    }
    sequence.m_lstTasks = std::move(tasks);
    // The count must follow the filtered list: with 4 used tasks and one left out it becomes 3.
    // Readers such as getSequenceFromPool use it as their limit.
    sequence.m_iTaskCount = static_cast<int>(sequence.m_lstTasks.size());
    kept.push_back(std::move(sequence));
  }
  list.m_lstSequences = std::move(kept);
  list.m_iSequenceCount = static_cast<int>(list.m_lstSequences.size());
  return list;
}

// Each document handed over by ForEach adds one list, including an empty one when the document is
// not an object. Names are not compared here, so two lists may share a name.
std::vector<TaskList> TaskList::LoadAll(engine::World& a_World) {
  std::vector<TaskList> lists;
  DataAssets::ForEach(a_World, TaskManager::TASK_LIST_ASSETS_PATH,
                      [&](const engine::DataValue& document, engine::LoadContext& context) {
                        lists.push_back(Load(document, context));
                      });
  return lists;
}

}  // namespace ns_Brindle
