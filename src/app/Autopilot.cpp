/*
 * Plays game levels unattended through a fake VR controller and reports how each one went.
 * runAutoplay builds a fresh world per level and drives it with one Pilot, whose boot, enter and
 * play must run in that order. On each pass play() picks an action from what the sight reports and
 * records the wanted input in hold_; frame() turns that into device input, steps the world and
 * advances the clock. Limits therefore count simulated seconds, not real ones. The outcomes are
 * gathered as LevelRun records for the text and JSON reports.
 */
#include "app/Autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/AutopilotSight.hpp"
#include "app/DataCheck.hpp"
#include "app/GameCatalogue.hpp"
#include "app/GameHooks.hpp"
#include "app/Reports.hpp"
#include "app/TraceRecorder.hpp"
#include "core/GameTypes.hpp"
#include "engine/Log.hpp"
#include "engine/Navigation.hpp"
#include "engine/Platform.hpp"
#include "engine/Prefs.hpp"
#include "engine/Reflection.hpp"
#include "engine/Text.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"

namespace app {

using engine::Vec3;
using engine::vr::Controller;

namespace {

constexpr Controller kRemote = Controller::RightRemote;
constexpr engine::Vec2 kForward{0, 0.9f};
constexpr float kCornerReach = 0.4f;        // a path corner counts as passed this close
constexpr double kReplanEvery = 1.0;        // seconds between path queries for the same target
constexpr double kStallWindow = 2.0;        // seconds over which walking must make progress
constexpr float kStallDistance = 0.3f;      // the least progress over one window
// With 2 s windows this means roughly 12 s of fruitless walking before a run is given up.
constexpr int kStallsBeforeStuck = 6;       // windows without progress (doors tried meanwhile)
constexpr double kNoPathSeconds = 5.0;      // a target without a path for this long is given up
constexpr double kNoTargetSeconds = 60.0;   // an objective with nothing to do for this long
constexpr int kDeathsBeforeStuck = 3;
constexpr float kUseReach = 1.6f;           // the remote reaches a thing to use from here
constexpr float kPickupReach = 2.5f;
// Compared with <, so needs() is told of low health at 39 but not at 40.
constexpr int kLowHealth = 40;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// A level's states are named "<Level>_<sub-level>".
bool stateOfLevel(const std::string& state, const std::string& level) {
  // The size test comes first so that the index is in range. The underscore must follow the level
  // name directly: "Level1_102" belongs to "Level1", while "Level10_1" does not, having '0' at
  // that place.
  return state.size() > level.size() && state[level.size()] == '_' &&
         engine::equalsIgnoreCase(std::string_view(state).substr(0, level.size()), level);
}

// How a player reaches each level from home: the props and monitor buttons to point at and
// fire, in order. A level without one (the credits) is chosen as the level selection does.
struct Entry {
  const char* level;
  std::vector<const char*> buttons;
};
const std::vector<Entry>& entries() {
  // Built once and returned by reference: enter() takes begin() and end() from separate calls,
  // which must refer to the same vector.
  static const std::vector<Entry> table{
      {"Cinematic1", {"Home_NewGame", "Home_BtnNewGameYes"}},
      {"Training", {"Home_Training"}},
      {"Level1", {"Home_DevLevel1"}},
      {"TESTING1", {"Home_DevTesting1"}},
  };
  return table;
}

// ---- the pilot --------------------------------------------------------------------------------

class Pilot {
public:
  // World, input, probe and sight are kept as references, so they must outlive the pilot. `frame`
  // is the length of one step in seconds.
  Pilot(engine::World& world, engine::vr::FakeVrInput& vr, GameProbe& probe, PilotSight& sight, float frame,
        std::function<void(double)> afterFrame)
      : world_(world), vr_(vr), probe_(probe), sight_(sight), frame_(frame), afterFrame_(std::move(afterFrame)) {}

  bool boot();
  bool enter(const std::string& level, const std::string& firstState, std::string& why);
  LevelRun play(const std::string& level, double limit);
  double elapsed() const noexcept { return elapsed_; }

private:
  // Input held for the next frame.
  struct Hold {
    std::optional<Vec3> face;  // head direction (flattened)
    std::optional<Vec3> aim;   // remote direction
    bool walk = false;
    bool trigger = false;
  };

