#pragma once
// What the autopilot reads of the game: the current objectives and what each needs, enemies in
// sight, the weapon in hand, doors in the way, and the run's counts. Reading only; the pilot acts
// through the remote and headset alone.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.hpp"

namespace engine {
class World;
class Collider;
class NavPath;
}  // namespace engine

namespace app {

// Distance over the ground: heights are left out.
inline float flatDistance(engine::Vec3 a, engine::Vec3 b) {
  engine::Vec3 d = b - a;
  d.y = 0;
  return engine::length(d);
}

struct PilotTarget {
  enum class Kind { Reach, PickUp, Use, Shoot, Kill } kind = Kind::Reach;
  std::string objective;  // the objective it serves
  std::string what;       // for reports: "the volume 'L1_ExitTrigger_100'"
  engine::Vec3 point{};
  const engine::Collider* collider = nullptr;  // what a shot must hit (Shoot)
};

class PilotSight {
public:
  struct Enemy {
    engine::Vec3 aimPoint;
  };
  struct Gun {
    bool armed = false;  // weapons are out (not at home, not in a cinematic)
    bool isGun = false;
    int inMagazine = 0;
    int total = 0;
  };
  struct Door {
    std::string name;
    engine::Vec3 position, handle;
    bool locked = false;
    bool open = false;
    std::vector<engine::Vec3> keys;  // the keypad keys of its code, in order (none without a keypad)
  };

  virtual ~PilotSight() = default;
  // Subscribes to the game's events (after the start-up scene is built) / unsubscribes.
  virtual void attach() = 0;
  virtual void detach() = 0;

  virtual void resetCounts() = 0;
  virtual int deaths() const = 0;
  virtual int shots() const = 0;
  virtual int damageTaken() const = 0;
  virtual int health() const = 0;

  virtual bool findPath(engine::Vec3 from, engine::Vec3 to, engine::NavPath& out) = 0;
  // What the current objective group needs next (the nearest of an unordered group's); health
  // first when `lowHealth` and a health drop is about, ammunition when every gun is empty.
  virtual std::optional<PilotTarget> needs(engine::Vec3 at, bool lowHealth) = 0;
  virtual std::string firstOpenObjective() const = 0;
  virtual std::optional<Enemy> enemyInSight(engine::Vec3 from) = 0;
  virtual bool inSight(engine::Vec3 from, engine::Vec3 point, const engine::Collider* collider) = 0;
  virtual Gun gun() const = 0;
  virtual bool canFire() const = 0;
  virtual bool meleeInHand() const = 0;
  virtual bool otherCategoryCanFire() const = 0;
  // The nearest door just ahead of `at` when looking along `facing`.
  virtual std::optional<Door> doorNear(engine::Vec3 at, engine::Vec3 facing) const = 0;
  // Chooses a level state as the home's level selection does (for levels without a prop).
  virtual bool chooseLevel(const std::string& state) = 0;
};

std::unique_ptr<PilotSight> makePilotSight(engine::World& world);

}  // namespace app
