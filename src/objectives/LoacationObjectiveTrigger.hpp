#pragma once
#include <string>

#include "engine/Object.hpp"

namespace ns_Brindle {

// On a trigger volume: every time the player's body enters, sends its objective trigger id.
class LoacationObjectiveTrigger : public engine::Component {
public:
  void onTriggerEnter(engine::Collider& a_Other) override;

  std::string m_strObjectiveTriggerID;
};

}  // namespace ns_Brindle
