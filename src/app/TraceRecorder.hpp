#pragma once
// Records a run for the see-a-run tools: the static geometry of each scene when it becomes
// current, then samples of the player, the pointer, enemies, drops, interactables and panels at
// a chosen rate, and the run's game events.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.hpp"
#include "tools/TraceFile.hpp"

namespace engine {
class PointerSystem;
class World;
}

namespace app {

// What the recorder reads of the game (the game's side lives in TraceSources.cpp).
struct TraceSources {
  std::function<const std::string&()> stateName;
  std::function<int()> health;                         // -1 when there is no player
  std::function<engine::Vec3()> playerPosition;
  // Each brings `out` up to date in place (it holds what the previous call left), so that a
  // warm recorder reuses the actors' strings and paths.
  std::function<void(std::vector<tools::Actor>&)> enemies, drops, interactables;
  // One line a visible panel. Brings `out` up to date: it holds what the previous call left.
  std::function<void(std::vector<std::string>&)> panels;
};

class PanelView;

// Degrees, 0 along +z, clockwise seen from above (0 for a vertical direction).
float traceHeading(engine::Vec3 forward);

// The game's sources for a world running the shipped game. The panels are read from `panels`
// (shared with the program's panel channel), or from a view of their own without one.
TraceSources makeTraceSources(engine::World& world, std::shared_ptr<PanelView> panels = {});

class TraceRecorder {
public:
  // Samples at most every `every` seconds of loop time (0: every frame).
  TraceRecorder(engine::World& world, std::ostream& out, double every, TraceSources sources);
  // Into another sink (a live view); the sink outlives the recorder.
  TraceRecorder(engine::World& world, tools::TraceSink& sink, double every, TraceSources sources);
  ~TraceRecorder();
  // After each frame, with the loop time the frame ended at.
  void afterFrame(double loopTime);
  void event(double loopTime, std::string kind, std::string text);

private:
  void recordScene(double loopTime);
  void recordSample(double loopTime);

  engine::World& world_;
  std::unique_ptr<tools::TraceWriter> file_;  // when recording to a stream
  tools::TraceSink& writer_;
  double every_;
  double nextSample_ = 0;
  TraceSources sources_;
  std::string scene_;
  std::string state_;
  tools::Sample sample_;            // reused between samples
  std::vector<engine::Vec3> tris_;  // scratch
  engine::PointerSystem* pointers_ = nullptr;  // the world's, once found
};

}  // namespace app
