/*
 * Describes the scripting classes to the engine's type registry under text names, so that they can
 * be found at run time by name instead of by C++ type. Three records expose their data fields, the
 * sequence and task kinds are tied to their base classes, and TaskManager exposes its start and
 * stop operations as static methods. Sequence pools depend on these names, since they create their
 * objects from "ns_Brindle." followed by the sequence type.
 */
#include "scripting/ScriptingTypes.hpp"

#include "core/AbsComponentHandler.hpp"
#include "engine/Registration.hpp"
#include "scripting/ScriptableSequence.hpp"
#include "scripting/ScriptableTask.hpp"
#include "scripting/SequenceBase.hpp"
#include "scripting/SimpleSequence.hpp"
#include "scripting/TaskAnimation.hpp"
#include "scripting/TaskAudio.hpp"
#include "scripting/TaskEnvironmentInteraction.hpp"
#include "scripting/TaskBase.hpp"
#include "scripting/TaskEnemy.hpp"
#include "scripting/TaskFunctionCall.hpp"
#include "scripting/TaskGameObject.hpp"
#include "scripting/TaskItem.hpp"
#include "scripting/TaskList.hpp"
#include "scripting/TaskManager.hpp"
#include "scripting/TaskPlayer.hpp"
#include "scripting/TaskSetTransform.hpp"
#include "scripting/TaskTriggerObjective.hpp"
#include "scripting/TaskUserInterface.hpp"
#include "scripting/TaskWait.hpp"
#include "scripting/TaskWeapon.hpp"

namespace ns_Brindle {

// A new sequence kind needs an entry here before a pool can create it by name. The text must match
// the class name letter for letter, because the compiler does not compare the two. For
// TaskManager, the unary plus turns each captureless lambda into a plain function pointer, and the
// lambdas fix the argument type as std::string.
void registerScriptingTypes(engine::TypeRegistry& registry) {
  using engine::registerRecord;
  using engine::registerType;

  // Each field pairs a text name with a pointer to member. Renaming a member breaks the build at
  // the pointer but not at the text, so both have to be changed together.
  registerRecord<ScriptableTask>(registry, "ns_Brindle.ScriptableTask")
      .field("m_strTaskID", &ScriptableTask::m_strTaskID)
      .field("m_strTaskType", &ScriptableTask::m_strTaskType)
      .field("m_iAttributeCount", &ScriptableTask::m_iAttributeCount)
      .field("m_lstTaskAttributes", &ScriptableTask::m_lstTaskAttributes);
  // The count is a field of its own beside the list; nothing at this point keeps the two equal.
  registerRecord<ScriptableSequence>(registry, "ns_Brindle.ScriptableSequence")
      .field("m_strSequenceType", &ScriptableSequence::m_strSequenceType)
      .field("m_strSequenceID", &ScriptableSequence::m_strSequenceID)
      .field("m_iTaskCount", &ScriptableSequence::m_iTaskCount)
      .field("m_lstTasks", &ScriptableSequence::m_lstTasks);
  registerRecord<TaskList>(registry, "ns_Brindle.TaskList")
      .field("m_strName", &TaskList::m_strName)
      .field("m_iSequenceCount", &TaskList::m_iSequenceCount)
      .field("m_lstSequences", &TaskList::m_lstSequences);

  // The constructor of SequenceBase is protected, so objects are made only from classes derived
  // from it.
  registerType<SequenceBase>(registry, "ns_Brindle.SequenceBase");
  registerType<SimpleSequence>(registry, "ns_Brindle.SimpleSequence").base<SequenceBase>();

  // Entered ahead of the kinds that name it in base<TaskBase>().
  registerType<TaskBase>(registry, "ns_Brindle.TaskBase");
  registerType<TaskWait>(registry, "ns_Brindle.TaskWait").base<TaskBase>();
  registerType<TaskGameObject>(registry, "ns_Brindle.TaskGameObject").base<TaskBase>();
  registerType<TaskSetTransform>(registry, "ns_Brindle.TaskSetTransform").base<TaskBase>();
  registerType<TaskAnimation>(registry, "ns_Brindle.TaskAnimation").base<TaskBase>();
  registerType<TaskFunctionCall>(registry, "ns_Brindle.TaskFunctionCall").base<TaskBase>();
  registerType<TaskAudio>(registry, "ns_Brindle.TaskAudio").base<TaskBase>();
  registerType<TaskUserInterface>(registry, "ns_Brindle.TaskUserInterface").base<TaskBase>();
  registerType<TaskTriggerObjective>(registry, "ns_Brindle.TaskTriggerObjective").base<TaskBase>();
  registerType<TaskPlayer>(registry, "ns_Brindle.TaskPlayer").base<TaskBase>();
  registerType<TaskWeapon>(registry, "ns_Brindle.TaskWeapon").base<TaskBase>();
  registerType<TaskItem>(registry, "ns_Brindle.TaskItem").base<TaskBase>();
  registerType<TaskEnvironmentInteraction>(registry, "ns_Brindle.TaskEnvironmentInteraction").base<TaskBase>();
  registerType<TaskEnemy>(registry, "ns_Brindle.TaskEnemy").base<TaskBase>();

  // Level scripts and bound callbacks reach the static operations with text arguments.
  registerType<TaskManager>(registry, "ns_Brindle.TaskManager")
      .base<AbsComponentHandler>()
      .staticMethod("ExecuteSequence", +[](std::string a_strSequenceID) { TaskManager::ExecuteSequence(a_strSequenceID); })
      .staticMethod("StopSequence", +[](std::string a_strSequenceID) { TaskManager::StopSequence(a_strSequenceID); })
      .staticMethod("StopAll", +[] { TaskManager::StopAll(); });
}

}  // namespace ns_Brindle
