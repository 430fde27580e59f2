/*
 * Declares a reusable objective that is set up from an attribute table, can be completed and
 * reports whether it is complete.
 */
#pragma once
#include <string>

#include "core/IReusable.hpp"

namespace ns_Brindle {

struct AttributeTable;

class IObjective : public IReusable {
public:
  ~IObjective() override = default;
  virtual void onInitialize(const AttributeTable& a_hashAttributes) = 0;
  virtual const std::string& getObjectiveType() const = 0;
  virtual void onComplete() = 0;
  virtual bool isComplete() const = 0;
};

}  // namespace ns_Brindle
