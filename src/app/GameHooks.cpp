#include "app/GameHooks.hpp"

#include "app/DataCheck.hpp"
#include "engine/World.hpp"

namespace app {

GameProbe makeGameProbe(engine::World& world, std::function<void(const std::string&)> printPanel) {
  (void)world;
  (void)printPanel;
  GameProbe probe;
  probe.stateName = [] { return std::string(); };
  return probe;
}

int playerHealth() { return -1; }

void installGameDataCheckers() {}

}  // namespace app
