#pragma once
// The program's view of the game: state, registered objects, the pointer, the panel text view,
// the game-events channel, the game checks of scripts and the player's state for reports.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameDataCheck.hpp"
#include "app/ScriptRunner.hpp"
#include "engine/Math.hpp"

namespace engine {
class World;
}

namespace app {

class GameEventLog;
class PanelPrinter;
class PanelView;

// What the player has and where, read from the game's managers.
struct PlayerFacts {
  struct Weapon {
    std::string category, type;
    int bullets = -1;  // -1: not a gun
  };
  bool hasPlayer = false;
  int health = -1;
  engine::Vec3 position{};
  std::vector<Weapon> weapons;
  std::vector<std::pair<std::string, int>> items;  // carried items with their counts
  std::string objectiveGroup;                      // the current group, "" if none
  std::vector<std::string> objectivesDone;         // objective and group ids, in order
};

class GameHooks : public std::enable_shared_from_this<GameHooks> {
public:
  // `printPanel` receives each changed panel-view line, `printGame` each game-event line.
  GameHooks(engine::World& world, std::function<void(const std::string&)> printPanel,
            std::function<void(const std::string&)> printGame);
  ~GameHooks();

  // The runner's hooks; they keep these hooks alive.
  GameProbe probe();
  PlayerFacts facts() const;
  // The player's state in a few indented lines.
  std::string report() const;
  // "" when the game check of the line holds, otherwise what was found.
  std::string check(const ScriptLine& line) const;
  // Unsubscribes from the game (before the world shuts down).
  void detach();
  // The panel view the printer reads; a trace of the run reads the same one.
  const std::shared_ptr<PanelView>& panelView() const noexcept { return panelView_; }

private:
  engine::World& world_;
  std::shared_ptr<PanelView> panelView_;
  std::unique_ptr<PanelPrinter> panels_;
  std::unique_ptr<GameEventLog> events_;
};

// Hooks the runner uses to read the game; `printPanel` receives each changed panel-view line.
GameProbe makeGameProbe(engine::World& world, std::function<void(const std::string&)> printPanel,
                        std::function<void(const std::string&)> printGame = {});
// Health of the player, or -1 when there is no player.
int playerHealth();

}  // namespace app
