#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/IReusable.hpp"
#include "core/PoolHandle.hpp"
#include "engine/Reflection.hpp"
#include "objectives/IObjectiveGroup.hpp"
#include "objectives/ObjectiveBase.hpp"

namespace ns_Brindle {

class EventHash;

// The objectives of one sub-level, pooled: code that called into an objective tells through an
// ObjectiveGroupWatch whether its group was released (and maybe rebuilt) meanwhile.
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

  std::string m_strID;
  std::string m_strObjGroupType;
  bool m_bIsComplete = false;
  std::vector<ObjectiveBase*> m_lstObjectives;
  int m_iTotalObjectiveCount = 0;
};

// Taken before calling into an objective: `holds` is false once that build of the group went
// back to its pool (and maybe was rebuilt) or, when it was the current group, stopped being it.
class ObjectiveGroupWatch {
public:
  explicit ObjectiveGroupWatch(ObjectiveGroupBase& a_Group);
  bool holds() const;

private:
  PoolHandle<ObjectiveGroupBase> m_Group;
  bool m_bWasCurrent;
};

}  // namespace ns_Brindle
