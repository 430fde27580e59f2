/*
 * Turns two weapon events into objective triggers: subscribed from creation until destruction, the
 * handlers read the event arguments and pass one of the component's authored trigger strings to
 * ObjectiveManager.
 */
#include "levels/LevelController_Training.hpp"

#include "core/EventHash.hpp"
#include "core/GameEventTypeConst.hpp"
#include "objectives/ObjectiveManager.hpp"
#include "weapons/WeaponManager.hpp"

namespace ns_Brindle {

void LevelController_Training::onCreated() {
  m_Subscriptions.subscribe<&LevelController_Training::onWeaponReloaded>(GAME_EVENT_TYPE::ON_WEAPON_RELOADED, this);
  m_Subscriptions.subscribe<&LevelController_Training::onWeaponChanged>(
      GAME_EVENT_TYPE::ON_CURRENT_WEAPON_OR_CATEGORY_CHANGED, this);
}

void LevelController_Training::onDestroyed() { m_Subscriptions.unsubscribeAll(); }

void LevelController_Training::onWeaponReloaded(const EventHash& a_Args) {
  const std::optional<WEAPON_TYPE> weapon = a_Args.GetEnum<WEAPON_TYPE>(GameEventTypeConst::ID_WEAPON_TYPE);
  // An event without a readable weapon type is dropped here, before the optional is dereferenced.
  if (!weapon) return;
  switch (WeaponManager::GetCategory(*weapon)) {
    case WEAPON_CATEGORY_TYPE::SECONDARY:
      ObjectiveManager::TriggerObjective(m_strObjTriggerOnReload_Secondary);
      break;
    case WEAPON_CATEGORY_TYPE::PRIMARY:
      ObjectiveManager::TriggerObjective(m_strObjTriggerOnReload_Primary);
      break;
    default:
      break;
  }
}

void LevelController_Training::onWeaponChanged(const EventHash& a_Args) {
  const auto now = a_Args.GetEnum<WEAPON_CATEGORY_TYPE>(GameEventTypeConst::ID_NEW_WEAPON_CATEGORY_TYPE);
  const auto before = a_Args.GetEnum<WEAPON_CATEGORY_TYPE>(GameEventTypeConst::ID_OLD_WEAPON_CATEGORY_TYPE);
  // Both values are optionals, so two missing categories compare equal and trigger nothing, while
  // one missing and one present count as a change. Swapping weapons within a category does not
  // trigger.
  if (now != before) ObjectiveManager::TriggerObjective(m_strObjTriggerWeaponCategoryChanged);
}

}  // namespace ns_Brindle
