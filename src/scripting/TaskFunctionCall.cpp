/*
 * Turns authored text into a method call through the engine's reflection. onInitialize resolves
 * the class, the argument list and the target object; call then finds the method, checks the
 * argument count, picks the instance and invokes. A check that fails ends the call but not the
 * sequence, because onExecute completes afterwards.
 */
#include "scripting/TaskFunctionCall.hpp"

#include <span>

#include "core/GameLog.hpp"
#include "core/GameObjectManager.hpp"
#include "core/ObjectPool.hpp"
#include "core/SystemConsts.hpp"
#include "core/TypeNames.hpp"
#include "engine/Reflection.hpp"

namespace ns_Brindle {

namespace {
constexpr std::string_view kWhere = "TaskFunctionCall::onExecute";
}

void TaskFunctionCall::onInitialize() {
  m_strClassName = getString(KEY_CLASS_NAME);
  m_Type = m_strClassName.empty() ? nullptr : pool_detail::types().find(FullTypeName(m_strClassName));
  m_strFunctionName = getString(KEY_FUNCTION_NAME);
  // Emptied first so that a reused task does not keep old arguments. Without "Parameters" the list
  // stays empty, which fits only a method that takes none.
  m_lstParameters.clear();
  if (auto parts = getStrArr(KEY_PARAMETERS, ',')) m_lstParameters = std::move(*parts);
  std::string_view objectID = getString(KEY_GAME_OBJECT_ID);
  // Kept apart from the target so that call can tell an absent id, meaning a static call, from an
  // id that found no object.
  m_bHasObjectID = !objectID.empty();
  m_goTarget = m_bHasObjectID ? GameObjectManager::GetGameObjectById(objectID) : nullptr;
}

void TaskFunctionCall::onExecute() {
  call();
  onComplete();
}

void TaskFunctionCall::call() {
  if (!m_Type) {
    reportDataError(kWhere, "class '" + std::string(m_strClassName) + "' does not exist");
    return;
  }
  const engine::MethodInfo* method = m_Type->findMethod(m_strFunctionName);
  if (!method) {
    // No method is returned for an overloaded name either, so the message is chosen to tell that
    // case from a name that does not exist.
    reportDataError(kWhere, std::string(m_Type->isOverloaded(m_strFunctionName) ? "method '" : "no public method '") +
                                std::string(m_strFunctionName) + "' " +
                                (m_Type->isOverloaded(m_strFunctionName) ? "is overloaded in class '" : "in class '") +
                                std::string(m_strClassName) + "'");
    return;
  }
  // Two pieces given to a method with an arity of 1 are reported here and the method is not
  // invoked.
  if (method->arity != m_lstParameters.size()) {
    reportDataError(kWhere, "method '" + std::string(m_strClassName) + "." + method->name + "' takes " +
                                std::to_string(method->arity) + " argument(s), " +
                                std::to_string(m_lstParameters.size()) + " given");
    return;
  }
  engine::Reflected* instance = nullptr;
  // Once an id is given, the object must carry a component of the class, even if the method is
  // static.
  if (m_bHasObjectID) {
    engine::SceneObject* object = m_goTarget.get();
    if (!object) return;  // no target: nothing to do
    engine::Component* component = object->getComponent(*m_Type);
    if (!component) {
      logError("TaskFunctionCall::onExecute:: Component of type '" + std::string(m_strClassName) +
               "' is not attached to the gameobject.");
      return;
    }
    instance = component;
  } else if (!method->isStatic) {
    reportDataError(kWhere, "method '" + std::string(m_strClassName) + "." + method->name +
                                "' needs an instance, and no \"GameObject_ID\" is given");
    return;
  }
  // Filled by invoke when it fails, and added to the report. For a static call without an id,
  // instance is still null here.
  std::string error;
  if (!method->invoke(instance, std::span<const std::string>(m_lstParameters), error))
    reportDataError(kWhere, "calling '" + std::string(m_strClassName) + "." + method->name + "' failed: " + error);
}

}  // namespace ns_Brindle
