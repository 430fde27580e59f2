#pragma once
// A long unattended run: random remote and headset input over the whole game (menus, levels,
// pauses, deaths, restarts) in program runs one after another on the same store. Reports
// peak and final resident memory; fails when memory keeps growing from run to run.
#include <cstdint>
#include <string>

namespace app {

struct SoakOptions {
  std::string data;
  std::string prefs;          // empty: a fresh store in the temporary folder
  double hours = 1;           // game time
  std::uint64_t seed = 1;
  double runMinutes = 10;     // game time of one program run
};

// Prints a summary line per program run and a final report; 0 when it held, 1 when not.
int runSoak(const SoakOptions& options);

}  // namespace app
