/*
 * Interface of a sequence: it is given an id and type, receives tasks as ITask pointers, and is
 * then executed, updated and completed, on top of what IReusable demands.
 */
#pragma once
#include <string>
#include <string_view>

#include "core/IReusable.hpp"

namespace ns_Brindle {

class ITask;

// A run of tasks started by id.
class ISequence : public IReusable {
public:
  ~ISequence() override = default;
  virtual void onInitialize(std::string_view a_strSequenceID, std::string_view a_strSequenceType) = 0;
  virtual void onExecute() = 0;
  virtual void onComplete() = 0;
  virtual void addTask(ITask* a_Task) = 0;
  virtual void onUpdate() = 0;
  virtual const std::string& getSequenceID() const = 0;
  virtual const std::string& getSequenceType() const = 0;
};

}  // namespace ns_Brindle
