#pragma once
// Builds scene objects from JSON scene and template files, and reads plain records from data:
// LoadContext, SceneLoader, forEachDataAsset (and listDataAssets, visitDataAsset).
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/DataValue.hpp"
#include "engine/Object.hpp"
#include "engine/Reflection.hpp"

namespace engine {

class World;

// One file being loaded: its local object ids, deferred reference fixups and its errors.
class LoadContext {
public:
  LoadContext(World& world, std::string file) : world_(world), file_(std::move(file)) {}
  World& world() noexcept { return world_; }
  const std::string& file() const noexcept { return file_; }
  // Writes "file: path: message" as an error line and counts it.
  void error(const std::string& path, const std::string& message);
  int errorCount() const noexcept { return errors_; }
  const std::vector<std::string>& problems() const noexcept { return problems_; }

  void defineId(const std::string& id, SceneObject& object) { ids_[id] = &object; }
  SceneObject* findId(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }
  // Runs after every object of the file exists.
  void defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
  void runFixups();

private:
  World& world_;
  std::string file_;
  int errors_ = 0;
  std::vector<std::string> problems_;
  std::map<std::string, SceneObject*> ids_;
  std::vector<std::function<void()>> fixups_;
};

class SceneLoader {
public:
  explicit SceneLoader(World& world) : world_(world) {}
  // Check mode (data validation): every object is built dormant, so no component code runs.
  void setCheckOnly(bool value) noexcept { checkOnly_ = value; }
  // Objects of a scene file go into the scene being built. Returns the number of errors.
  int loadSceneFile(const std::filesystem::path& file, const std::string& sceneName);
  int loadSceneJson(const DataValue& document, const std::string& fileLabel);
  // A template file holds one root object (or {"root": {...}}); it is built dormant.
  SceneObject* loadTemplateFile(const std::filesystem::path& file, const std::string& name);
  SceneObject* loadTemplateJson(const DataValue& document, const std::string& fileLabel, const std::string& name);
  // Objects from a JSON array or object in the active scene (tests).
  int loadObjectsJson(const DataValue& objects, LoadContext& context, const std::string& path, SceneObject* parent,
                      bool templ);
  // Fields of one reflected object (component or record) from a JSON object.
  static bool loadFields(const TypeInfo& type, void* object, const DataValue& fields, LoadContext& context,
                         const std::string& path, std::initializer_list<std::string_view> skipKeys = {});

private:
  // One scene object entry, in four parts: the object (instance), its transform, its components
  // and its children.
  SceneObject* loadObject(const DataValue& node, LoadContext& context, const std::string& path, SceneObject* parent,
                          bool templ);
  SceneObject* loadInstance(const DataValue& node, LoadContext& context, const std::string& path, SceneObject* parent,
                            bool templ);
  void loadTransform(const DataValue& node, SceneObject& object, LoadContext& context, const std::string& path);
  void loadComponents(const DataValue& node, SceneObject& object, LoadContext& context, const std::string& path);
  void loadComponent(const DataValue& node, SceneObject& object, bool isInstance, LoadContext& context,
                     const std::string& path);
  void loadChildren(const DataValue& node, SceneObject& object, LoadContext& context, const std::string& path,
                    bool templ);
  World& world_;
  bool checkOnly_ = false;
};

// Visits every data asset "<dataRoot>/Resources/<folder>/*.json" in file-name order, each with a
// context naming its file. Files that do not read are reported and skipped; no folder, no assets.
void forEachDataAsset(World& world, std::string_view folder,
                      const std::function<void(const DataValue& document, LoadContext& context)>& visit);

// The same folder's files, in the same order, without loading them: what is loaded at start
// can then be only what is needed at start. `name` is the text under `key` at the top of the
// file's document where a quick read finds exactly one; nullopt means the file must be loaded to
// learn it (it does not read, holds no such text, or repeats the key). Listing problems are
// reported as forEachDataAsset reports them; nothing else is.
struct DataAssetFile {
  std::filesystem::path file;
  std::optional<std::string> name;
};
std::vector<DataAssetFile> listDataAssets(World& world, std::string_view folder, std::string_view key);
// One file of such a folder, visited as forEachDataAsset visits it (a file that does not read is
// reported and skipped).
void visitDataAsset(World& world, const std::filesystem::path& file,
                    const std::function<void(const DataValue& document, LoadContext& context)>& visit);

}  // namespace engine
