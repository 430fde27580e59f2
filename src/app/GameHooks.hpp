#pragma once
// The program's view of the game: state, registered objects, the pointer, the panel text view.
#include <functional>
#include <string>

#include "app/ScriptRunner.hpp"

namespace engine {
class World;
}

namespace app {

// Hooks the runner uses to read the game; `printPanel` receives each changed panel-view line.
GameProbe makeGameProbe(engine::World& world, std::function<void(const std::string&)> printPanel);
// Health of the player, or -1 when there is no player.
int playerHealth();
// Registers the data checks of the game's own assets (task lists, objective lists, catalogues).
void installGameDataCheckers();

}  // namespace app
