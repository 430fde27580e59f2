#pragma once

namespace engine {
class Collider;
}

namespace ns_Brindle {

// Takes the trigger-volume events that a ColliderTriggerEngager relays.
class IColliderEventReceiver {
public:
  virtual ~IColliderEventReceiver() = default;
  virtual void onTriggerEnterCallback(engine::Collider& a_Collider) = 0;
  virtual void onTriggerExitCallback(engine::Collider& a_Collider) = 0;
};

}  // namespace ns_Brindle
