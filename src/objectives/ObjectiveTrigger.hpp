#pragma once
#include <string>
#include <string_view>

#include "objectives/ObjectiveBase.hpp"

namespace ns_Brindle {

// Completes after "SubObjectiveCount" triggers whose id equals "TriggerID" (ignoring case).
class ObjectiveTrigger : public ObjectiveBase {
public:
  static constexpr std::string_view ATTRIBUTE_TRIGGER_ID = "TriggerID";

  void onInitialize(const AttributeTable& a_hashAttributes) override;
  void checkObjectiveCompletion(const EventHash& a_Args) override;

  std::string m_strTriggerID;
  int m_iSubObjectiveCount = 1;
  int m_iCurrentSubObjectiveCompleted = 0;
};

}  // namespace ns_Brindle
