/*
 * Owns the objects, scene catalogue and services of one world and runs them frame by frame.
 * Components that appear while a build is open wait in pendingRefresh_; when the outermost build
 * closes, refresh() brings each to its created and enabled state. step() drives the phases, and
 * updatePass() calls running components from lists it rebuilds only after something started or
 * stopped. Destruction has two stages: destroyBatch() runs callbacks and marks things dead, then
 * freeDestroyed() releases the memory at the end of the frame, so raw pointers in use during a
 * frame stay readable.
 */
#include "engine/World.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Assert.hpp"
#include "engine/Clock.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Platform.hpp"
#include "engine/Prefs.hpp"
#include "engine/PresentationTypes.hpp"
#include "engine/Random.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/VrInput.hpp"

namespace engine {

namespace {
// One current world per thread, so worlds stepped on different threads do not disturb each other's
// pointer.
thread_local World* g_current = nullptr;

// The capture sink of a logger: itself, or the first capture of a fanout.
LogCapture* findCapture(Logger* logger) {
  // Searches depth first through nested fanouts, so the first capture in sink order wins; null
  // when there is none.
  if (auto* c = dynamic_cast<LogCapture*>(logger)) return c;
  if (auto* f = dynamic_cast<LogFanout*>(logger))
    for (const auto& sink : f->sinks())
      if (auto* c = findCapture(sink.get())) return c;
  return nullptr;
}
const std::string kEmpty;
// Scene ids: 1 is the scene that survives loads, -1 marks template roots, and an active id of 0
// means that no scene is active.
constexpr int kKeptScene = 1;
constexpr int kTemplateScene = -1;
}  // namespace

World* World::current() noexcept { return g_current; }

World::World(WorldConfig config)
    : config_(std::move(config)),
      dataRoot_(config_.dataRoot),
      types_(config_.types ? config_.types : &TypeRegistry::global()),
      previousCurrent_(g_current),
      routines_(*this) {
  // previousCurrent_ was read in the initializer list, before this assignment, so the destructor
  // can put the earlier world back. The world becomes current first because the setup below
  // already runs code that may ask for it.
  g_current = this;
  log_ = config_.log ? config_.log : std::make_shared<LogCapture>();
  capture_ = findCapture(log_.get());
  // The lambda holds this world's address, which is why the destructor and setLogger() take the
  // frame source away again.
  if (capture_) capture_->setFrameSource([this] { return time_.frameCount(); });
  previousSink_ = Log::setSink(log_.get());
  prefs_ = config_.prefs ? config_.prefs : std::make_shared<InMemoryKeyValueStore>();
  vr_ = config_.vrInput ? config_.vrInput : std::make_shared<vr::FakeVrInput>();
  platform_ = config_.platform ? config_.platform : std::make_shared<platform::FakePlatform>();
  clock_ = config_.clock ? config_.clock : std::make_shared<FakeClock>();
  random_ = config_.random ? config_.random : std::make_shared<ScriptedRandom>(config_.randomSeed);
  scenes_.push_back({kKeptScene, "DontDestroyOnLoad"});
  defineLayer(0, "Default");
  installPresentationAssets(*this);  // named clips, sprites, materials and controllers from data
  if (!dataRoot_.empty()) {
    LoadContext ctx(*this, (dataRoot_ / "project.json").string());
    Json project;
    std::error_code fec;
    // Testing for existence first lets a data root without project.json pass quietly, instead of
    // as a failed read.
    if (std::filesystem::exists(dataRoot_ / "project.json", fec) && readJsonFile(dataRoot_ / "project.json", project, ctx)) {
      if (project.contains("layers") && project["layers"].is_object()) {
        for (auto it = project["layers"].begin(); it != project["layers"].end(); ++it) {
          // A value such as 32, or one that is not an integer, is reported and skipped; the
          // remaining layers are still defined.
          const std::optional<std::int32_t> n = jsonGetInt(project["layers"], it.key());
          if (!n || *n < 0 || *n > 31)
            ctx.error("layers." + it.key(), "expected a layer number 0-31");
          else
            defineLayer(*n, it.key());
        }
      }
    }
    std::error_code ec;
    auto dir = dataRoot_ / "scenes";
    if (std::filesystem::is_directory(dir, ec)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
      // Directory iteration has no fixed order, so sorting makes the registration order
      // repeatable.
      std::sort(files.begin(), files.end());
      for (const auto& f : files) defineSceneFile(f.stem().string(), f);
    }
  }
}

World::~World() {
  // Order matters here. shutdown() runs component callbacks that still look up services, as
  // UIButton::onDisabled does, so the services go only afterwards. The log sink is put back last,
  // so messages from the teardown still reach this world's logger.
  g_current = this;
  shutdown();
  services_.clear();
  serviceOrder_.clear();
  if (capture_) capture_->setFrameSource({});
  Log::setSink(previousSink_);
  g_current = previousCurrent_ == this ? nullptr : previousCurrent_;
}

void World::setLogger(std::shared_ptr<Logger> logger) {
  // The old capture must lose its frame source before log_ is replaced, since dropping the old
  // logger may free the capture that capture_ points to.
  if (capture_) capture_->setFrameSource({});
  log_ = std::move(logger);
  Log::setSink(log_.get());
  capture_ = findCapture(log_.get());
  if (capture_) capture_->setFrameSource([this] { return time_.frameCount(); });
}


void World::defineLayer(int layer, std::string name) {
  if (layer >= 0 && layer < 32) layerNames_[layer] = std::move(name);
}

int World::nameToLayer(std::string_view name) const noexcept {
  // Layers without a name hold an empty string, so an empty query would otherwise match the first
  // of them.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (layerNames_[i] == name) return i;
  return -1;
}

// The mask keeps the index within 0-31 without a branch: layer 33 reads slot 1.
const std::string& World::layerName(int layer) const noexcept { return layerNames_[layer & 31]; }

void World::logInfo(std::string_view text) { log_->write(LogLevel::Info, text); }
void World::logError(std::string_view text) { log_->write(LogLevel::Error, text); }
void World::logInfo(std::initializer_list<std::string_view> parts) {
  // Reuses one member string as the buffer, so joining the parts does not need a new allocation
  // for every message once it has grown.
  logLine_.clear();
  for (std::string_view part : parts) logLine_ += part;
  log_->write(LogLevel::Info, logLine_);
}

// ---- objects ----------------------------------------------------------------

SceneObject& World::newObject(std::string name, SceneObject* parent, int sceneId, bool templ) {
  auto owned = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& o = *owned;
  // Objects and components draw from the same counter, so sequence numbers give one creation order
  // across both.
  o.sequence_ = nextSequence_++;
  o.template_ = templ;
  // Callers that pass a parent pass scene id 0, so a child does not name a scene of its own.
  // Moving a tree to another scene then takes a change at its root alone.
  o.scene_ = sceneId;
  if (parent) {
    o.parent_ = parent;
    parent->addChild(&o);
  }
  objects_.push_back(std::move(owned));
  return o;
}

int World::sceneForNewRoot() const noexcept { return activeSceneId_ ? activeSceneId_ : kKeptScene; }

SceneObject& World::createObject(std::string name, SceneObject* parent) {
  if (!parent && activeSceneId_ == 0) {
    // A world used without scenes (tests) gets an implicit one.
    activeSceneId_ = nextSceneId_++;
    activeScene_ = "Untitled";
    scenes_.push_back({activeSceneId_, activeScene_});
  }
  // A child inherits the template flag, so everything added below a template root is left out of
  // the component lifecycle too.
  return newObject(std::move(name), parent, parent ? 0 : sceneForNewRoot(), parent ? parent->isTemplate() : false);
}

SceneObject& World::createTemplate(std::string name) {
  SceneObject& o = newObject(name, nullptr, kTemplateScene, true);
  // try_emplace keeps the first template registered under a name, while registerTemplate() below
  // replaces it. The name is copied into the object above because it is moved away here.
  templates_.try_emplace(std::move(name), &o);
  return o;
}

void World::registerTemplate(std::string name, SceneObject& root) { templates_[std::move(name)] = &root; }

SceneObject* World::findTemplate(std::string_view name) {
  auto it = templates_.find(name);
  if (it != templates_.end()) return it->second->isDestroyed() ? nullptr : it->second;
  if (dataRoot_.empty()) return nullptr;
  auto file = dataRoot_ / "templates" / (std::string(name) + ".json");
  std::error_code ec;
  // These tests short-circuit, so an empty name or one with a separator or ".." gives null before
  // the disk is asked.
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name.find("..") != std::string_view::npos || !std::filesystem::is_regular_file(file, ec))
    return nullptr;
  // Guard against a template that refers to itself while loading.
  templates_[std::string(name)] = nullptr;
  SceneObject* root = SceneLoader(*this).loadTemplateFile(file, std::string(name));
  if (root)
    templates_[std::string(name)] = root;
  else
    templates_.erase(std::string(name));
  return root;
}

