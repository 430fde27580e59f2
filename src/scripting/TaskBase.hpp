#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.hpp"
#include "engine/Reflection.hpp"
#include "scripting/AttributeTable.hpp"
#include "scripting/ITask.hpp"

namespace ns_Brindle {

// What every task kind shares: the shared attribute table, the reported type and the
// completion callback. A kind reads its parameters in onInitialize and acts in onExecute.
class TaskBase : public engine::Reflected, public ITask {
public:
  ~TaskBase() override = default;

  const std::string& getTaskType() const override { return m_strTaskType; }
  // Stores the table, reads "TaskType", then onInitialize.
  void onStartInitialization(const AttributeTable& a_hashAttributes) override;
  // Stores the callback, then onExecute.
  void onStartExecution(TaskCallback a_SequenceCallbackTaskComplete) override;
  virtual void onInitialize() {}
  virtual void onExecute() {}
  // Invokes the stored callback; a second call in the same run does nothing.
  void onComplete() override;
  void onUpdate() override {}
  void onReturnedToPool() override {}
  void onRetrievedFromPool() override {}

  static constexpr std::string_view KEY_TASK_TYPE = "TaskType";

protected:
  TaskBase() = default;

  std::string_view getString(std::string_view a_strKey) const noexcept;
  int getInt(std::string_view a_strKey) const;
  float getFloat(std::string_view a_strKey) const;
  bool getBool(std::string_view a_strKey, bool a_bDefault) const;
  // `a_strReader` ("<Class>::<operation>") names the reader in the error line of a bad vector.
  engine::Vec3 getVec3(std::string_view a_strKey, engine::Vec3 a_v3Default,
                       std::string_view a_strReader = "TaskBase::getVec3") const;
  std::optional<std::vector<std::string>> getStrArr(std::string_view a_strKey, char a_chSeparator) const;
  template <engine::NamedEnum E>
  std::optional<E> getEnum(std::string_view a_strKey) const {
    return m_hashAttributes ? m_hashAttributes->getEnum<E>(a_strKey) : std::nullopt;
  }
  // "<Class>::<operation>:: <owner>: <problem>" as an error line.
  void reportDataError(std::string_view a_strWhere, std::string_view a_strProblem) const;
  // The authored record's name ("task list '...', sequence '...', task '...'").
  std::string_view owner() const noexcept;

  TaskCallback m_SequenceCallbackTaskComplete;
  const AttributeTable* m_hashAttributes = nullptr;
  std::string m_strTaskType;
};

}  // namespace ns_Brindle
