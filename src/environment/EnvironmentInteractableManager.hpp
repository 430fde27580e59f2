#pragma once
#include <string>
#include <vector>

#include "core/HandlerSupport.hpp"
#include "engine/Object.hpp"
#include "environment/AbsEnvironmentInteractableObject.hpp"

namespace ns_Brindle {

class EventHash;

// The objects one sub-level (a game-state name such as "Level1_100") resets when it starts.
struct LevelInteractables {
  std::string m_strLevelName;
  std::vector<engine::Ref<AbsEnvironmentInteractableObject>> m_lstInteractables;

  const std::string& LevelName() const noexcept { return m_strLevelName; }
};

// Resets a sub-level's doors, smashables and spots every time its game state starts, so a
// restart finds them as authored.
class EnvironmentInteractableManager : public engine::Component {
public:
  EnvironmentInteractableManager() = default;
  EnvironmentInteractableManager(const EnvironmentInteractableManager&) = default;

  void onCreated() override;
  void onDestroyed() override;

  // The first record whose name equals the state's, ignoring case; objects that are gone are skipped.
  void resetLevelInteractables(std::string_view a_strLevelName);

  std::vector<LevelInteractables> m_lstLevelInteractables;

private:
  void onGameStateStarted(const EventHash& a_Args);
  EventSubscriptions m_Subscriptions;
};

// Resets its members together; the door task locks or unlocks the doors among them.
class EnvironmentInteractableObjectGroup : public AbsEnvironmentInteractableObject {
public:
  EnvironmentInteractableObjectGroup() = default;
  EnvironmentInteractableObjectGroup(const EnvironmentInteractableObjectGroup&) = default;

  void resetValues() override;
  const std::vector<engine::Ref<AbsEnvironmentInteractableObject>>& LstInteractableObjects() const noexcept {
    return m_lstInteractableObjects;
  }

  std::vector<engine::Ref<AbsEnvironmentInteractableObject>> m_lstInteractableObjects;

private:
  bool m_bIsResetting = false;  // a group that lists itself, directly or not, resets once
};

}  // namespace ns_Brindle