void World::build(const SceneDefinition& fill) {
  if (!activeSceneId_) {
    activeSceneId_ = nextSceneId_++;
    activeScene_ = "Untitled";
    scenes_.push_back({activeSceneId_, activeScene_});
  }
  // While the depth is above 0, new components are only queued. That way fill can finish the whole
  // tree and its references before any onCreated or onEnabled runs. Only the outermost build
  // flushes the queue.
  ++buildDepth_;
  SceneBuilder builder(*this);
  fill(builder);
  --buildDepth_;
  if (buildDepth_ == 0) {
    // The queue is moved into a local first because callbacks may create objects and so append to
    // pendingRefresh_, or open and flush a build of their own, while this loop is running.
    auto pending = std::move(pendingRefresh_);
    pendingRefresh_.clear();
    for (Component* c : pending) refresh(*c);
  }
}

void World::keepAcrossLoads(SceneObject& object) {
  // Works on the root, so keeping one child keeps the entire tree it belongs to. Templates are
  // left alone, as they are not part of a scene.
  SceneObject& r = object.root();
  if (r.isTemplate()) return;
  r.scene_ = kKeptScene;
}

bool World::isKept(const SceneObject& object) const noexcept { return object.sceneId() == kKeptScene; }

std::vector<SceneObject*> World::roots() const {
  std::vector<SceneObject*> out;
  // Returns a snapshot of pointers, so callers may create or destroy objects while walking it.
  // Template roots fail both the flag and the scene test.
  for (const auto& o : objects_)
    if (!o->parent_ && !o->template_ && !o->destroyed_ && o->scene_ > 0) out.push_back(o.get());
  return out;
}

