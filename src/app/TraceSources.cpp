// The game's side of a trace: what the recorder reads of the managers.
#include <cstdint>
#include <memory>

#include "app/PanelView.hpp"
#include "app/TraceRecorder.hpp"
#include "core/GameStateMachine.hpp"
#include "player/PlayerManager.hpp"

namespace app {

TraceSources makeTraceSources(engine::World& world, std::shared_ptr<PanelView> panels) {
  TraceSources s;
  s.stateName = []() -> const std::string& { return ns_Brindle::GameStateMachine::GetCurrentState(); };
  s.health = [] { return ns_Brindle::PlayerManager::s_Instance ? ns_Brindle::PlayerManager::HealthMeter() : -1; };
  s.playerPosition = [] {
    return ns_Brindle::PlayerManager::s_Instance ? ns_Brindle::PlayerManager::GetPosition() : engine::Vec3{};
  };
  if (!panels) panels = std::make_shared<PanelView>();
  // The view is read again only when something it shows may have changed (once for all its
  // readers), and the sample's list copied only when the view did change.
  engine::World* w = &world;
  s.panels = [w, panels, seen = std::uint64_t{0}](std::vector<std::string>& out) mutable {
    panels->refresh(*w);
    if (seen == panels->changes()) return;
    seen = panels->changes();
    out = panels->panels();
  };
  return s;
}

}  // namespace app
