#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/IReusable.hpp"
#include "engine/Reflection.hpp"
#include "objectives/IObjectiveGroup.hpp"
#include "objectives/ObjectiveBase.hpp"

namespace ns_Brindle {

class EventHash;

// The objectives of one sub-level. Each build gets a new serial number, so code that called
// into an objective can tell whether its group was released (and maybe rebuilt) meanwhile.
class ObjectiveGroupBase : public engine::Reflected, public IObjectiveGroup, public IReusable {
public:
  ObjectiveGroupBase();
  ~ObjectiveGroupBase() override = default;

  void addObjective(ObjectiveBase* a_Objective) override;
  const std::string& getObjGroupType() const override { return m_strObjGroupType; }
  const std::string& getObjGroupID() const override { return m_strID; }
  // Clears the objective list.
  void onReturnedToPool() override;
  void onRetrievedFromPool() override {}
  void onInitialize(std::string_view a_strGroupID, std::string_view a_strGroupType) override;
  void onComplete() override;
  virtual void checkForObjectiveCompletion(const EventHash&) {}

  bool IsComplete() const noexcept { return m_bIsComplete; }
  // Every objective complete or optional (an empty list counts as complete).
  bool isObjectiveGroupComplete() const;
  std::uint64_t buildSerial() const noexcept { return m_uBuildSerial; }

  std::string m_strID;
  std::string m_strObjGroupType;
  bool m_bIsComplete = false;
  std::vector<ObjectiveBase*> m_lstObjectives;
  int m_iTotalObjectiveCount = 0;

protected:
  // Taken before calling into an objective; `isStillValid` is false once this build has been
  // released (or released and rebuilt) by a nested trigger.
  struct BuildMark {
    std::uint64_t serial;
    bool wasCurrent;
  };
  BuildMark mark() const;
  bool isStillValid(const BuildMark& a_Mark) const;

private:
  std::uint64_t m_uBuildSerial = 0;
};

}  // namespace ns_Brindle
