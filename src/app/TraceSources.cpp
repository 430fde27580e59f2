// The game's side of a trace: what the recorder reads of the managers.
#include <memory>

#include "app/TraceRecorder.hpp"
#include "core/GameStateMachine.hpp"
#include "player/PlayerManager.hpp"
#include "ui/PanelTextView.hpp"

namespace app {

TraceSources makeTraceSources(engine::World& world) {
  TraceSources s;
  s.stateName = [] { return ns_Brindle::GameStateMachine::GetCurrentState(); };
  s.health = [] { return ns_Brindle::PlayerManager::s_Instance ? ns_Brindle::PlayerManager::HealthMeter() : -1; };
  s.playerPosition = [] {
    return ns_Brindle::PlayerManager::s_Instance ? ns_Brindle::PlayerManager::GetPosition() : engine::Vec3{};
  };
  auto view = std::make_shared<ns_Brindle::PanelTextView>();
  engine::World* w = &world;
  s.panels = [w, view](std::vector<std::string>& out) {
    view->poll(*w);
    const std::string& line = view->line();
    if (line == "(no panel)") return;
    std::size_t start = 0;
    while (start <= line.size()) {
      const std::size_t bar = line.find(" | ", start);
      out.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 3;
    }
  };
  return s;
}

}  // namespace app