  void frame();
  void frames(int n) {
    // Stops early once the game asks to quit. Callers turn seconds into counts by truncation, so a
    // short wait at a very low frame rate can be zero frames.
    for (int i = 0; i < n && !world_.quitRequested(); ++i) frame();
  }
  // Only clears the wishes; the devices let go at the next frame().
  void idle() { hold_ = Hold{}; }
  // Any probe function may be unset. The fallbacks are the origin here, the player's position for
  // the remote, no rotation for tracking, and an empty state name, which belongs to no level.
  Vec3 position() const { return probe_.playerPosition ? probe_.playerPosition().value_or(Vec3{}) : Vec3{}; }
  Vec3 remoteOrigin() const { return probe_.remoteOrigin ? probe_.remoteOrigin() : position(); }
  // Goals and aims are world directions while the devices are posed in tracking space, so frame()
  // multiplies by this inverse.
  engine::Quat toTracking() const {
    return probe_.trackingToWorld ? engine::inverse(probe_.trackingToWorld()) : engine::Quat::identity();
  }
  std::string state() const { return probe_.stateName ? probe_.stateName() : std::string(); }

  // Points at a thing and uses it: the trigger in menus, a downward swipe in play.
  void pressAt(Vec3 point, bool inPlay = true);
  void swipe(engine::Vec2 from, engine::Vec2 to);
  // Walks towards `goal` along the navigation mesh; false when there is no path.
  bool steer(Vec3 goal);
  void fight(const PilotSight::Enemy& enemy);
  bool manageWeapon();
  bool tryDoor();
  void stuck(LevelRun& run, const PilotTarget* target, std::string reason);

  engine::World& world_;
  engine::vr::FakeVrInput& vr_;
  GameProbe& probe_;
  PilotSight& sight_;
  float frame_;
  std::function<void(double)> afterFrame_;
  double elapsed_ = 0;
  Hold hold_;

