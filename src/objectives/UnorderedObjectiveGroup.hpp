#pragma once
#include "objectives/ObjectiveGroupBase.hpp"

namespace ns_Brindle {

// Every incomplete objective sees every trigger; one trigger can complete several.
class UnorderedObjectiveGroup : public ObjectiveGroupBase {
public:
  void checkForObjectiveCompletion(const EventHash& a_Args) override;
};

}  // namespace ns_Brindle
