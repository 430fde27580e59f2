#pragma once
#include <string_view>
#include <vector>

#include "core/HandlerSupport.hpp"
#include "engine/Object.hpp"
#include "engine/Ref.hpp"
#include "levels/LevelContentObjects.hpp"

namespace ns_Brindle {

class EventHash;

// Shows the scene content of the state that starts and hides the content of the others.
class LevelSpecificController : public engine::Component {
public:
  LevelSpecificController() = default;
  LevelSpecificController(const LevelSpecificController& other)
      : engine::Component(other),
        m_lstLevelSpefic(other.m_lstLevelSpefic),
        m_lstLevelSpecificParents(other.m_lstLevelSpecificParents) {}

  void onCreated() override;
  void onDestroyed() override;
  void remapRefs(const engine::RefRemap& a_Remap) override;

  // The first entry for the state (case ignored), or null.
  const LevelSpecificGameObjects* getLevelSpecificGameObject(std::string_view a_strLevelId) const;

  std::vector<LevelSpecificGameObjects> m_lstLevelSpefic;
  std::vector<engine::Ref<engine::SceneObject>> m_lstLevelSpecificParents;

private:
  void onGameStateStarted(const EventHash& a_Args);
  EventSubscriptions m_Subscriptions;
};

}  // namespace ns_Brindle