  // Path following.
  engine::NavPath path_;
  // Index of the corner being walked to; it only grows until the next path query.
  std::size_t corner_ = 0;
  Vec3 pathGoal_{};
  // Far in the past, so the first steer() always queries a path.
  double plannedAt_ = -1e9;
  // Time of the first failed query since the last good one; negative while there is no failure.
  double noPathSince_ = -1;
  // Progress.
  Vec3 windowStart_{};
  double windowAt_ = 0;
  int stalls_ = 0;
  // What the last door found in the way did to us. It becomes the reason when the run ends blocked
  // or out of time.
  std::string blockedBy_;
};

// Input is set before the step so that the game sees it in this very frame; the clock moves next,
// and the callback gets the new time.
void Pilot::frame() {
  const engine::Quat t = toTracking();
  // A direction too short to give a rotation leaves the head as it was, for example one pointing
  // straight up, which flattens to zero.
  if (hold_.face && engine::sqrLength(flat(*hold_.face)) > 1e-8f)
    vr_.setHeadPose(vr_.headPosition(), t * engine::lookRotation(flat(*hold_.face)));
  if (hold_.aim && engine::sqrLength(*hold_.aim) > 1e-8f) vr_.setOrientation(kRemote, t * engine::lookRotation(*hold_.aim));
  if (hold_.walk) {
    vr_.setTouchpad(kRemote, kForward);
    vr_.setTouchpadClick(kRemote, true);
  } else {
    vr_.setTouchpadClick(kRemote, false);
    vr_.releaseTouchpad(kRemote);
  }
  vr_.setTrigger(kRemote, hold_.trigger);
  world_.step(frame_);
  elapsed_ += frame_;
  if (afterFrame_) afterFrame_(elapsed_);
}

bool Pilot::boot() {
  vr_.mount();
  vr_.setConnected(Controller::HeadsetTouchpad, true);
  vr_.setConnected(kRemote, true);
  vr_.setActiveController(kRemote);
  // Simulated time, so a game that never reaches home still ends the loop: at 72 frames per second
  // after about 2160 frames.
  const double end = elapsed_ + 30;
  while (!engine::equalsIgnoreCase(state(), "Home_000")) {
    if (elapsed_ >= end || world_.quitRequested()) return false;
    frame();
  }
  // The home scene is still loading when its state begins.
  frames(static_cast<int>(1.0 / frame_));
  return true;
}

// Walking and the trigger are released first, so that the press starts from rest. The aim stays in
// hold_ afterwards, until the caller replaces or clears it.
void Pilot::pressAt(Vec3 point, bool inPlay) {
  hold_.walk = false;
  hold_.aim = point - remoteOrigin();
  hold_.trigger = false;
  frames(3);  // the pointer settles on the thing first
  hold_.aim = point - remoteOrigin();
  if (inPlay) {
    swipe({0, 0.45f}, {0, -0.45f});
  } else {
    // Held for a single frame; the two frames at the end carry the release to the game.
    hold_.trigger = true;
    frame();
    hold_.trigger = false;
  }
  frames(2);
}

// Steps the world itself instead of calling frame(), which would lift the finger on each step
// because walking is off. Poses in hold_ are not applied again until the closing frame().
void Pilot::swipe(engine::Vec2 from, engine::Vec2 to) {
  hold_.walk = false;
  vr_.setTouchpadClick(kRemote, false);
  for (int i = 0; i <= 5; ++i) {
    // Six evenly spaced touches. For a swipe from 0.45 down to -0.45 they lie at 0.45, 0.27, 0.09,
    // -0.09, -0.27 and -0.45.
    const float k = static_cast<float>(i) / 5.0f;
    vr_.setTouchpad(kRemote, from + (to - from) * k);
    world_.step(frame_);
    elapsed_ += frame_;
    if (afterFrame_) afterFrame_(elapsed_);
  }
  vr_.releaseTouchpad(kRemote);
  // One more step with the pad released, so the game sees the finger lifted.
  frame();
}

// Expects the game at home, as boot() leaves it. On false, `why` holds the reason for the report.
bool Pilot::enter(const std::string& level, const std::string& firstState, std::string& why) {
  const auto it = std::find_if(entries().begin(), entries().end(),
                               [&](const Entry& e) { return engine::equalsIgnoreCase(e.level, level); });
  if (it != entries().end()) {
    for (const char* id : it->buttons) {
      // Looked up just before its own press, so a button that appears only after the previous one
      // was fired is still found.
      engine::SceneObject* object = probe_.findId ? probe_.findId(id) : nullptr;
      if (!object) {
        why = std::string("the home has no \"") + id + "\" to choose the level with";
        return false;
      }
      pressAt(object->transform().position(), false);
      frames(static_cast<int>(0.5 / frame_));
    }
  } else if (!sight_.chooseLevel(firstState)) {
    why = "the level selection refused \"" + firstState + "\"";
    return false;
  }
  // The change of level takes game time, so the state is polled for up to 60 simulated seconds.
  const double end = elapsed_ + 60;
  while (!stateOfLevel(state(), level)) {
    if (elapsed_ >= end || world_.quitRequested()) {
      why = "the game did not enter the level (state \"" + state() + "\")";
      return false;
    }
    frame();
  }
  return true;
}

bool Pilot::steer(Vec3 goal) {
  const Vec3 at = position();
  // A new query runs after a second, or at once when the goal has moved more than half a unit from
  // the planned one. In between, the stored path is followed.
  if (elapsed_ - plannedAt_ >= kReplanEvery || flatDistance(goal, pathGoal_) > 0.5f) {
    plannedAt_ = elapsed_;
    pathGoal_ = goal;
    // Corner 0 is where the path starts, so walking begins with the next one.
    corner_ = 1;
    if (!sight_.findPath(at, goal, path_)) {
      path_.clear();
      // Only the first failure sets the time, so play() can measure how long the queries have been
      // failing.
      if (noPathSince_ < 0) noPathSince_ = elapsed_;
      hold_.walk = false;
      return false;
    }
    noPathSince_ = -1;
  }
  // Several close corners may be passed in one call.
  const auto corners = path_.corners();
  while (corner_ < corners.size() && flatDistance(at, corners[corner_]) < kCornerReach) ++corner_;
  // Past the path's end (the mesh keeps off walls and volumes may sit beyond it): straight on.
  const Vec3 next = corner_ < corners.size() ? corners[corner_] : goal;
  // The pad only ever says forward, so turning the head is what sets the course.
  hold_.face = next - at;
  // Stops just short of the goal instead of running over it. This concerns the goal alone: a
  // corner is chosen only while at least 0.4 away.
  hold_.walk = flatDistance(at, next) > 0.15f;
  return true;
}

// Aim is measured from the remote and facing from the player, as the two stand apart. Walking is
// left as it was unless the melee case steers.
void Pilot::fight(const PilotSight::Enemy& enemy) {
  hold_.aim = enemy.aimPoint - remoteOrigin();
  hold_.face = enemy.aimPoint - position();
  hold_.trigger = sight_.canFire();
  // Close in with the blade or bare hands.
  if (sight_.meleeInHand() && flatDistance(position(), enemy.aimPoint) > 1.2f) steer(enemy.aimPoint);
}

// Reloads an empty magazine or moves to a category that can fire. True while it acts.
bool Pilot::manageWeapon() {
  // Called by play() on every pass, so a reload needs no state of its own: the gesture is repeated
  // until the gun's counts no longer ask for it.
  const PilotSight::Gun gun = sight_.gun();
  if (!gun.armed) return false;
  if (gun.isGun && gun.inMagazine <= 0 && gun.total > 0) {
    // The reload gesture: the remote points at the floor until the magazine is full.
    hold_.trigger = false;
    hold_.walk = false;
    // The small z keeps the direction off the exact vertical, where a look rotation has no defined
    // heading.
    hold_.aim = Vec3{0, -1, 0.05f};
    return true;
  }
  // No rounds left at all, so reloading cannot help: a sideways swipe changes category, but only
  // if another one can fire.
  if (gun.isGun && gun.total <= 0 && sight_.otherCategoryCanFire()) {
    hold_.trigger = false;
    swipe({-0.45f, 0}, {0.45f, 0});
    return true;
  }
  return false;
}

// A closed door in the way: open it (the handle), enter its code (the keypad) or name it.
bool Pilot::tryDoor() {
  // Returns true only when it pressed something. Without a door nearby blockedBy_ keeps its
  // earlier text; with one it is set on each way out.
  const auto door = sight_.doorNear(position(), hold_.face.value_or(Vec3{0, 0, 1}));
  if (!door) return false;
  if (door->open) {
    // Open and still in the way: nothing more to do with it.
    blockedBy_ = "blocked at the open door '" + door->name + "' at " + formatPosition(door->position);
    return false;
  }
  // Without a key to press there is nothing to try, so the door is only named.
  if (door->locked && door->keys.empty()) {
    blockedBy_ = "blocked by the locked door '" + door->name + "' at " + formatPosition(door->position);
    return false;
  }
  hold_.walk = false;
  // Keys are pressed in the order given, and the handle comes after the whole code.
  for (Vec3 key : door->keys) pressAt(key);
  if (!door->locked || !door->keys.empty()) pressAt(door->handle);
  // Written before it is known whether the door gave way; play() clears it once walking makes
  // progress again.
  blockedBy_ = door->locked ? "blocked by the door '" + door->name + "' at " + formatPosition(door->position) +
                                  " (its code did not open it)"
                            : "blocked by the door '" + door->name + "' at " + formatPosition(door->position);
  return true;
}

// Only fills in the record; the caller must leave its loop. Without a target the first open
// objective is named instead.
void Pilot::stuck(LevelRun& run, const PilotTarget* target, std::string reason) {
  AutoplayStuck s;
  s.objective = target ? target->objective : sight_.firstOpenObjective();
  s.position = position();
  s.reason = std::move(reason);
  run.stuck = std::move(s);
}

LevelRun Pilot::play(const std::string& level, double limit) {
  LevelRun run;
  run.level = level;
  const double start = elapsed_;
  const double end = start + limit;
  // Deaths, shots and damage are reported per level, so counting starts here.
  sight_.resetCounts();
  windowStart_ = position();
  windowAt_ = elapsed_;
  double noTargetSince = -1;
  std::string lastObjective;
  while (true) {
    if (world_.quitRequested()) {
      stuck(run, nullptr, "the game quit");
      break;
    }
    // Any state outside the level counts as completion. It is tested before the time limit, so a
    // level finished on the last allowed frame still counts.
    if (!stateOfLevel(state(), level)) {
      run.completed = true;
      break;
    }
    if (elapsed_ >= end) {
      stuck(run, nullptr, blockedBy_.empty() ? "time limit" : blockedBy_);
      break;
    }
    if (sight_.deaths() >= kDeathsBeforeStuck) {
      stuck(run, nullptr, "died repeatedly");
      break;
    }
    // Trigger and aim last one pass unless a branch below sets them again; facing and walking
    // carry over.
    hold_.trigger = false;
    hold_.aim.reset();
    const Vec3 at = position();
    const bool alive = sight_.health() > 0;
    // While dead the pilot lets go of everything and waits. The checks above still run, so time
    // and repeated deaths can end the run.
    if (!alive) {
      idle();
      frame();
      continue;
    }
    // Comes before the fight, since an empty gun could not answer an enemy.
    if (manageWeapon()) {
      frame();
      continue;
    }
    if (auto enemy = sight_.enemyInSight(remoteOrigin())) {
      fight(*enemy);
      frame();
      // Time spent fighting must not count as a stall, so the progress window starts afresh.
      windowStart_ = position(), windowAt_ = elapsed_;
      continue;
    }
    std::optional<PilotTarget> target = sight_.needs(at, sight_.health() < kLowHealth);
    if (!target) {
      hold_.walk = false;
      // Doors, triggers or scripted scenes may leave nothing to do for a while; only an unbroken
      // minute without a target, fights aside, ends the run.
      if (noTargetSince < 0) noTargetSince = elapsed_;
      if (elapsed_ - noTargetSince >= kNoTargetSeconds) {
        stuck(run, nullptr, "no target found");
        break;
      }
      frame();
      windowStart_ = position(), windowAt_ = elapsed_;
      continue;
    }
    noTargetSince = -1;
    // Stalls are counted per objective, so its separate targets share one count.
    if (target->objective != lastObjective) {
      lastObjective = target->objective;
      stalls_ = 0;
      blockedBy_.clear();
    }
    // Height is ignored. At 2.0 away a thing to pick up is already pressed, while one to use is
    // still walked to.
    const float away = flatDistance(at, target->point);
    const bool close = (target->kind == PilotTarget::Kind::Use && away <= kUseReach) ||
                       (target->kind == PilotTarget::Kind::PickUp && away <= kPickupReach);
    if (close) {
      hold_.walk = false;
      hold_.face = target->point - at;
      pressAt(target->point);
      // Gives the game time to react before needs() is asked again; at 72 frames per second 0.3 s
      // is 21 frames, cut down from 21.6.
      frames(static_cast<int>(0.3 / frame_));
      continue;
    }
    // Without a clear line the code falls through to steer(), which walks closer until there is
    // one.
    if (target->kind == PilotTarget::Kind::Shoot && sight_.inSight(remoteOrigin(), target->point, target->collider)) {
      hold_.walk = false;
      hold_.aim = target->point - remoteOrigin();
      hold_.trigger = sight_.canFire();
      frame();
      continue;
    }
    // steer() reports failure only on frames that query, so giving up happens at the first failed
    // query at least 5 s after the earliest one.
    if (!steer(target->point) && noPathSince_ >= 0 && elapsed_ - noPathSince_ >= kNoPathSeconds) {
      stuck(run, &*target, "no path to " + target->what + " at " + formatPosition(target->point));
      break;
    }
    frame();
    // Progress: walking that gets nowhere means something is in the way.
    if (elapsed_ - windowAt_ >= kStallWindow) {
      // Read now because tryDoor() clears hold_.walk when it presses something.
      const bool walking = hold_.walk;
      if (walking && flatDistance(windowStart_, position()) < kStallDistance) {
        ++stalls_;
        // When no door can be tried, every second stall turns the pilot sideways: facing +z, the
        // cross product gives +x.
        if (!tryDoor() && stalls_ % 2 == 0) {
          // Step aside once, then try again.
          hold_.face = engine::cross(Vec3{0, 1, 0}, hold_.face.value_or(Vec3{0, 0, 1}));
          // Walking is still held, so this moves sideways; the next steer() turns back to the
          // path.
          frames(static_cast<int>(0.4 / frame_));
        }
        if (stalls_ >= kStallsBeforeStuck) {
          stuck(run, &*target, blockedBy_.empty() ? "blocked" : blockedBy_);
          break;
        }
      } else if (walking) {
        stalls_ = 0;
        blockedBy_.clear();
      }
      // Taken after the door presses and the sidestep, so their movement is not mistaken for
      // progress.
      windowStart_ = position();
      windowAt_ = elapsed_;
    }
  }
  // Releases all input with one last step, which is included in the seconds reported.
  idle();
  frame();
  run.seconds = elapsed_ - start;
  run.deaths = sight_.deaths();
  run.shots = sight_.shots();
  run.damageTaken = sight_.damageTaken();
  return run;
}

// Drops the game's log: the reports are what autoplay prints.
class QuietLog final : public engine::Logger {
public:
  void write(engine::LogLevel, std::string_view) override {}
};

}  // namespace

// ---- reports ---------------------------------------------------------------------------------

std::vector<std::string> autoplayLevels(const std::vector<std::string>& catalogueLevels, const std::string& only) {
  // Keeps catalogue order. A name given in `only` is matched ignoring case and may even be the
  // home; an unknown one gives an empty list, which runAutoplay refuses.
  std::vector<std::string> out;
  for (const auto& level : catalogueLevels) {
    if (!only.empty()) {
      if (engine::equalsIgnoreCase(level, only)) out.push_back(level);
      continue;
    }
    if (!engine::equalsIgnoreCase(level, "Home")) out.push_back(level);
  }
  return out;
}

// Each level truncates its trace on opening, so several levels need separate names: "out/run.csv"
// becomes "out/run-Level1.csv" for Level1.
std::string traceFileFor(const std::string& file, const std::string& level, bool several) {
  if (!several || file.empty()) return file;
  const std::filesystem::path p(file);
  return (p.parent_path() / (p.stem().string() + "-" + level + p.extension().string())).string();
}

std::string autoplayText(const LevelRun& r) {
  std::string out = "autoplay " + r.level + ": " + (r.completed ? "completed" : "not completed") + " in " +
                    engine::formatFloat(static_cast<float>(r.seconds), 5) + " s, deaths " + std::to_string(r.deaths) +
                    ", shots " + std::to_string(r.shots) + ", damage taken " + std::to_string(r.damageTaken);
  if (r.stuck) {
    out += "\n  stuck at objective " + (r.stuck->objective.empty() ? std::string("(none)") : "'" + r.stuck->objective + "'") +
           ", position " + formatPosition(r.stuck->position) + ": " + r.stuck->reason;
  }
  return out;
}

std::string autoplayJson(const std::vector<LevelRun>& runs, std::uint64_t seed) {
  // An empty list of runs does not count as completed.
  bool all = !runs.empty();
  for (const auto& r : runs) all = all && r.completed;
  std::string out = "{\n  \"seed\": " + std::to_string(seed) + ",\n  \"completed\": " + (all ? "true" : "false") +
                    ",\n  \"levels\": [";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const LevelRun& r = runs[i];
    out += i ? ",\n    {" : "\n    {";
    out += "\"level\": " + jsonText(r.level) + ", \"completed\": " + (r.completed ? "true" : "false") +
           ", \"seconds\": " + engine::formatFloat(static_cast<float>(r.seconds), 6) +
           ", \"deaths\": " + std::to_string(r.deaths) + ", \"shots\": " + std::to_string(r.shots) +
           ", \"damageTaken\": " + std::to_string(r.damageTaken) + ", \"objectivesDone\": [";
    for (std::size_t k = 0; k < r.objectivesDone.size(); ++k) out += (k ? ", " : "") + jsonText(r.objectivesDone[k]);
    out += "], \"stuck\": ";
    if (!r.stuck) {
      out += "null";
    } else {
      const Vec3 p = r.stuck->position;
      out += "{\"objective\": " + jsonText(r.stuck->objective) + ", \"position\": [" + engine::formatFloat(p.x, 4) + ", " +
             engine::formatFloat(p.y, 4) + ", " + engine::formatFloat(p.z, 4) + "], \"reason\": " + jsonText(r.stuck->reason) + "}";
    }
    out += "}";
  }
  // With no runs the bracket closes at once, giving an empty array on one line.
  return out + (runs.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

// ---- the command -------------------------------------------------------------------------------

int runAutoplay(const AutoplayOptions& o) {
  // Returns 0 when each level was completed, 1 when some were not, and 2 when the run could not be
  // set up. A 2 from inside the loop skips the summary and the JSON file.
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::path(o.data) / "scenes", ec)) {
    std::fprintf(stderr, "veldrun: %s is not a data folder (no scenes/)\n", o.data.c_str());
    return 2;
  }
  // The negated comparisons would turn away a NaN as well.
  if (!(o.fps >= 1 && o.fps <= 1000) || !(o.levelSeconds > 0)) {
    std::fprintf(stderr, "veldrun: --fps must be between 1 and 1000 and --level-seconds positive\n");
    return 2;
  }
  const auto unreadable = unreadableDataFiles(o.data);
  for (const auto& p : unreadable) std::fprintf(stderr, "veldrun: %s\n", p.c_str());
  if (!unreadable.empty()) return 2;
  ns_Brindle::registerGameTypes(engine::TypeRegistry::global());
  const GameCatalogue catalogue = readGameCatalogue(o.data);
  const std::vector<std::string> levels = autoplayLevels(catalogue.levels, o.level);
  if (levels.empty()) {
    std::fprintf(stderr, "veldrun: no level \"%s\" in the level catalogue (veldrun list levels)\n", o.level.c_str());
    return 2;
  }
  std::vector<LevelRun> runs;
  for (const std::string& level : levels) {
    // The first catalogue state of the level; enter() needs it only for levels without home
    // buttons.
    std::string firstState;
    for (const auto& s : catalogue.states)
      if (stateOfLevel(s, level)) {
        firstState = s;
        break;
      }
    // A fresh game per level, seeded: the same seed plays the same run.
    engine::WorldConfig config;
    config.dataRoot = o.data;
    // Kept in memory, so no progress from disk or from the level before reaches this run.
    config.prefs = std::make_shared<engine::InMemoryKeyValueStore>();
    config.log = o.quiet ? std::shared_ptr<engine::Logger>(std::make_shared<QuietLog>())
                         : std::shared_ptr<engine::Logger>(std::make_shared<engine::ConsoleLog>(stdout));
    config.randomSeed = o.seed;
    auto platform = std::make_shared<engine::platform::FakePlatform>();
    platform->setUser("autopilot");
    config.platform = platform;
    auto vr = std::make_shared<engine::vr::FakeVrInput>();
    config.vrInput = vr;
    engine::World world(config);
    auto hooks = std::make_shared<GameHooks>(world, nullptr, nullptr);
    GameProbe probe = hooks->probe();
    // Declared before the recorder that writes to it, so it is destroyed after it, also on the
    // early returns.
    std::ofstream traceOut;
    std::unique_ptr<TraceRecorder> recorder;
    const std::string traceFile = traceFileFor(o.traceFile, level, levels.size() > 1);
    if (!traceFile.empty()) {
      traceOut.open(traceFile, std::ios::binary | std::ios::trunc);
      if (!traceOut) {
        std::fprintf(stderr, "veldrun: cannot write the trace %s\n", traceFile.c_str());
        return 2;
      }
      recorder = std::make_unique<TraceRecorder>(world, traceOut, 1.0 / 30, makeTraceSources(world));
    }
    if (!world.start("Init")) {
      std::fprintf(stderr, "veldrun: the start-up scene \"Init\" does not load from %s\n", o.data.c_str());
      return 2;
    }
    auto sight = makePilotSight(world);
    // The callback looks at `recorder` on each frame; it is null when no trace was asked for.
    Pilot pilot(world, *vr, probe, *sight, static_cast<float>(1.0 / o.fps), [&](double t) {
      if (recorder) recorder->afterFrame(t);
    });
    if (probe.attach) probe.attach();
    sight->attach();
    LevelRun run;
    // Names the level for the failure cases below; play() returns a record of its own that
    // replaces this one.
    run.level = level;
    std::string why;
    if (!pilot.boot()) {
      run.stuck = AutoplayStuck{"", {}, "the game did not reach home"};
    } else if (!pilot.enter(level, firstState, why)) {
      run.stuck = AutoplayStuck{"", {}, why};
    } else {
      run = pilot.play(level, o.levelSeconds);
    }
    // Set after play(), whose result would overwrite it, and before the hooks are detached.
    run.objectivesDone = hooks->facts().objectivesDone;
    // Everything attached to the world lets go before shutdown.
    sight->detach();
    recorder.reset();
    hooks->detach();
    world.shutdown();
    std::printf("%s\n", autoplayText(run).c_str());
    // Shows each result as its level ends, even when the output is piped.
    std::fflush(stdout);
    runs.push_back(std::move(run));
  }
  int completed = 0;
  for (const auto& r : runs) completed += r.completed ? 1 : 0;
  std::printf("veldrun: autoplay: %d of %zu level(s) completed (seed %llu)\n", completed, runs.size(),
              static_cast<unsigned long long>(o.seed));
  // A report that cannot be written is announced but does not change the exit code.
  if (!o.jsonFile.empty() && !writeTextFile(o.jsonFile, autoplayJson(runs, o.seed)))
    std::fprintf(stderr, "veldrun: cannot write %s\n", o.jsonFile.c_str());
  return completed == static_cast<int>(runs.size()) ? 0 : 1;
}

}  // namespace app
