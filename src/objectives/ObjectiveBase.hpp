#pragma once
#include <string>
#include <string_view>

#include "engine/Reflection.hpp"
#include "objectives/IObjective.hpp"
#include "scripting/AttributeTable.hpp"

namespace ns_Brindle {

class EventHash;

// One condition of an objective group. Built incomplete; completing runs its sequence.
class ObjectiveBase : public engine::Reflected, public IObjective {
public:
  // The common keys are the authored record's (ScriptableObjective::KEY_...).
  static constexpr std::string_view ATTRIBUTE_SUB_OBJECTIVE_COUNT = "SubObjectiveCount";

  ObjectiveBase() = default;
  ~ObjectiveBase() override = default;

  const std::string& getObjectiveType() const override { return m_strType; }
  bool isComplete() const override { return m_bIsComplete; }
  // Stores the table, clears completion, reads the common keys.
  void onInitialize(const AttributeTable& a_hashAttributes) override;
  // Marks complete, then runs "SequenceOnComplete".
  void onComplete() override;
  // The trigger event's arguments; the base counts nothing.
  virtual void checkObjectiveCompletion(const EventHash& a_Args);
  void onReturnedToPool() override {}
  void onRetrievedFromPool() override {}

  bool isIncludedInListing() const noexcept { return m_bIsIncludedInListing; }
  bool isCompulsory() const noexcept { return m_bIsCompulsory; }
  const std::string& ID() const noexcept { return m_strID; }
  const std::string& ObjDescription() const noexcept { return m_strObjDescription; }

  std::string_view getString(std::string_view a_strKey) const noexcept;
  int getInt(std::string_view a_strKey) const;
  float getFloat(std::string_view a_strKey) const;
  bool getBool(std::string_view a_strKey, bool a_bDefault) const;

  std::string m_strID;
  std::string m_strType;
  std::string m_strSequenceOnComplete;
  std::string m_strObjDescription;
  bool m_bIsComplete = false;
  bool m_bIsCompulsory = true;
  bool m_bIsIncludedInListing = true;
  const AttributeTable* m_hashAttributes = nullptr;

protected:
  // For objectives met after a number of triggers of one id: "SubObjectiveCount" (0 or absent
  // counts as 1), and counting a trigger whose "ID_OBJECTIVE_TRIGGER_ID" equals `a_strTriggerID`
  // (ignoring case) until `a_iNeeded` completes the objective. A met objective counts no more.
  int subObjectiveCount() const;
  void countMatchingTrigger(const EventHash& a_Args, std::string_view a_strTriggerID, int& a_iCompleted,
                            int a_iNeeded);
};

}  // namespace ns_Brindle