SceneObject* World::find(std::string_view path) const {
  // "A/B/C" splits into the root name "A" and the rest "B/C". Several roots may share a name, so a
  // failed search below one moves on to the next.
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (SceneObject* r : roots()) {
    if (r->name() != head) continue;
    if (slash == std::string_view::npos) return r;
    if (SceneObject* hit = r->findPath(path.substr(slash + 1))) return hit;
  }
  return nullptr;
}

void World::componentAttached(Component& c) {
  c.sequence_ = nextSequence_++;
  allComponents_.push_back(&c);
  ++componentSetRevision_;
  // Components of templates are numbered and listed like others, but never refreshed, so their
  // callbacks do not run.
  if (c.object_->isTemplate()) return;
  if (deferCallbacks())
    pendingRefresh_.push_back(&c);
  else
    refresh(c);
}

// Compares what the component should be with what it is and runs only the callbacks for the
// difference, so calling it again without a change does nothing. onCreated runs once, the first
// time the object is active, even if the component itself is disabled; onEnabled and onDisabled
// then alternate.
void World::refresh(Component& c) {
  if (c.destroyed_) return;
  if (deferCallbacks()) {
    pendingRefresh_.push_back(&c);
    return;
  }
  SceneObject& o = *c.object_;
  bool objectActive = o.activeInHierarchy();
  if (objectActive && !c.created_) {
    c.created_ = true;
    c.onCreated();
    // onCreated may have destroyed the component or switched its object off, so both are looked at
    // again before onEnabled.
    if (c.destroyed_) return;
    objectActive = o.activeInHierarchy();
  }
  bool want = objectActive && c.enabled_ && c.created_;
  if (want && !c.running_) {
    // Set before onEnabled, so a refresh triggered from inside that callback sees the component as
    // running and does not enable it twice.
    c.running_ = true;
    // A component stopped and restarted between two update passes is still in running_; listed_
    // prevents a second entry, which would mean two updates per frame.
    if (!c.listed_ && (c.hasUpdate_ || c.hasLateUpdate_)) {
      c.listed_ = true;
      running_.push_back(&c);
    }
    runningDirty_ = true;
    PresentationRevision::bump();
    c.onEnabled();
  } else if (!want && c.running_) {
    c.running_ = false;
    runningDirty_ = true;
    PresentationRevision::bump();
    c.onDisabled();
  }
  // Routines end when the object becomes inactive. Disabling just the component leaves its
  // routines running.
  if (!o.activeInHierarchy()) routines_.stopAll(c);
}

