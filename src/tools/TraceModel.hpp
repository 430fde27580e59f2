#pragma once
// The record of one run as the see-a-run tools read it: the static geometry of each scene once,
// then samples of what moves, and the game events with their times. Plain values only: the
// recorder fills it from a world, the file reader from a trace file, the drawers read it.
#include <string>
#include <vector>

namespace tools {

struct Point {
  float x = 0, z = 0;  // top-down: world x to the right, world z up the page
  bool operator==(const Point&) const = default;
};

// A collider seen from above: a box (centre, half sizes, yaw), a circle (sphere, capsule).
struct Shape {
  enum class Kind { Box, Circle } kind = Kind::Box;
  std::string name;
  Point centre;
  float halfX = 0, halfZ = 0;  // box
  float yaw = 0;               // box, degrees about the vertical axis
  float radius = 0;            // circle
};

struct SceneGeometry {
  double time = 0;  // game-loop time at which the scene became current
  std::string name;
  std::vector<Shape> floors;  // walkable surfaces
  std::vector<Shape> solids;  // walls and obstacles
  std::vector<Shape> triggers;
  std::vector<Point> navTriangles;  // three points a triangle
};

// Something that moves or changes: an enemy, a drop, an interactable.
struct Actor {
  std::string id;
  std::string kind;   // class name, e.g. "EnemyZombie", "GunWeaponDrop", "InteractiveDoor"
  std::string state;  // e.g. "CHASE", "open", "smashed"; "" when it has none
  Point position;
  float heading = 0;          // degrees, 0 = +z, clockwise seen from above
  std::vector<Point> path;    // remaining path corners (enemies)
  bool operator==(const Actor&) const = default;
};

struct Sample {
  double time = 0;
  long frame = 0;
  std::string gameState;
  Point player;
  float playerY = 0;
  float heading = 0;
  int health = -1;
  bool pointerOn = false;
  Point pointerFrom, pointerTo;
  std::string pointerHit;  // what the pointer ray hits, "" when nothing
  std::vector<Actor> enemies;
  std::vector<Actor> drops;
  std::vector<Actor> interactables;
  std::vector<std::string> panels;  // what the visible panels show, one line a panel
};

struct Event {
  double time = 0;
  std::string kind;  // "objective", "damage", "pickup", "kill", "checkpoint", "state", ...
  std::string text;
};

struct Trace {
  std::vector<SceneGeometry> scenes;
  std::vector<Sample> samples;  // in time order
  std::vector<Event> events;    // in time order

  // The last sample at or before `time` (the first one before the run's first sample); null when empty.
  const Sample* sampleAt(double time) const;
  // The scene current at `time`; null when none.
  const SceneGeometry* sceneAt(double time) const;
  double endTime() const { return samples.empty() ? 0 : samples.back().time; }
};

// Where a recorder puts a run: a trace file, or a live view that keeps only what it draws.
class TraceSink {
public:
  virtual ~TraceSink() = default;
  virtual void scene(const SceneGeometry& geometry) = 0;
  virtual void sample(const Sample& sample) = 0;
  virtual void event(const Event& event) = 0;
};

// The recent past of a running game for a live view: the current scene, a trail of samples
// (one every `trailEvery` seconds, the last one always the newest) and the last events. Its
// memory stays bounded however long the game runs.
class LiveTrace final : public TraceSink {
public:
  explicit LiveTrace(double trailEvery = 0.1, std::size_t maxSamples = 4096, std::size_t maxEvents = 32)
      : trailEvery_(trailEvery), maxSamples_(maxSamples), maxEvents_(maxEvents) {}
  void scene(const SceneGeometry& geometry) override;
  void sample(const Sample& sample) override;
  void event(const Event& event) override;
  const Trace& trace() const noexcept { return trace_; }

private:
  Trace trace_;
  double trailEvery_;
  std::size_t maxSamples_, maxEvents_;
};

}  // namespace tools
