/*
 * Forwards a trigger volume's enter and exit events to one receiver, looked up again for each
 * event, so an event without a live receiver is dropped.
 */
#include "environment/ColliderTriggerEngager.hpp"

#include "environment/IColliderEventReceiver.hpp"

namespace ns_Brindle {

void ColliderTriggerEngager::setColliderReceiver(IColliderEventReceiver* a_Receiver) {
  m_IColliderEventReceiver = a_Receiver;
  // The cast gives null for a null receiver or one that is no Trackable, and colliderReceiver()
  // then returns null.
  m_ReceiverLife = dynamic_cast<engine::Trackable*>(a_Receiver);
}

IColliderEventReceiver* ColliderTriggerEngager::colliderReceiver() const noexcept {
  return m_ReceiverLife ? m_IColliderEventReceiver : nullptr;
}

void ColliderTriggerEngager::onTriggerEnter(engine::Collider& a_Other) {
  if (IColliderEventReceiver* receiver = colliderReceiver()) receiver->onTriggerEnterCallback(a_Other);
}

void ColliderTriggerEngager::onTriggerExit(engine::Collider& a_Other) {
  if (IColliderEventReceiver* receiver = colliderReceiver()) receiver->onTriggerExitCallback(a_Other);
}

}  // namespace ns_Brindle
