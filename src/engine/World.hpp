#pragma once
// World (every scene object, every service, the scenes and the frame loop) and WorldConfig (what
// a world is built with). Also the umbrella of the world's parts: Time, WorldService,
// AsyncOperation, AssetStore, SceneBuilder.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <initializer_list>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/AssetStore.hpp"
#include "engine/AsyncOperation.hpp"
#include "engine/DataValue.hpp"
#include "engine/Object.hpp"
#include "engine/Routine.hpp"
#include "engine/SceneBuilder.hpp"
#include "engine/Time.hpp"
#include "engine/WorldService.hpp"

namespace engine {

class Logger;
class LogCapture;
class KeyValueStore;
class LocalClock;
class Random;
class TypeRegistry;
namespace vr {
class Input;
}
namespace platform {
class Service;
}

struct WorldConfig {
  std::uint64_t randomSeed = 1;
  int defaultSceneLoadFrames = 1;
  std::shared_ptr<KeyValueStore> prefs;  // in-memory when empty
  std::shared_ptr<Logger> log;           // a capture when empty
  std::filesystem::path dataRoot;        // data/ folder; empty: scenes and templates only from code
  TypeRegistry* types = nullptr;         // the global registry when null
  // Device and system services; the program and tests pass their fakes here and keep a handle
  // to drive them. When empty: a fake of each (no user, no input, a fixed clock) and a random
  // source seeded with `randomSeed`.
  std::shared_ptr<vr::Input> vrInput;
  std::shared_ptr<platform::Service> platform;
  std::shared_ptr<LocalClock> clock;
  std::shared_ptr<Random> random;
  // Data checks: a template a field names is read with the file that names it, not on first use.
  bool readTemplatesAtLoad = false;
};

class World {
public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of the running frame, for code without a component at hand.
  static World* current() noexcept;