void World::refreshTree(SceneObject& root) {
  if (root.isTemplate()) return;
  // Components first, then children; indices re-checked because callbacks may change the tree.
  for (std::size_t i = 0; i < root.components_.size(); ++i) refresh(*root.components_[i]);
  for (std::size_t i = 0; i < root.children_.size(); ++i) {
    SceneObject* child = root.children_[i];
    refreshTree(*child);
  }
}

SceneObject& World::cloneTree(const SceneObject& from, SceneObject* parent, int sceneId, RefRemap& remap,
                              std::vector<std::pair<Component*, const Component*>>& pairs) {
  SceneObject& o = newObject(from.name_, parent, sceneId, false);
  o.layer_ = from.layer_;
  o.activeSelf_ = from.activeSelf_;
  o.transform_.localPosition_ = from.transform_.localPosition_;
  o.transform_.localRotation_ = from.transform_.localRotation_;
  o.transform_.localScale_ = from.transform_.localScale_;
  // Records the source and its copy, so references within the tree can later be pointed at the
  // copies.
  remap.add(&from, &o);
  for (const auto& c : from.components_) {
    const Component& source = *c;  // typeid of a plain reference: no side effect to evaluate
    const TypeInfo* type = source.type_ ? source.type_ : types_->find(std::type_index(typeid(source)));
    // An unregistered type costs only that component: it is logged, and the rest of the tree is
    // still cloned.
    if (!type || !type->canClone()) {
      logError("World::instantiate:: cannot clone a component of " + from.name_ + " (type not registered)");
      continue;
    }
    std::unique_ptr<Reflected> copy = type->clone(*c);
    auto* comp = dynamic_cast<Component*>(copy.get());
    if (!comp) continue;
    // Ownership changes from the Reflected pointer to a Component pointer. The release comes after
    // the cast succeeded, so a failed cast still frees the copy.
    copy.release();
    std::unique_ptr<Component> owned(comp);
    // Wired up by hand instead of through componentAttached(), because the copy must not be queued
    // for callbacks until its references have been remapped.
    owned->object_ = &o;
    owned->type_ = type;
    o.components_.push_back(std::move(owned));
    comp->sequence_ = nextSequence_++;
    allComponents_.push_back(comp);
    ++componentSetRevision_;
    remap.add(c.get(), comp);
    pairs.emplace_back(comp, c.get());
  }
  for (const SceneObject* child : from.children_) cloneTree(*child, &o, 0, remap, pairs);
  return o;
}

SceneObject& World::instantiate(const SceneObject& templ, SceneObject* parent, bool keepWorldPlacement) {
  if (!parent && activeSceneId_ == 0) {
    activeSceneId_ = nextSceneId_++;
    activeScene_ = "Untitled";
    scenes_.push_back({activeSceneId_, activeScene_});
  }
  RefRemap remap;
  std::vector<std::pair<Component*, const Component*>> pairs;
  ++buildDepth_;
  // The copy starts as a root and is attached afterwards, so setParent() can apply the choice
  // about world placement.
  SceneObject& clone = cloneTree(templ, nullptr, sceneForNewRoot(), remap, pairs);
  if (parent) clone.transform_.setParent(&parent->transform_, keepWorldPlacement);
  // Remapping waits until the complete tree exists, since a component may refer to an object or
  // component that is cloned after it.
  for (auto& [copy, original] : pairs) {
    if (copy->type_ && copy->type_->hasRemappableFields()) {
      void* self = copy->type_->cast(*copy);
      for (const FieldInfo& f : copy->type_->fields())
        if (f.remap && self) f.remap(self, remap);
    }
    copy->remapRefs(remap);
  }
  // Queued only now, so onCreated and onEnabled find remapped references. Inside an outer build
  // they wait until that build closes.
  for (auto& [copy, original] : pairs) pendingRefresh_.push_back(copy);
  --buildDepth_;
  if (buildDepth_ == 0) {
    auto pending = std::move(pendingRefresh_);
    pendingRefresh_.clear();
    for (Component* c : pending) refresh(*c);
  }
  return clone;
}

