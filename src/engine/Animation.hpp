#pragma once
// Animation state: animator controllers (data in data/animators/<Name>.json), animators,
// timelines of bound callbacks and play-only animations. Everything advances in the
// animation phase with scaled time, so it stands still at time scale 0.
//
// Controller file:
//   {"defaultState": "Idle",
//    "states": [{"name": "Fire", "length": 0.25, "loop": true,
//                "events": [{"time": 0.0, "name": "shootGun", "int": 1, "float": 0.5, "text": "x"}]}],
//    "transitions": [{"from": "Idle", "to": "Fire", "trigger": "t", "bool": {"name": "shoot", "value": true},
//                     "atEnd": false}]}
// "from" absent, "" or "*" means any state. An event fires in the step in which the clip time
// reaches it; events at 0 fire in the first step of each clip iteration.
// Holds: AnimationEvent, AnimationStateDef, AnimationTransitionDef, AnimatorControllerDef,
// AnimatedComponent, AnimationSystem, Animator, Timeline, SimpleAnimation.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/CallbackList.hpp"
#include "engine/Object.hpp"
#include "engine/World.hpp"

namespace engine {

struct AnimationEvent {
  std::string name;
  std::optional<int> intArg;
  std::optional<float> floatArg;
  std::string textArg;
};

struct AnimationStateDef {
  std::string name;
  float length = 1;  // seconds; 0 ends at once
  bool loop = false;
  // Clip times in seconds; need not be sorted (they fire in time order, ties in list order).
  std::vector<std::pair<float, AnimationEvent>> events;
};

struct AnimationTransitionDef {
  std::string from;  // a state name; "" or "*" = from any state (never into the state it is in)
  std::string to;
  std::string trigger;                                 // consumed when the transition is taken
  std::optional<std::pair<std::string, bool>> whenBool;  // {name, value}
  bool onlyAtEnd = false;  // only once the clip has ended (each loop end for looping clips)
};

struct AnimatorControllerDef {
  std::string name;
  std::string defaultState;  // empty: the first state
  std::vector<AnimationStateDef> states;
  // Checked in list order; the first that applies is taken.
  std::vector<AnimationTransitionDef> transitions;

  int stateIndex(std::string_view stateName) const noexcept;  // -1 if unknown
  int defaultStateIndex() const noexcept;                      // -1 without states
};
using AnimatorControllerPtr = std::shared_ptr<const AnimatorControllerDef>;

// Reads a controller document; problems go to the context (file and JSON path). Null when the
// document is unusable (no states); otherwise bad entries are left out and the rest is kept.
std::shared_ptr<AnimatorControllerDef> parseAnimatorController(const DataValue& document, std::string name,
                                                               LoadContext& context);
// Lets scene data name controllers: "<dataRoot>/animators/<name>.json" is read on first use.
void installAnimatorLoader(World& world);

// A component that advances with scaled time in the animation phase while active and enabled.
class AnimatedComponent : public Component {
public:
  virtual void animate(double scaledDelta) = 0;

protected:
  AnimatedComponent() = default;
  AnimatedComponent(const AnimatedComponent&) = default;
  void onEnabled() override;
  void onDisabled() override;
};

// Steps every animated component in creation order; reports unhandled animation events.
class AnimationSystem final : public WorldService {
public:
  explicit AnimationSystem(World& world) : world_(world) {}
  void step(Phase phase) override;

  void add(AnimatedComponent& component);
  void remove(AnimatedComponent& component) noexcept;
  std::size_t memberCount() const noexcept { return members_.size(); }
  // Logs an error the first time an event name finds no handler.
  void reportUnhandled(const SceneObject& object, const AnimationEvent& event);

private:
  World& world_;
  std::vector<AnimatedComponent*> members_;  // creation order
  std::vector<AnimatedComponent*> pass_;
  std::vector<std::string> reported_;
};

// A state machine over a controller. Disabled, it neither advances nor fires events, and it keeps
// its state and parameters until enabled again.
class Animator final : public AnimatedComponent {
public:
  Animator() = default;
  // Settings are copied; the clone starts in the default state with no parameters set.
  Animator(const Animator& other) : AnimatedComponent(other), controller_(other.controller_) {}

  const AnimatorControllerPtr& controller() const noexcept { return controller_; }
  // Enters the controller's default state; parameters are kept.
  void setController(AnimatorControllerPtr controller);
  // Kept until a transition consumes it or it is reset.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool isTriggerSet(std::string_view name) const noexcept;
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const noexcept;  // false when never set
  // Back to the default state with every parameter cleared.
  void restart();

