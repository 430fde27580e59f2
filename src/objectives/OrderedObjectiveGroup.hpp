#pragma once
#include "objectives/ObjectiveGroupBase.hpp"

namespace ns_Brindle {

// Objectives are met one after another; an optional objective sees exactly one trigger.
class OrderedObjectiveGroup : public ObjectiveGroupBase {
public:
  void onInitialize(std::string_view a_strGroupID, std::string_view a_strGroupType) override;
  void checkForObjectiveCompletion(const EventHash& a_Args) override;

  int m_iCurrentObjectiveIndex = 0;
};

}  // namespace ns_Brindle
