/*
 * Declares a group that takes objectives by pointer, gets its id and type as text at
 * initialization, and can be marked complete.
 */
#pragma once
#include <string>
#include <string_view>

namespace ns_Brindle {

class ObjectiveBase;

class IObjectiveGroup {
public:
  virtual ~IObjectiveGroup() = default;
  virtual void onInitialize(std::string_view a_strGroupID, std::string_view a_strGroupType) = 0;
  virtual void addObjective(ObjectiveBase* a_Objective) = 0;
  virtual const std::string& getObjGroupType() const = 0;
  virtual void onComplete() = 0;
  virtual const std::string& getObjGroupID() const = 0;
};

}  // namespace ns_Brindle