  // ---- objects ----
  // A new, active object in the active scene (or under `parent`). Callbacks run at once.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // A dormant tree kept outside every scene.
  SceneObject& createTemplate(std::string name);
  // Deep copy with references into the template re-pointed to the clone; then callbacks.
  SceneObject& instantiate(const SceneObject& templ, SceneObject* parent = nullptr, bool keepWorldPlacement = true);
  // Builds objects with their callbacks deferred until `fill` returns.
  void build(const SceneDefinition& fill);
  // The whole subtree survives later scene loads.
  void keepAcrossLoads(SceneObject& root);
  bool isKept(const SceneObject& object) const noexcept;
  // Roots of loaded scenes and of the kept tree, in creation order.
  std::vector<SceneObject*> roots() const;
  // "Root/Child/Leaf" in loaded scenes and the kept tree.
  SceneObject* find(std::string_view path) const;
  template <class T>
  T* findComponent(std::string_view path) const {
    SceneObject* o = find(path);
    return o ? o->getComponent<T>() : nullptr;
  }
  // Every live component that is a T, in creation order (tests, tools).
  template <class T>
  std::vector<T*> findAll() const {
    std::vector<T*> out;
    for (Component* c : allComponents_)
      if (auto* t = dynamic_cast<T*>(c); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Changes whenever a component joins or leaves the world, so a caller may keep what findAll
  // found until it does. Only ever compared for equality.
  std::uint64_t componentSetRevision() const noexcept { return componentSetRevision_; }

  // ---- templates ----
  // A template by name: registered in code, or loaded on first use from data/templates/<name>.json.
  SceneObject* findTemplate(std::string_view name);
  void registerTemplate(std::string name, SceneObject& root);

  // ---- scenes ----
  void defineScene(std::string name, SceneDefinition definition);
  void defineSceneFile(std::string name, std::filesystem::path file);
  bool hasScene(std::string_view name) const noexcept;  // exact
  std::vector<std::string> sceneNames() const;
  void setSceneLoadFrames(std::string_view name, int frames);
  // Builds the first scene synchronously; it is the active scene during its own creation callbacks.
  bool start(std::string_view firstScene);
  const std::string& activeSceneName() const noexcept { return activeScene_; }
  bool isSceneLoaded(std::string_view name) const noexcept;
  // Single mode: every loaded scene is replaced; the kept tree survives.
  std::shared_ptr<const AsyncOperation> loadSceneAsync(std::string_view name);
  std::shared_ptr<const AsyncOperation> unloadSceneAsync(std::string_view name);
  const std::string& sceneName(int sceneId) const noexcept;
  // Called after a scene has been built, before its load is reported done.
  void addSceneBuiltHook(std::function<void(const std::string& scene)> hook) { sceneHooks_.push_back(std::move(hook)); }
  // The "settings" object of the active scene's file, or null.
  DataValue activeSceneSettings() const noexcept { return activeSettings_.value(); }
  void setActiveSceneSettings(DataCopy settings) { activeSettings_ = std::move(settings); }

  // ---- layers (named in data/project.json) ----
  void defineLayer(int layer, std::string name);
  int nameToLayer(std::string_view name) const noexcept;  // -1 if unknown
  const std::string& layerName(int layer) const noexcept;

  // ---- frame loop ----
  void step(float unscaledDelta);
  void stepFrames(int frames, float unscaledDelta);
  void runFor(double seconds, float unscaledDelta);
  bool runUntil(const std::function<bool()>& done, int maxFrames, float unscaledDelta);
  void quit() noexcept { quitRequested_ = true; }
  bool quitRequested() const noexcept { return quitRequested_; }
  // Program end: every object's callbacks in reverse creation order, then memory.
  void shutdown();
  bool isShutDown() const noexcept { return shutDown_; }
  Phase phase() const noexcept { return phase_; }

  // ---- services ----
  Time& time() noexcept { return time_; }
  const Time& time() const noexcept { return time_; }
  RoutineScheduler& routines() noexcept { return routines_; }
  TypeRegistry& types() noexcept { return *types_; }
  AssetStore& assets() noexcept { return assets_; }
  Logger& log() noexcept { return *log_; }
  void setLogger(std::shared_ptr<Logger> logger);
  // The capture sink when the world logs to one (tests), else null.
  LogCapture* logCapture() noexcept { return capture_; }
  KeyValueStore& prefs() noexcept { return *prefs_; }
  std::shared_ptr<KeyValueStore> prefsShared() noexcept { return prefs_; }
  vr::Input& vrInput() noexcept { return *vr_; }
  platform::Service& platform() noexcept { return *platform_; }
  LocalClock& clock() noexcept { return *clock_; }
  Random& random() noexcept { return *random_; }
  const std::filesystem::path& dataRoot() const noexcept { return dataRoot_; }
  bool readsTemplatesAtLoad() const noexcept { return config_.readTemplatesAtLoad; }

  // A service by type, created on first use; it steps in its phases in creation order.
  template <class S>
  S& service() {
    auto key = std::type_index(typeid(S));
    auto it = services_.find(key);
    if (it != services_.end()) return static_cast<S&>(*it->second);
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    services_.emplace(key, std::move(owned));
    serviceOrder_.push_back(&ref);
    return ref;
  }
  template <class S>
  S* findService() const noexcept {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  // Incremented whenever any transform changes (services re-sync lazily).
  std::uint64_t transformEpoch() const noexcept { return transformEpoch_; }
  void touchTransforms() noexcept { ++transformEpoch_; }
  // Objects with colliders in the physics world whose placement (or an ancestor's) or layer
  // changed since the physics world last synced, each once; the physics world drains it.
  std::vector<SceneObject*>& movedColliderObjects() noexcept { return movedColliderObjects_; }
  // A bit for every layer those objects had while listed (perhaps more): a query of other
  // layers can leave them queued.
  std::uint32_t& movedColliderLayers() noexcept { return movedColliderLayers_; }

  void logInfo(std::string_view text);
  void logError(std::string_view text);
  // Joins the parts in a buffer the world keeps, so a line that recurs in play allocates nothing.
  void logInfo(std::initializer_list<std::string_view> parts);

private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;
  friend class SceneBuilder;
  friend class SceneLoader;

  struct SceneRecord {
    int id;
    std::string name;
  };
  struct SceneEntry {
    SceneDefinition code;
    std::filesystem::path file;
    int loadFrames = -1;
  };
  struct PendingOp {
    std::shared_ptr<AsyncOperation> op;
    std::string scene;
    bool unload;
    int framesLeft;
  };

  SceneObject& newObject(std::string name, SceneObject* parent, int sceneId, bool templ);
  void refresh(Component& c);
  void refreshTree(SceneObject& root);
  void componentAttached(Component& c);
  void destroyBatch(std::vector<SceneObject*> roots);
  void destroyScene(int sceneId);
  void buildScene(const std::string& name);
  void runSceneOps();
  void updatePass(bool late);
  void runServices(Phase phase);
  void freeDestroyed();
  SceneObject& cloneTree(const SceneObject& from, SceneObject* parent, int sceneId, RefRemap& remap,
                         std::vector<std::pair<Component*, const Component*>>& pairs);
  int sceneForNewRoot() const noexcept;
  bool deferCallbacks() const noexcept { return buildDepth_ > 0; }

  WorldConfig config_;
  std::filesystem::path dataRoot_;
  TypeRegistry* types_;
  World* previousCurrent_;
  Time time_;
  RoutineScheduler routines_;
  AssetStore assets_;
  std::shared_ptr<Logger> log_;
  std::string logLine_;
  LogCapture* capture_ = nullptr;
  Logger* previousSink_ = nullptr;
  std::shared_ptr<KeyValueStore> prefs_;
  std::shared_ptr<vr::Input> vr_;
  std::shared_ptr<platform::Service> platform_;
  std::shared_ptr<LocalClock> clock_;
  std::shared_ptr<Random> random_;
  std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
  std::vector<WorldService*> serviceOrder_;

  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
  std::vector<Component*> allComponents_;              // creation order
  std::uint64_t componentSetRevision_ = 0;
  std::vector<Component*> running_;     // active and enabled with an update callback, pass order
  std::vector<Component*> updateList_;  // of those, the ones with onUpdate / onLateUpdate
  std::vector<Component*> lateList_;
  bool runningDirty_ = false;
  std::vector<SceneRecord> scenes_;  // loaded scenes (index 0: the kept tree)
  int nextSceneId_ = 2;
  std::string activeScene_;
  int activeSceneId_ = 0;
  std::map<std::string, SceneEntry, std::less<>> catalog_;
  std::map<std::string, SceneObject*, std::less<>> templates_;
  std::vector<PendingOp> pendingOps_;
  std::vector<std::function<void(const std::string&)>> sceneHooks_;
  DataCopy activeSettings_;
  std::string layerNames_[32];
  std::vector<Component*> pendingRefresh_;
  int buildDepth_ = 0;
  std::uint64_t nextSequence_ = 1;
  std::uint64_t transformEpoch_ = 1;
  std::vector<SceneObject*> movedColliderObjects_;
  std::uint32_t movedColliderLayers_ = 0;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  bool hasDead_ = false;
  Phase phase_ = Phase::EndOfFrame;
  bool stepping_ = false;
};

}  // namespace engine
