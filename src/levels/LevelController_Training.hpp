#pragma once
#include <string>

#include "core/HandlerSupport.hpp"
#include "engine/Object.hpp"

namespace ns_Brindle {

class EventHash;

// The training level: reloading a gun and changing the weapon category are objectives.
class LevelController_Training : public engine::Component {
public:
  LevelController_Training() = default;
  LevelController_Training(const LevelController_Training&) = default;

  void onCreated() override;
  void onDestroyed() override;

  std::string m_strObjTriggerOnReload_Primary;
  std::string m_strObjTriggerOnReload_Secondary;
  std::string m_strObjTriggerWeaponCategoryChanged;

private:
  void onWeaponReloaded(const EventHash& a_Args);
  void onWeaponChanged(const EventHash& a_Args);
  EventSubscriptions m_Subscriptions;
};

}  // namespace ns_Brindle
