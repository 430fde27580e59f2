#pragma once
#include <string_view>

#include "objectives/ObjectiveBase.hpp"

namespace ns_Brindle {

// Completes after "SubObjectiveCount" enemy kills (the trigger sent for every kill).
class ObjectiveKillEnemy : public ObjectiveBase {
public:
  // The trigger id every enemy kill sends.
  static constexpr std::string_view ENEMY_OBJECTIVE_ID = "ENEMY_OBJECTIVE_ID";

  void onInitialize(const AttributeTable& a_hashAttributes) override;
  void checkObjectiveCompletion(const EventHash& a_Args) override;

  int m_iSubObjectiveCount = 1;
  int m_iCurrentSubObjectiveCompleted = 0;
};

}  // namespace ns_Brindle
