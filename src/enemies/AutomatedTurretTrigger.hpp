#pragma once
#include "engine/Object.hpp"
#include "engine/Ref.hpp"

namespace engine {
class Collider;
}

namespace ns_Brindle {

class AutomatedTurretDeactivator;

// The volume that wakes a turret when the player walks into it (once per spawn).
class AutomatedTurretTrigger : public engine::Component {
public:
  AutomatedTurretTrigger() = default;
  AutomatedTurretTrigger(const AutomatedTurretTrigger&) = default;

  // Enables the volume.
  void onActivate();
  // Disables the volume and plays its sound.
  void onDeactivate();

  void onTriggerEnter(engine::Collider& a_Other) override;

  engine::Ref<AutomatedTurretDeactivator> m_TurretDeactivator;
  engine::Ref<engine::Collider> m_colTrigger;
};

}  // namespace ns_Brindle
