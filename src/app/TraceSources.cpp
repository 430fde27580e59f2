// The game's side of a trace: what the recorder reads of the managers.
#include <cstdint>
#include <memory>

#include "app/TraceRecorder.hpp"
#include "engine/Object.hpp"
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
  // The panels are read again only when something they show may have changed.
  struct PanelCache {
    ns_Brindle::PanelTextView view;
    std::vector<std::string> lines;
    std::uint64_t revision = 0;
    bool read = false;
  };
  auto cache = std::make_shared<PanelCache>();
  engine::World* w = &world;
  s.panels = [w, cache](std::vector<std::string>& out) {
    const std::uint64_t revision = engine::PresentationRevision::value();
    if (!cache->read || revision != cache->revision) {
      cache->read = true;
      cache->revision = revision;
      cache->lines.clear();
      cache->view.poll(*w);
      const std::string& line = cache->view.line();
      if (line != "(no panel)") {
        std::size_t start = 0;
        while (start <= line.size()) {
          const std::size_t bar = line.find(" | ", start);
          cache->lines.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
          if (bar == std::string::npos) break;
          start = bar + 3;
        }
      }
    }
    out.insert(out.end(), cache->lines.begin(), cache->lines.end());
  };
  return s;
}

}  // namespace app
