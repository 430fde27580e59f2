#pragma once
// A long unattended run: random remote and headset input over the whole game (menus, levels,
// pauses, deaths, restarts) in program runs one after another on the same store. Reports
// peak and final resident memory and the pools' sizes; fails when memory keeps growing from
// run to run or a pool keeps growing within a run.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace app {

struct SoakOptions {
  std::string data;
  std::string prefs;          // empty: a fresh store in the temporary folder
  double hours = 1;           // game time
  std::uint64_t seed = 1;
  double runMinutes = 10;     // game time of one program run
};

// The live pools' sizes, summed by pool name (a scene's pools come back under the same names).
std::map<std::string, std::size_t> samplePoolSizes();

// Finds pools that keep growing within a run. After a warm-up (the first tenth of the run) the
// run is cut in three windows and each pool's peak taken in each: a pool sized by what the game
// needs at once reaches it and stays (a new scene may lift it once); one that leaks rises in
// every window with the time played.
class PoolGrowth {
public:
  // Rising in every window and, from the first window to the last, by half and by this many
  // objects more is a leak.
  static constexpr std::size_t kSlack = 16;
  struct Leak {
    std::string pool;
    std::size_t earlier = 0, later = 0;
  };

  void beginRun(double seconds);
  void sample(double elapsed, const std::map<std::string, std::size_t>& sizes);
  // The pools that grew in this run (also kept in leaks()).
  std::vector<Leak> endRun();

  const std::vector<Leak>& leaks() const noexcept { return leaks_; }
  // The largest size each pool reached over all runs.
  const std::map<std::string, std::size_t>& peaks() const noexcept { return peaks_; }

private:
  double seconds_ = 0;
  std::map<std::string, std::size_t> windows_[3], peaks_;
  std::vector<Leak> leaks_;
};

// Prints a summary line per program run and a final report; 0 when it held, 1 when not.
int runSoak(const SoakOptions& options);

}  // namespace app