// ---- destruction ---------------------------------------------------------------

void World::destroyBatch(std::vector<SceneObject*> roots) {
  // Collects the trees, flags their components, runs the callbacks, marks components and then
  // objects dead, and finally unlinks the tops. Nothing is freed here, so a component may destroy
  // its own object from a callback and still return into valid memory.
  std::vector<SceneObject*> batch;
  // Pushing in reverse makes the stack pop parents before children and siblings in order: roots A
  // and B, with C below A, come out as A, C, B.
  std::vector<SceneObject*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->destroyed_) continue;
    batch.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  std::vector<Component*> comps;
  for (SceneObject* o : batch)
    for (auto& c : o->components_)
      if (!c->destroyed_) comps.push_back(c.get());
  // Newest first, so a component is torn down before the older ones it may have been built upon:
  // sequences 2, 7, 5 run as 7, 5, 2.
  std::sort(comps.begin(), comps.end(),
            [](const Component* a, const Component* b) { return a->sequence_ > b->sequence_; });
  // All are flagged before the first callback. A refresh() from a callback then returns at once,
  // and a nested destroyBatch() does not collect the same components again.
  for (Component* c : comps) c->destroyed_ = true;
  if (!comps.empty()) ++componentSetRevision_;
  for (Component* c : comps) {
    if (c->running_) {
      c->running_ = false;
      runningDirty_ = true;
      PresentationRevision::bump();
      c->onDisabled();
    }
    // Only components that had onCreated get onDestroyed, so templates and objects that were never
    // active go silently.
    if (c->created_) c->onDestroyed();
  }
  for (Component* c : comps) {
    routines_.stopAll(*c);
    c->markDead();
  }
  for (SceneObject* o : batch) {
    o->destroyed_ = true;
    o->markDead();
  }
  // Every object of the batch is flagged by now, so just the tops with a surviving parent are
  // unlinked. Links inside a destroyed tree stay until the memory goes.
  for (SceneObject* o : batch)
    if (o->parent_ && !o->parent_->destroyed_) o->parent_->removeChild(o);
  runningDirty_ = true;
  hasDead_ = true;
  touchTransforms();
}

// Selects roots by their present scene id, so a tree passed to keepAcrossLoads() has left its
// scene and survives.
void World::destroyScene(int sceneId) {
  std::vector<SceneObject*> rootsOf;
  for (const auto& o : objects_)
    if (!o->parent_ && !o->destroyed_ && o->scene_ == sceneId) rootsOf.push_back(o.get());
  destroyBatch(std::move(rootsOf));
}

