/*
 * Turns the entry of a collider on the player layer into an objective trigger event; colliders on
 * other layers are ignored.
 */
#include "objectives/LoacationObjectiveTrigger.hpp"

#include "core/GameConsts.hpp"
#include "engine/Physics.hpp"
#include "engine/World.hpp"
#include "objectives/ObjectiveManager.hpp"

namespace ns_Brindle {

void LoacationObjectiveTrigger::onTriggerEnter(engine::Collider& a_Other) {
  if (a_Other.object().layer() != world().nameToLayer(GameConsts::LAYER_PLAYER)) return;
  ObjectiveManager::TriggerObjective(m_strObjectiveTriggerID);
}

}  // namespace ns_Brindle
