#pragma once
#include <string>

#include "core/IReusable.hpp"

namespace ns_Brindle {

struct AttributeTable;

// The completion a sequence hands to its running task: a (receiver, method) pair, no allocation.
class TaskCallback {
public:
  TaskCallback() = default;
  template <auto Method, class C>
  static TaskCallback Make(C* a_Receiver) {
    TaskCallback cb;
    cb.m_pReceiver = a_Receiver;
    cb.m_pThunk = [](void* r) { (static_cast<C*>(r)->*Method)(); };
    return cb;
  }
  void operator()() const {
    if (m_pThunk) m_pThunk(m_pReceiver);
  }
  explicit operator bool() const noexcept { return m_pThunk != nullptr; }

private:
  void* m_pReceiver = nullptr;
  void (*m_pThunk)(void*) = nullptr;
};

// One step of a sequence.
class ITask : public IReusable {
public:
  ~ITask() override = default;
  virtual void onStartInitialization(const AttributeTable& a_hashAttributes) = 0;
  virtual void onStartExecution(TaskCallback a_SequenceCallbackTaskComplete) = 0;
  virtual void onComplete() = 0;
  virtual void onUpdate() = 0;
  virtual const std::string& getTaskType() const = 0;
};

}  // namespace ns_Brindle