  // Empty without a controller.
  std::string_view currentState() const noexcept;
  double stateTime() const noexcept { return time_; }
  // Times a state was entered (the default state included); for tests.
  std::uint64_t stateEntries() const noexcept { return entries_; }
  // Delivers the event as the animation step would: to the first enabled component of this
  // object whose onAnimationEvent returns true. Returns whether one handled it.
  bool fireEvent(const AnimationEvent& event);

  void animate(double scaledDelta) override;

private:
  friend void registerPresentationTypes(TypeRegistry&);
  struct Parameter {
    std::string name;
    bool value;
  };
  static Parameter* findParam(std::vector<Parameter>& list, std::string_view name) noexcept;
  static const Parameter* findParam(const std::vector<Parameter>& list, std::string_view name) noexcept;
  void ensureStarted();
  void enterState(int index);
  bool takeTransition(bool atEnd);
  // Fires events of `state` in (from, to], or [from, to] when `inclusive`. False if a handler
  // changed this animator's state or switched it off.
  bool fireRange(const AnimationStateDef& state, double from, double to, bool inclusive);

  AnimatorControllerPtr controller_;
  const AnimatorControllerDef* started_ = nullptr;  // the controller the state below belongs to
  int state_ = -1;
  double time_ = 0;
  bool fresh_ = true;  // the running clip iteration has not advanced yet (events at 0 still due)
  std::uint64_t entries_ = 0;
  std::uint64_t generation_ = 0;  // changes on every state entry
  std::vector<Parameter> triggers_;
  std::vector<Parameter> bools_;
  // The started controller's transitions by index (resolved once, read every frame): the state
  // they leave (kAnyState, or the first state of that name) and enter (-1 unknown), and the
  // trigger and bool they test (-1 none). `stateKey_` holds each state's first same-named index.
  static constexpr int kAnyState = -1;
  static constexpr int kNoState = -2;
  struct Link {
    int from;
    int to;
    int trigger;
    int boolean;
  };
  std::vector<Link> links_;
  std::vector<int> stateKey_;
  void resolveLinks();
};

// Cues of bound callbacks on scaled time (cinematics). A cue fires in the step in which the
// play time reaches its time; cues at 0 fire in the first step after play(). Disabling stops it.
class Timeline final : public AnimatedComponent {
public:
  struct Cue {
    float time = 0;
    CallbackList callbacks;
  };
  Timeline() = default;
  Timeline(const Timeline& other)
      : AnimatedComponent(other), cues_(other.cues_), playOnEnable_(other.playOnEnable_), duration_(other.duration_) {}

  void setCues(std::vector<Cue> cues);
  const std::vector<Cue>& cues() const noexcept { return cues_; }
  void setPlayOnEnable(bool value) noexcept { playOnEnable_ = value; }
  bool playOnEnable() const noexcept { return playOnEnable_; }
  // Plays at least this long; the end is the later of this and the last cue.
  void setDuration(float seconds) noexcept { duration_ = seconds; }
  void play();
  void stop() noexcept { playing_ = false; }
  bool isPlaying() const noexcept { return playing_; }
  double playTime() const noexcept { return time_; }
  std::uint32_t playCount() const noexcept { return plays_; }

  void onEnabled() override;
  void onDisabled() override;
  void remapRefs(const RefRemap& remap) override;
  void animate(double scaledDelta) override;

private:
  friend void registerPresentationTypes(TypeRegistry&);
  std::vector<Cue> cues_;
  bool playOnEnable_ = false;
  float duration_ = 0;
  bool playing_ = false;
  std::uint32_t plays_ = 0;
  double time_ = 0;
  std::vector<std::size_t> order_;  // cue indices by time, made at play()
  std::size_t next_ = 0;            // first cue in order_ not yet fired
};

// Play-only animation: counts as playing for its length of scaled time. Disabling stops it.
class SimpleAnimation final : public AnimatedComponent {
public:
  SimpleAnimation() = default;
  SimpleAnimation(const SimpleAnimation& other)
      : AnimatedComponent(other), length_(other.length_), playOnEnable_(other.playOnEnable_) {}

  void setLength(float seconds) noexcept { length_ = seconds < 0 ? 0 : seconds; }
  float length() const noexcept { return length_; }
  void play();
  void stop() noexcept { playing_ = false; }
  bool isPlaying() const noexcept { return playing_; }
  std::uint32_t playCount() const noexcept { return plays_; }

  void onEnabled() override;
  void onDisabled() override;
  void animate(double scaledDelta) override;

private:
  friend void registerPresentationTypes(TypeRegistry&);
  float length_ = 1;
  bool playOnEnable_ = false;
  bool playing_ = false;
  double time_ = 0;
  std::uint32_t plays_ = 0;
};

}  // namespace engine
