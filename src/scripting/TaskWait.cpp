/*
 * Adds up frame time from onExecute until the wait time is reached; outside that span onUpdate
 * does nothing.
 */
#include "scripting/TaskWait.hpp"

#include "engine/World.hpp"

namespace ns_Brindle {

void TaskWait::onInitialize() {
  m_fWaitTime = getFloat(KEY_WAIT_TIME);
  m_fTimePassed = 0;
  m_bIsWaiting = false;
}

void TaskWait::onExecute() {
  m_fTimePassed = 0;
  m_bIsWaiting = true;
}

void TaskWait::onUpdate() {
  if (!m_bIsWaiting) return;
  engine::World* world = engine::World::current();
  m_fTimePassed += world ? world->time().deltaTime() : 0.0f;
  // A wait of 0 completes at the first update after onExecute, even without a world.
  if (m_fWaitTime <= m_fTimePassed) {
    m_bIsWaiting = false;
    onComplete();
  }
}

}  // namespace ns_Brindle
