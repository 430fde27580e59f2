/*
 * Turns animator controller JSON into definitions and advances the components that play over
 * scaled time. AnimationSystem::step calls animate on a copy of its member list; an Animator then
 * takes at most one transition, plays its clip in segments up to each clip end, fires the events
 * passed on the way and may take another transition at each end. Transitions are read through
 * indices that resolveLinks prepares, so ensureStarted has to run before takeTransition. Event
 * handlers and cue callbacks may restart, switch off or refill the component that called them, so
 * the loops recheck its state and a counter after each call.
 */
#include "engine/Animation.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <numeric>
#include <set>

#include "engine/DataReader.hpp"
#include "engine/Json.hpp"
#include "engine/SceneLoader.hpp"

namespace engine {

namespace {
// Clip iterations one step may run through (long steps over short loops); beyond it the rest
// of the step is dropped so that zero-length cycles cannot hang a frame.
constexpr int kMaxSegments = 1024;

bool isAnyState(std::string_view from) noexcept { return from.empty() || from == "*"; }
}  // namespace

// ---- controller data ---------------------------------------------------------------

int AnimatorControllerDef::stateIndex(std::string_view stateName) const noexcept {
  // The first match wins, so with duplicate names only the lowest index is ever returned;
  // resolveLinks builds stateKey_ on this.
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorControllerDef::defaultStateIndex() const noexcept {
  if (states.empty()) return -1;
  int i = stateIndex(defaultState);
  // An unknown default name falls back to the first state, so -1 comes back only for a controller
  // without states. Callers cast the result to an unsigned index and must rule out that case
  // first.
  return i >= 0 ? i : 0;
}

namespace {

// False means the caller drops the event. Reading goes on after a bad field so that one load
// reports the other problems of the entry too.
bool readEvent(DataReader& r, const Json& entry, float clipLength, const std::string& path,
               std::pair<float, AnimationEvent>& out) {
  if (!r.expectObject(entry, path)) return false;
  r.checkKeys(entry, {"time", "name", "int", "float", "text"}, path);
  bool ok = r.reqName(entry, "name", out.second.name, path);
  // The time is required but is read with an optional reader, so its absence has to be tested
  // separately.
  if (!jsonFind(entry, "time")) {
    r.error(jsonPathJoin(path, "time"), "missing");
    ok = false;
  } else if (r.optFloat(entry, "time", out.first, path)) {
    // Both ends are allowed: in a clip of length 0.25 an event at 0.25 is kept and fires as the
    // clip ends, while one at 0.3 is refused.
    if (out.first < 0 || out.first > clipLength) {
      r.error(jsonPathJoin(path, "time"), "outside the clip (0 to its length)");
      ok = false;
    }
  } else {
    ok = false;
  }
  // Testing for the key first leaves intArg unset when it is absent, so a handler can tell "not
  // given" from 0. The float below works the same way.
  if (jsonFind(entry, "int")) {
    int i = 0;
    if (r.optInt(entry, "int", i, path))
      out.second.intArg = i;
    else
      ok = false;
  }
  if (jsonFind(entry, "float")) {
    float f = 0;
    if (r.optFloat(entry, "float", f, path))
      out.second.floatArg = f;
    else
      ok = false;
  }
  // The read stands left of && so that it runs, and reports, even when an earlier field has
  // already failed.
  ok = r.optString(entry, "text", out.second.textArg, path) && ok;
  return ok;
}

// Only a non-object entry or a bad name drops the state. Problems with the length, the loop flag
// or single events are reported and the state is kept.
bool readState(DataReader& r, const Json& entry, const std::string& path, AnimationStateDef& out) {
  if (!r.expectObject(entry, path)) return false;
  r.checkKeys(entry, {"name", "length", "loop", "events"}, path);
  bool ok = r.reqName(entry, "name", out.name, path);
  // The length must be settled before the events, which are checked against it. A length of -2
  // becomes 0, after which an event at 0 passes and one at 0.1 is refused.
  if (r.optFloat(entry, "length", out.length, path) && out.length < 0) {
    r.error(jsonPathJoin(path, "length"), "must not be negative");
    out.length = 0;
  }
  r.optBool(entry, "loop", out.loop, path);
  if (const Json* events = jsonFind(entry, "events")) {
    std::string ep = jsonPathJoin(path, "events");
    if (!events->is_array()) {
      r.error(ep, "expected an array, found " + jsonTypeName(*events));
    } else {
      for (std::size_t i = 0; i < events->size(); ++i) {
        std::pair<float, AnimationEvent> e;
        if (readEvent(r, (*events)[i], out.length, jsonPathJoin(ep, i), e)) out.events.push_back(std::move(e));
      }
    }
  }
  return ok;
}

// Needs def to hold all its states already, because both state names are looked up in it. One bad
// field drops the whole transition.
bool readTransition(DataReader& r, const Json& entry, const AnimatorControllerDef& def, const std::string& path,
                    AnimationTransitionDef& out) {
  if (!r.expectObject(entry, path)) return false;
  r.checkKeys(entry, {"from", "to", "trigger", "bool", "atEnd"}, path);
  bool ok = r.optString(entry, "from", out.from, path);
  if (ok && !isAnyState(out.from) && def.stateIndex(out.from) < 0) {
    r.error(jsonPathJoin(path, "from"), "unknown state \"" + out.from + "\"");
    ok = false;
  }
  if (r.reqName(entry, "to", out.to, path)) {
    if (def.stateIndex(out.to) < 0) {
      r.error(jsonPathJoin(path, "to"), "unknown state \"" + out.to + "\"");
      ok = false;
    }
  } else {
    ok = false;
  }
  ok = r.optString(entry, "trigger", out.trigger, path) && ok;
  if (const Json* b = jsonFind(entry, "bool")) {
    std::string bp = jsonPathJoin(path, "bool");
    std::string name;
    bool value = true;
    if (!r.expectObject(*b, bp)) {
      ok = false;
    } else {
      r.checkKeys(*b, {"name", "value"}, bp);
      bool bok = r.reqName(*b, "name", name, bp);
      if (!jsonFind(*b, "value")) {
        r.error(jsonPathJoin(bp, "value"), "missing");
        bok = false;
      } else {
        bok = r.optBool(*b, "value", value, bp) && bok;
      }
      // A condition that was only half read fails the transition; keeping it without its bool test
      // would let it be taken when it should wait.
      if (bok)
        out.whenBool = std::make_pair(std::move(name), value);
      else
        ok = false;
    }
  }
  ok = r.optBool(entry, "atEnd", out.onlyAtEnd, path) && ok;
  return ok;
}

}  // namespace

std::shared_ptr<AnimatorControllerDef> parseAnimatorController(const DataValue& documentValue, std::string name,
                                                               LoadContext& context) {
  const Json& document = jsonOf(documentValue);
  DataReader r(context);
  if (!document.is_object()) {
    r.error("", "expected an object with \"states\"");
    return nullptr;
  }
  r.checkKeys(document, {"defaultState", "states", "transitions"}, "");
  auto def = std::make_shared<AnimatorControllerDef>();
  def->name = std::move(name);
  const Json* states = jsonFind(document, "states");
  if (!states || !states->is_array() || states->empty()) {
    r.error("states", "expected a non-empty array of states");
    return nullptr;
  }
  for (std::size_t i = 0; i < states->size(); ++i) {
    std::string p = jsonPathJoin("states", i);
    AnimationStateDef s;
    if (!readState(r, (*states)[i], p, s)) continue;
    // The first state of a name stays and later ones are dropped, so names are unique in a parsed
    // controller.
    if (def->stateIndex(s.name) >= 0) {
      r.error(jsonPathJoin(p, "name"), "duplicate state \"" + s.name + "\"");
      continue;
    }
    def->states.push_back(std::move(s));
  }
  if (def->states.empty()) return nullptr;
  if (r.optString(document, "defaultState", def->defaultState, "") && !def->defaultState.empty() &&
      def->stateIndex(def->defaultState) < 0) {
    r.error("defaultState", "unknown state \"" + def->defaultState + "\"");
    def->defaultState.clear();
  }
  // Covers both a default that was not given and an unknown one cleared above. This precedes the
  // transitions only by convention, but the states must come before both.
  if (def->defaultState.empty()) def->defaultState = def->states.front().name;
  if (const Json* transitions = jsonFind(document, "transitions")) {
    if (!transitions->is_array()) {
      r.error("transitions", "expected an array, found " + jsonTypeName(*transitions));
    } else {
      for (std::size_t i = 0; i < transitions->size(); ++i) {
        AnimationTransitionDef t;
        if (readTransition(r, (*transitions)[i], *def, jsonPathJoin("transitions", i), t))
          def->transitions.push_back(std::move(t));
      }
    }
  }
  return def;
}

void installAnimatorLoader(World& world) {
  // The loader keeps this raw pointer, so it must not be called once the world is gone. The failed
  // set is shared because std::function may be copied and the copies must agree. AssetStore::find
  // stores successes only, so failures have to be remembered here.
  World* w = &world;
  // Files that failed are not read (and reported) again for every reference.
  auto failed = std::make_shared<std::set<std::string, std::less<>>>();
  world.assets().setLoader<AnimatorControllerDef>(
      [w, failed](std::string_view name) -> std::shared_ptr<AnimatorControllerDef> {
        // An unset data root is not recorded as a failure, so the same name can still load after
        // the root is set.
        if (w->dataRoot().empty() || failed->count(name)) return nullptr;
        if (!isPlainAssetName(name)) {
          failed->emplace(name);
          w->logError("Animator:: controller name \"" + std::string(name) + "\" is not a plain file name");
          return nullptr;
        }
        std::filesystem::path file = w->dataRoot() / "animators" / (std::string(name) + ".json");
        std::error_code ec;
        // The error_code overload does not throw; a path that cannot be examined counts as no
        // regular file.
        if (!std::filesystem::is_regular_file(file, ec)) {
          failed->emplace(name);
          return nullptr;  // the referring field reports the missing asset
        }
        LoadContext ctx(*w, file.string());
        Json doc;
        std::shared_ptr<AnimatorControllerDef> def;
        if (readJsonFile(file, doc, ctx)) def = parseAnimatorController(doc, std::string(name), ctx);
        // Records unreadable and unusable documents alike. A controller with some bad entries is
        // not null, so it is returned and stored by the asset store.
        if (!def) failed->emplace(name);
        return def;
      });
}

// ---- animation system ---------------------------------------------------------------

void AnimatedComponent::onEnabled() { world().service<AnimationSystem>().add(*this); }

void AnimatedComponent::onDisabled() {
  if (auto* system = world().findService<AnimationSystem>()) system->remove(*this);
}

void AnimationSystem::add(AnimatedComponent& component) {
  // Binary search by creation sequence keeps members_ sorted however late a component is enabled.
  // It also lands on the component itself if it is already listed, which makes a second add
  // harmless.
  auto at = std::lower_bound(members_.begin(), members_.end(), &component,
                             [](const AnimatedComponent* a, const AnimatedComponent* b) {
                               return a->creationSequence() < b->creationSequence();
                             });
  if (at != members_.end() && *at == &component) return;
  members_.insert(at, &component);
}

void AnimationSystem::remove(AnimatedComponent& component) noexcept {
  auto it = std::find(members_.begin(), members_.end(), &component);
  if (it != members_.end()) members_.erase(it);
}

void AnimationSystem::step(Phase phase) {
  if (phase != Phase::Animation || members_.empty()) return;
  const double delta = world_.time().deltaTime();
  // With no time passing animate is not called at all, so transitions wait as well: a trigger set
  // at time scale 0 stays set until time runs again.
  if (delta <= 0) return;
  // Handlers may enable or disable members; those enabled now first advance next frame.
  pass_.assign(members_.begin(), members_.end());
  // Walking the copy keeps the iteration valid while handlers change members_. The check skips
  // members that an earlier one in this pass has disabled.
  for (AnimatedComponent* c : pass_)
    if (c->isActiveAndEnabled()) c->animate(delta);
}

void AnimationSystem::reportUnhandled(const SceneObject& object, const AnimationEvent& event) {
  // Remembered by event name alone, so a second object that lacks a handler for the same event
  // adds no line.
  if (std::find(reported_.begin(), reported_.end(), event.name) != reported_.end()) return;
  reported_.push_back(event.name);
  world_.logError("Animator::fireEvent:: no component of \"" + object.name() + "\" handles the animation event \"" +
                  event.name + "\"");
}

// ---- animator -------------------------------------------------------------------------

Animator::Parameter* Animator::findParam(std::vector<Parameter>& list, std::string_view name) noexcept {
  // The returned pointer is good only until the list grows.
  for (auto& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

const Animator::Parameter* Animator::findParam(const std::vector<Parameter>& list, std::string_view name) noexcept {
  for (const auto& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::setController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  // Forgetting the started controller makes ensureStarted enter the default state even when the
  // same controller is set again.
  started_ = nullptr;
  ensureStarted();
}

void Animator::setTrigger(std::string_view name) {
  // Names that no transition reads are stored too. A trigger set before there is a controller is
  // found by resolveLinks later and can still be consumed.
  if (Parameter* p = findParam(triggers_, name))
    p->value = true;
  else
    triggers_.push_back({std::string(name), true});
}

void Animator::resetTrigger(std::string_view name) {
  if (Parameter* p = findParam(triggers_, name)) p->value = false;
}

bool Animator::isTriggerSet(std::string_view name) const noexcept {
  const Parameter* p = findParam(triggers_, name);
  return p && p->value;
}

void Animator::setBool(std::string_view name, bool value) {
  if (Parameter* p = findParam(bools_, name))
    p->value = value;
  else
    bools_.push_back({std::string(name), value});
}

bool Animator::getBool(std::string_view name) const noexcept {
  const Parameter* p = findParam(bools_, name);
  return p && p->value;
}

void Animator::restart() {
  // Values are cleared in place; removing the entries would shift the slots that links_ refers to.
  for (auto& p : triggers_) p.value = false;
  for (auto& p : bools_) p.value = false;
  started_ = nullptr;
  ensureStarted();
}

std::string_view Animator::currentState() const noexcept {
  if (!controller_ || controller_->states.empty()) return {};
  // A const query cannot start the animator, so before the start it names the state that
  // ensureStarted would enter. The view points into the controller's own string.
  if (started_ != controller_.get() || state_ < 0 || state_ >= static_cast<int>(controller_->states.size()))
    return controller_->states[static_cast<std::size_t>(controller_->defaultStateIndex())].name;
  return controller_->states[static_cast<std::size_t>(state_)].name;
}

void Animator::ensureStarted() {
  if (!controller_ || controller_->states.empty()) {
    started_ = nullptr;
    state_ = -1;
    return;
  }
  // Already running this controller: state and time are left alone, which makes the call cheap
  // enough for every animate.
  if (started_ == controller_.get() && state_ >= 0 && state_ < static_cast<int>(controller_->states.size())) return;
  started_ = controller_.get();
  resolveLinks();
  enterState(controller_->defaultStateIndex());
}

// With states Idle and Fire and empty parameter lists, a first transition from Idle to Fire on
// trigger "t" and bool "shoot" becomes {0, 1, 0, 0}; without the bool it would be {0, 1, 0, -1}.
void Animator::resolveLinks() {
  const AnimatorControllerDef& def = *controller_;
  // The parameters the transitions read exist from the start (unset), so that setting one
  // during play finds its slot instead of growing the lists; the lists only ever grow, so the
  // indices stay valid.
  auto slot = [](std::vector<Parameter>& list, const std::string& name) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].name == name) return static_cast<int>(i);
    list.push_back({name, false});
    return static_cast<int>(list.size() - 1);
  };
  links_.clear();
  links_.reserve(def.transitions.size());
  for (const AnimationTransitionDef& t : def.transitions) {
    Link l{kAnyState, def.stateIndex(t.to), -1, -1};
    if (!isAnyState(t.from)) {
      const int from = def.stateIndex(t.from);
      // stateIndex gives -1 for an unknown name, the same number as kAnyState. Without the swap to
      // kNoState such a transition would apply from every state.
      l.from = from < 0 ? kNoState : from;
    }
    if (!t.trigger.empty()) l.trigger = slot(triggers_, t.trigger);
    if (t.whenBool) l.boolean = slot(bools_, t.whenBool->first);
    links_.push_back(l);
  }
  stateKey_.clear();
  stateKey_.reserve(def.states.size());
  // For states named A, B, A this holds 0, 1, 0, so transitions leaving A also apply in the third
  // state.
  for (const AnimationStateDef& st : def.states) stateKey_.push_back(def.stateIndex(st.name));
}

void Animator::enterState(int index) {
  state_ = index;
  time_ = 0;
  fresh_ = true;
  // Counted even when a state is entered again from itself, so fireRange notices a handler that
  // restarts the same state.
  ++entries_;
  ++generation_;
}

// Needs a controller and a valid state_. Takes the first transition in list order whose conditions
// all hold, and enters its target.
bool Animator::takeTransition(bool atEnd) {
  const AnimatorControllerDef& def = *controller_;
  if (started_ != &def || links_.size() != def.transitions.size()) resolveLinks();
  const int current = stateKey_[static_cast<std::size_t>(state_)];
  for (std::size_t i = 0; i < links_.size(); ++i) {
    const AnimationTransitionDef& t = def.transitions[i];
    const Link& l = links_[i];
    if (t.onlyAtEnd && !atEnd) continue;
    const bool any = l.from == kAnyState;
    if (!any && l.from != current) continue;
    // A transition from any state would otherwise re-enter its target each step while its bool
    // holds. One that names its source may lead back to it and restart the clip.
    if (l.to < 0 || (any && l.to == state_)) continue;
    if (l.trigger >= 0 && !triggers_[static_cast<std::size_t>(l.trigger)].value) continue;
    // A bool that was never set reads as false, so a transition waiting for false applies at once.
    if (l.boolean >= 0 && bools_[static_cast<std::size_t>(l.boolean)].value != t.whenBool->second) continue;
    // Consumed only after every test has passed: a trigger held back by its bool or by atEnd stays
    // set for a later step.
    if (l.trigger >= 0) triggers_[static_cast<std::size_t>(l.trigger)].value = false;
    enterState(l.to);
    return true;
  }
  return false;
}

bool Animator::fireRange(const AnimationStateDef& state, double from, double to, bool inclusive) {
  // Each round scans for the earliest event after the last one fired, so the list needs no
  // sorting. Events at 0.2, 0.1 and 0.2 fire as indices 1, 0, 2. The caller must keep the state
  // alive while handlers run.
  if (state.events.empty()) return true;
  const std::uint64_t generation = generation_;
  const AnimatorControllerDef* controller = controller_.get();
  // Next event by (time, list position) after the last one fired; lists are short.
  double lastTime = -std::numeric_limits<double>::infinity();
  std::size_t lastIndex = 0;
  bool any = false;
  for (;;) {
    std::size_t best = state.events.size();
    double bestTime = 0;
    for (std::size_t i = 0; i < state.events.size(); ++i) {
      const double t = state.events[i].first;
      // The start is normally excluded because the previous step has covered it: an event at 0.1
      // fires in (0, 0.1] and not again in (0.1, 0.2].
      if ((inclusive ? t < from : t <= from) || t > to) continue;
      if (any && (t < lastTime || (t == lastTime && i <= lastIndex))) continue;
      if (best == state.events.size() || t < bestTime) {
        best = i;
        bestTime = t;
      }
    }
    if (best == state.events.size()) return true;
    any = true;
    lastTime = bestTime;
    lastIndex = best;
    // Lets a handler that asks for stateTime see the event's own time; animate moves on to the end
    // of the range afterwards.
    time_ = bestTime;
    fireEvent(state.events[best].second);
    // The controller is compared as well because setting a null one enters no state and leaves
    // generation_ unchanged.
    if (!isActiveAndEnabled() || generation_ != generation || controller_.get() != controller) return false;
  }
}

void Animator::animate(double scaledDelta) {
  if (!controller_ || controller_->states.empty()) return;
  const AnimatorControllerPtr hold = controller_;  // a handler may replace the controller
  ensureStarted();
  {
    const AnimationStateDef& s = hold->states[static_cast<std::size_t>(state_)];
    // True while a finished clip rests on its end, so an atEnd transition whose trigger or bool
    // comes later can still be taken. A state just entered is not finished, even at length 0.
    const bool holdingEnd = !(s.loop && s.length > 0) && !fresh_ && time_ >= s.length;
    takeTransition(holdingEnd);
  }
  double left = scaledDelta;
  for (int segment = 0; segment < kMaxSegments && left > 0; ++segment) {
    const AnimationStateDef& s = hold->states[static_cast<std::size_t>(state_)];
    const double length = s.length > 0 ? s.length : 0.0;
    const bool looping = s.loop && length > 0;
    // A fresh clip of length 0 gets past this once, so that its events at 0 fire.
    if (!looping && !fresh_ && time_ >= length) return;  // a finished clip holds its last frame
    const double from = time_;
    const double target = from + left;
    // Example: a loop of 0.25 at time 0.2 with 0.1 left stops at 0.25 and keeps 0.05, which the
    // next segment plays from 0.
    const bool reachesEnd = target >= length;
    const double until = reachesEnd ? length : target;
    const bool inclusive = fresh_;
    // Cleared before events fire, since a handler that enters a state sets it again for that
    // state.
    fresh_ = false;
    left -= until - from;
    // When a handler has changed the state, the rest of the step is dropped and the new state
    // first advances in the next one.
    if (!fireRange(s, from, until, inclusive)) return;
    time_ = until;
    if (!reachesEnd) return;
    // The time left over is played in the new state within the same step.
    if (takeTransition(true)) continue;
    if (!looping) return;
    time_ = 0;  // next loop; its events at 0 fire when it advances
    fresh_ = true;
  }
}

bool Animator::fireEvent(const AnimationEvent& event) {
  SceneObject& o = object();
  // The count is read again on each pass because a handler may add or remove components.
  for (std::size_t i = 0; i < o.componentCount(); ++i) {
    Component& c = o.componentAt(i);
    if (c.isActiveAndEnabled() && c.onAnimationEvent(event)) return true;
  }
  world().service<AnimationSystem>().reportUnhandled(o, event);
  return false;
}

// ---- timeline -----------------------------------------------------------------------

void Timeline::setCues(std::vector<Cue> cues) {
  cues_ = std::move(cues);
  // While stopped nothing needs sorting, since play() does it. While playing, cues at or before
  // the current time count as passed: at time 2, new cues at 1, 2 and 3 leave only the last to
  // fire.
  if (!playing_) return;
  order_.resize(cues_.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  std::stable_sort(order_.begin(), order_.end(),
                   [this](std::size_t a, std::size_t b) { return cues_[a].time < cues_[b].time; });
  next_ = 0;
  while (next_ < order_.size() && cues_[order_[next_]].time <= time_) ++next_;
}

void Timeline::play() {
  order_.resize(cues_.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  // A stable sort fires cues of equal time in list order.
  std::stable_sort(order_.begin(), order_.end(),
                   [this](std::size_t a, std::size_t b) { return cues_[a].time < cues_[b].time; });
  next_ = 0;
  time_ = 0;
  playing_ = true;
  // Tells an animate call that is still running further up the stack that a callback has restarted
  // the timeline.
  ++plays_;
}

void Timeline::onEnabled() {
  AnimatedComponent::onEnabled();
  if (playOnEnable_) play();
}

void Timeline::onDisabled() {
  // Enabling again does not resume from here; play() has to run and starts at 0.
  playing_ = false;
  AnimatedComponent::onDisabled();
}

void Timeline::remapRefs(const RefRemap& remap) {
  for (auto& cue : cues_) cue.callbacks.remap(remap);
}

void Timeline::animate(double scaledDelta) {
  if (!playing_) return;
  const std::uint32_t run = plays_;
  time_ += scaledDelta;
  // order_ holds indices into cues_, so the size test stops an index beyond a shorter list from
  // being used.
  while (next_ < order_.size() && order_[next_] < cues_.size() && cues_[order_[next_]].time <= time_) {
    // next_ moves on before the callback, because setCues may reset it there and a later increment
    // would skip a cue.
    const std::size_t index = order_[next_++];
    cues_[index].callbacks.invoke();  // runs over a copy, so a cue may replace the cues
    if (!playing_ || plays_ != run || !isActiveAndEnabled()) return;
  }
  // With duration 1 and a last cue at 3 the end is 3; with duration 5 it is 5.
  double end = duration_;
  for (const auto& cue : cues_) end = std::max(end, static_cast<double>(cue.time));
  if (next_ >= order_.size() && time_ >= end) playing_ = false;
}

// ---- simple animation ----------------------------------------------------------------

void SimpleAnimation::play() {
  // A disabled component is not stepped, so starting it would leave it playing without end.
  if (!isActiveAndEnabled()) return;
  playing_ = true;
  time_ = 0;
  ++plays_;
}

void SimpleAnimation::onEnabled() {
  AnimatedComponent::onEnabled();
  if (playOnEnable_) play();
}

void SimpleAnimation::onDisabled() {
  playing_ = false;
  AnimatedComponent::onDisabled();
}

void SimpleAnimation::animate(double scaledDelta) {
  if (!playing_) return;
  time_ += scaledDelta;
  // A length of 0 therefore still counts as playing until the first step after play().
  if (time_ >= length_) playing_ = false;
}

}  // namespace engine
