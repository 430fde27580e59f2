#pragma once
// `veldrun autoplay`: plays levels from their own objective data through the remote and headset
// only. For the current objective group it finds what each objective needs (a location volume to
// reach, a drop to pick up, a thing to use or shoot, enemies to kill), walks the navigation mesh
// with the touchpad, fights what it sees, opens doors and enters keypad codes, and reports per
// level whether it finished and, if not, where and why it got stuck.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.hpp"

namespace app {

struct AutoplayOptions {
  std::string data;
  std::string level;  // "" plays every level of the catalogue in order (home excepted)
  std::uint64_t seed = 1;
  std::string traceFile;  // with several levels, each gets FILE with "-<Level>" before the extension
  std::string jsonFile;
  double fps = 72;
  double levelSeconds = 300;  // loop time allowed per level
  bool quiet = false;         // only the reports, no game log
};

struct AutoplayStuck {
  std::string objective;  // objective id ("" when no group was current)
  engine::Vec3 position{};
  std::string reason;  // "no path", "no target found", "died repeatedly", "blocked ...", "time limit"
};

struct LevelRun {
  std::string level;
  bool completed = false;
  double seconds = 0;  // loop time in the level
  int deaths = 0;
  int shots = 0;
  int damageTaken = 0;
  std::vector<std::string> objectivesDone;
  std::optional<AutoplayStuck> stuck;
};

// The levels autoplay visits: `only` alone (if it is a level), else every level but home.
std::vector<std::string> autoplayLevels(const std::vector<std::string>& catalogueLevels, const std::string& only);
// The trace file of one level when several are played.
std::string traceFileFor(const std::string& file, const std::string& level, bool several);

std::string autoplayText(const LevelRun& run);
std::string autoplayJson(const std::vector<LevelRun>& runs, std::uint64_t seed);

// Exit code: 0 when every level completed, 1 when one did not, 2 for bad options or data.
int runAutoplay(const AutoplayOptions& options);

}  // namespace app