void World::freeDestroyed() {
  if (!hasDead_) return;
  hasDead_ = false;
  // The raw pointer lists are pruned before objects_ lets go of its owners, because the predicates
  // read destroyed_ through those pointers. Reversing the order would read freed memory.
  std::erase_if(running_, [](Component* c) { return c->destroyed_; });
  std::erase_if(updateList_, [](Component* c) { return c->destroyed_; });
  std::erase_if(lateList_, [](Component* c) { return c->destroyed_; });
  std::erase_if(allComponents_, [](Component* c) { return c->destroyed_; });
  std::erase_if(pendingRefresh_, [](Component* c) { return c->destroyed_; });
  for (auto it = templates_.begin(); it != templates_.end();)
    it = (it->second && it->second->destroyed_) ? templates_.erase(it) : std::next(it);
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

// ---- scenes ---------------------------------------------------------------------

void World::defineScene(std::string name, SceneDefinition definition) {
  auto& e = catalog_[std::move(name)];
  // An entry is built from code or from a file: setting one clears the other. A load time set
  // earlier stays when the scene is redefined.
  e.code = std::move(definition);
  e.file.clear();
}

void World::defineSceneFile(std::string name, std::filesystem::path file) {
  auto& e = catalog_[std::move(name)];
  e.code = nullptr;
  e.file = std::move(file);
}

bool World::hasScene(std::string_view name) const noexcept { return catalog_.find(name) != catalog_.end(); }

std::vector<std::string> World::sceneNames() const {
  std::vector<std::string> out;
  for (const auto& [n, _] : catalog_) out.push_back(n);
  return out;
}

void World::setSceneLoadFrames(std::string_view name, int frames) {
  auto it = catalog_.find(name);
  // Raised to at least 1, since a load completes in a Scenes phase at the earliest. Unknown names
  // are ignored.
  if (it != catalog_.end()) it->second.loadFrames = frames < 1 ? 1 : frames;
}

bool World::isSceneLoaded(std::string_view name) const noexcept {
  for (const auto& s : scenes_)
    if (s.id != kKeptScene && s.name == name) return true;
  return false;
}

const std::string& World::sceneName(int sceneId) const noexcept {
  for (const auto& s : scenes_)
    if (s.id == sceneId) return s.name;
  // A static empty string, so the returned reference is valid for unknown ids as well.
  return kEmpty;
}

void World::buildScene(const std::string& name) {
  // The name must be in the catalogue, as the entry is used without a check; start() and
  // loadSceneAsync() test it beforehand.
  auto it = catalog_.find(name);
  SceneRecord record{nextSceneId_++, name};
  scenes_.push_back(record);
  // The scene becomes active before its content is built, so that new roots are assigned to it.
  activeScene_ = name;
  activeSceneId_ = record.id;
  activeSettings_ = {};
  ++buildDepth_;
  if (it->second.code) {
    SceneBuilder builder(*this);
    it->second.code(builder);
  } else {
    SceneLoader(*this).loadSceneFile(it->second.file, name);
  }
  // Hooks run with the content in place but the depth still raised, so whatever they add is
  // enabled together with the scene's own components.
  for (auto& hook : sceneHooks_) hook(name);
  --buildDepth_;
  if (buildDepth_ == 0) {
    auto pending = std::move(pendingRefresh_);
    pendingRefresh_.clear();
    for (Component* c : pending) refresh(*c);
  }
}

bool World::start(std::string_view firstScene) {
  if (!hasScene(firstScene)) {
    logError("World::start:: unknown scene \"" + std::string(firstScene) + "\"");
    return false;
  }
  buildScene(std::string(firstScene));
  return true;
}

std::shared_ptr<const AsyncOperation> World::loadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  auto it = catalog_.find(name);
  if (it == catalog_.end()) {
    // An unknown scene still returns an operation, already marked failed, so callers never get
    // null.
    op->failed_ = true;
    logError("World::loadSceneAsync:: unknown scene \"" + std::string(name) + "\"");
    return op;
  }
  // The scene's own load time wins over the configured default, and the default counts as at least
  // 1.
  int frames = it->second.loadFrames > 0 ? it->second.loadFrames : std::max(1, config_.defaultSceneLoadFrames);
  pendingOps_.push_back({op, std::string(name), false, frames});
  return op;
}

std::shared_ptr<const AsyncOperation> World::unloadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!isSceneLoaded(name)) {
    op->failed_ = true;
    logError("World::unloadSceneAsync:: scene \"" + std::string(name) + "\" is not loaded");
    return op;
  }
  pendingOps_.push_back({op, std::string(name), true, 1});
  return op;
}

