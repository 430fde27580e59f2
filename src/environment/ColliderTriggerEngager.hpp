#pragma once
#include "engine/Object.hpp"

namespace ns_Brindle {

class IColliderEventReceiver;

// Sits on a trigger volume and relays its enter and exit events to a receiver set in code
// (the receiver lives elsewhere on the enemy or device that owns the volume).
class ColliderTriggerEngager : public engine::Component {
public:
  ColliderTriggerEngager() = default;
  // The receiver is set in code by the owner of each copy; a clone starts without one.
  ColliderTriggerEngager(const ColliderTriggerEngager& a_Other) : engine::Component(a_Other) {}

  // The receiver must be a component (so a destroyed one is never called); null clears it.
  void setColliderReceiver(IColliderEventReceiver* a_Receiver);
  IColliderEventReceiver* colliderReceiver() const noexcept;

  void onTriggerEnter(engine::Collider& a_Other) override;
  void onTriggerExit(engine::Collider& a_Other) override;

private:
  IColliderEventReceiver* m_IColliderEventReceiver = nullptr;
  engine::Ref<engine::Trackable> m_ReceiverLife;
};

}  // namespace ns_Brindle
