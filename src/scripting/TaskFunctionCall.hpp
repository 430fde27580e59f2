#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.hpp"
#include "engine/Ref.hpp"
#include "scripting/TaskBase.hpp"

namespace engine {
class TypeInfo;
}

namespace ns_Brindle {

// Calls a public method, by class and method name, with text arguments: on the class's
// component of a registered object, or as a static method when no object id is given.
class TaskFunctionCall : public TaskBase {
public:
  void onInitialize() override;
  void onExecute() override;

  static constexpr std::string_view KEY_CLASS_NAME = "ClassName";
  static constexpr std::string_view KEY_FUNCTION_NAME = "FunctionName";
  static constexpr std::string_view KEY_PARAMETERS = "Parameters";
  static constexpr std::string_view KEY_GAME_OBJECT_ID = "GameObject_ID";

  const engine::TypeInfo* m_Type = nullptr;
  std::string_view m_strClassName;
  std::string_view m_strFunctionName;
  std::vector<std::string> m_lstParameters;
  bool m_bHasObjectID = false;
  engine::Ref<engine::SceneObject> m_goTarget;

private:
  void call();
};

}  // namespace ns_Brindle