void World::runSceneOps() {
  // Operations requested by callbacks during this pass land behind count and wait for the next
  // frame. With framesLeft 1 an operation runs in the first pass after the request, with 3 in the
  // third. The second loop test covers callbacks that empty the list, as shutdown() does.
  std::size_t count = pendingOps_.size();
  std::size_t i = 0;
  while (i < count && i < pendingOps_.size()) {
    if (--pendingOps_[i].framesLeft > 0) {
      ++i;
      continue;
    }
    // Moved out and erased before it runs, since the callbacks below may append to pendingOps_ and
    // move its storage. i stays put because the next entry slides into its place.
    PendingOp op = std::move(pendingOps_[i]);
    pendingOps_.erase(pendingOps_.begin() + static_cast<std::ptrdiff_t>(i));
    --count;
    if (op.unload) {
      for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        if (it->id == kKeptScene || it->name != op.scene) continue;
        int id = it->id;
        destroyScene(id);
        scenes_.erase(it);
        if (activeSceneId_ == id) {
          activeSceneId_ = 0;
          activeScene_.clear();
          // When the active scene goes, the first remaining scene other than the kept one takes
          // over; without one the id stays 0.
          for (const auto& s : scenes_)
            if (s.id != kKeptScene) {
              activeSceneId_ = s.id;
              activeScene_ = s.name;
            }
        }
        break;
      }
    } else {
      // A load replaces every scene except the kept one. The old objects finish their onDestroyed
      // callbacks before the first new object is created.
      std::vector<SceneObject*> old;
      for (const auto& o : objects_)
        if (!o->parent_ && !o->destroyed_ && o->scene_ > 0 && o->scene_ != kKeptScene) old.push_back(o.get());
      destroyBatch(std::move(old));
      std::erase_if(scenes_, [](const SceneRecord& s) { return s.id != kKeptScene; });
      activeSceneId_ = 0;
      activeScene_.clear();
      buildScene(op.scene);
    }
    op.op->done_ = true;
  }
}

// ---- frame loop -----------------------------------------------------------------

void World::runServices(Phase phase) {
  phase_ = phase;
  // Indexed rather than iterated, so a service added by a step() does not invalidate the loop and
  // still gets this phase.
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->step(phase);
}

void World::updatePass(bool late) {
  phase_ = late ? Phase::LateUpdate : Phase::Update;
  // Whichever pass comes first after a change rebuilds both lists. A component enabled during
  // Update can therefore get its first late update in the same frame.
  if (runningDirty_) {
    runningDirty_ = false;
    std::erase_if(running_, [](Component* c) {
      bool keep = c->running_ && !c->destroyed_;
      // Clearing listed_ lets refresh() append the component again when it restarts.
      if (!keep) c->listed_ = false;
      return !keep;
    });
    // Creation sequences are unique, so a plain sort is stable enough and needs no buffer.
    auto before = [](const Component* a, const Component* b) {
      // Lower priority values run first; equal ones run in creation order.
      int pa = a->updatePriority(), pb = b->updatePriority();
      return pa != pb ? pa < pb : a->sequence_ < b->sequence_;
    };
    // Components started since the last pass were appended: a few (pooled voices, effects) are
    // moved into place one by one, many (a scene coming up) sorted with the rest.
    const auto sorted = std::is_sorted_until(running_.begin(), running_.end(), before);
    // The tail counts from the first element out of order: 32 are inserted one by one, 33 cause a
    // full sort.
    if (running_.end() - sorted > 32) {
      std::sort(running_.begin(), running_.end(), before);
    } else {
      for (auto it = sorted; it != running_.end(); ++it)
        std::rotate(std::upper_bound(running_.begin(), it, *it, before), it, it + 1);
    }
    updateList_.clear();
    lateList_.clear();
    for (Component* c : running_) {
      if (c->hasUpdate_) updateList_.push_back(c);
      if (c->hasLateUpdate_) lateList_.push_back(c);
    }
  }
  // Only this pass rebuilds the lists, so the one in hand stays as it is while callbacks start,
  // stop or destroy components: those started now wait for the next pass, the others are skipped.
  const std::vector<Component*>& list = late ? lateList_ : updateList_;
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    if (!c->running_ || c->destroyed_) continue;
    if (late)
      c->onLateUpdate();
    else
      c->onUpdate();
  }
}

void World::step(float unscaledDelta) {
  if (shutDown_) return;
  VELDRUN_ASSERT(!stepping_, "World::step called from inside its own step");
  if (stepping_) return;  // a release build logs it and lets the running frame finish alone
  // Clears the flag on every way out, also when a callback throws; otherwise all later steps would
  // be refused.
  struct Stepping {
    bool& flag;
    explicit Stepping(bool& f) : flag(f) { flag = true; }
    ~Stepping() { flag = false; }
  } stepping{stepping_};
  World* prev = g_current;
  g_current = this;
  phase_ = Phase::Clocks;
  // The clock moves first, so everything in this frame sees the same delta and frame number.
  time_.advance(unscaledDelta);
  phase_ = Phase::Input;
  platform_->pump();
  // Latched before the Input services step, so they read this frame's buttons and edges.
  vr_->latch();
  runServices(Phase::Input);
  phase_ = Phase::Scenes;
  runSceneOps();
  runServices(Phase::Audio);
  // Also skipped when the caller passes a delta of 0, not just while the time scale is 0.
  if (time_.deltaTime() > 0) runServices(Phase::Physics);
  updatePass(false);
  phase_ = Phase::Routines;
  routines_.tick();
  runServices(Phase::Navigation);
  runServices(Phase::Animation);
  runServices(Phase::Pointer);
  updatePass(true);
  runServices(Phase::EndOfFrame);
  // Runs after the last phase, when no update list or service loop of this frame is still walking
  // the pointers.
  freeDestroyed();
  g_current = prev ? prev : this;
}

void World::stepFrames(int frames, float unscaledDelta) {
  for (int i = 0; i < frames && !quitRequested_; ++i) step(unscaledDelta);
}

void World::runFor(double seconds, float unscaledDelta) {
  // The small tolerance saves an extra frame when the summed time ends a hair below the target.
  // From time 0, runFor(1, 0.25) takes four steps. The delta must be above 0, or the clock stands
  // still and only a quit request ends the loop.
  double end = time_.unscaledTime() + seconds - 1e-9;
  while (time_.unscaledTime() < end && !quitRequested_) step(unscaledDelta);
}

bool World::runUntil(const std::function<bool()>& done, int maxFrames, float unscaledDelta) {
  for (int i = 0; i < maxFrames; ++i) {
    // Tested before each frame and once more after the last, so maxFrames 0 just reports the
    // present state.
    if (done()) return true;
    if (quitRequested_) return false;
    step(unscaledDelta);
  }
  return done();
}

void World::shutdown() {
  if (shutDown_) return;
  World* prev = g_current;
  g_current = this;
  // Pending loads and unloads are dropped, and their operations never become done.
  pendingOps_.clear();
  std::vector<SceneObject*> sceneRoots, keptRoots, templateRoots;
  for (const auto& o : objects_) {
    if (o->parent_ || o->destroyed_) continue;
    if (o->template_)
      templateRoots.push_back(o.get());
    else if (o->scene_ == kKeptScene)
      keptRoots.push_back(o.get());
    else
      sceneRoots.push_back(o.get());
  }
  // Scene objects go before kept ones, so their callbacks can still reach what outlives scenes;
  // templates go last.
  destroyBatch(std::move(sceneRoots));
  destroyBatch(std::move(keptRoots));
  destroyBatch(std::move(templateRoots));
  routines_.clear();
  freeDestroyed();
  // The first record is the kept scene added by the constructor. Others are only ever appended
  // behind it, so it alone remains.
  scenes_.erase(scenes_.begin() + 1, scenes_.end());
  activeScene_.clear();
  activeSceneId_ = 0;
  shutDown_ = true;
  g_current = prev;
}

// ---- SceneBuilder ----------------------------------------------------------------

SceneObject& SceneBuilder::object(std::string name, SceneObject* parent, bool active) {
  SceneObject& o = world_.createObject(std::move(name), parent);
  // Written directly, without a refresh, because the new object has no components yet that would
  // need to hear of it.
  o.activeSelf_ = active;
  return o;
}

SceneObject& SceneBuilder::instantiate(const SceneObject& templ, SceneObject* parent) {
  // Within a build this nests, so the callbacks of the clone also wait for the outermost build to
  // close.
  return world_.instantiate(templ, parent, true);
}

}  // namespace engine
