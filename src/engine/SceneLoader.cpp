/*
 * Turns JSON documents into scene objects, templates, callback lists and field values. A scene or
 * template goes through loadObject, which makes the object, then applies its transform, components
 * and children, and calls itself for each child. A LoadContext accompanies each document and
 * collects its ids, its errors and the work put off until all objects exist. Callback targets are
 * such work, so a callback may name an object that stands later in the file. Bad entries are
 * mostly reported and skipped, so one load can list many problems.
 */
#include "engine/SceneLoader.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Registration.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"

namespace engine {

// DataValue carries its node as an untyped pointer, which must point at a Json for this cast to
// hold. An absent value reads as one shared null, so callers can test the type at once without
// asking whether the value exists.
const Json& jsonOf(const DataValue& value) noexcept {
  static const Json kAbsent;
  return value.exists() ? *static_cast<const Json*>(value.node()) : kAbsent;
}

// The names carry their article so that they fit behind "found" in a message: 3 gives "found an
// integer", 3.5 gives "found a number".
std::string jsonTypeName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

bool parseFloatText(std::string_view text, float& out) noexcept {
  auto v = parseFloat(text);
  if (v) out = *v;
  return v.has_value();
}

// Only text is lowered, so the words passed to eq must be lower case. "TRUE" is accepted; "1" and
// " true" are refused and leave out unchanged.
bool parseBoolText(std::string_view text, bool& out) noexcept {
  auto eq = [&](std::string_view w) {
    if (w.size() != text.size()) return false;
    // tolower is only defined for values of unsigned char, hence the cast; a plain char may be
    // negative.
    for (std::size_t i = 0; i < w.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(text[i])) != w[i]) return false;
    return true;
  };
  if (eq("true")) {
    out = true;
    return true;
  }
  if (eq("false")) {
    out = false;
    return true;
  }
  return false;
}

// "#FF8000" gives the pairs FF, 80 and 00, so red is 1, green 128/255 (about 0.502) and blue 0,
// while alpha keeps its preset 1. out is written only after every pair has been read.
bool parseColorText(std::string_view text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float c[4] = {0, 0, 0, 1};
  // With 7 characters i runs from 0 to 2, with 9 it runs to 3, the alpha pair.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    unsigned v = 0;
    auto [p, ec] = std::from_chars(text.data() + 1 + i * 2, text.data() + 3 + i * 2, v, 16);
    // from_chars stops at the first character that is no hex digit without calling it an error:
    // "1G" yields 1. The test of the end position refuses such a pair.
    if (ec != std::errc() || p != text.data() + 3 + i * 2) return false;
    c[i] = static_cast<float>(v) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// Counts, keeps and logs one line such as "a.json: objects[0].name: expected a string". Nothing is
// thrown, so the caller decides whether to go on. loadObjectsJson relies on the count to tell how
// many problems its part added.
void LoadContext::error(const std::string& path, const std::string& message) {
  ++errors_;
  std::string line = file_ + ": " + (path.empty() ? "(root)" : path) + ": " + message;
  problems_.push_back(line);
  world_.logError(line);
}

void LoadContext::runFixups() {
  // Fixups may add more (nested records); run until none are left.
  for (std::size_t i = 0; i < fixups_.size(); ++i) {
    // Moved out before the call, because the fixup may append to fixups_ and so reallocate the
    // vector it would otherwise be running from.
    auto f = std::move(fixups_[i]);
    f();
  }
  fixups_.clear();
}

// Returns null only when there is no usable document, with the reason already reported to the
// context. Duplicate keys are reported too, but the document is still returned.
std::shared_ptr<const Json> readJsonDocument(const std::filesystem::path& file, LoadContext& context) {
  std::string text;
  if (!readTextFile(file, text)) {
    // Asked only now: a folder opens but does not read.
    std::error_code ec;
    context.error("", std::filesystem::is_directory(file, ec) ? "is a folder, not a file" : "cannot open the file");
    return nullptr;
  }
  std::shared_ptr<const ParsedJson> parsed = parseJsonShared(file.string(), std::move(text));
  if (!parsed->document) {
    context.error("", "malformed JSON: " + parsed->problem);
    return nullptr;
  }
  for (const std::string& path : parsed->duplicates) context.error(path, "duplicate key (the last value is used)");
  // The result points at the document inside parsed but shares ownership of the whole of parsed,
  // so the Json stays valid as long as any caller holds the pointer.
  return std::shared_ptr<const Json>(parsed, &*parsed->document);
}

// Copies the document, so the caller may change out freely; on failure out is left as it was.
bool readJsonFile(const std::filesystem::path& file, Json& out, LoadContext& context) {
  const std::shared_ptr<const Json> document = readJsonDocument(file, context);
  if (!document) return false;
  out = *document;
  return true;
}

namespace {
// The files of a resource folder in file-name order; listing problems are reported.
std::vector<std::filesystem::path> dataAssetFiles(World& world, std::string_view folder) {
  std::vector<std::filesystem::path> files;
  // A world without a data root simply has no assets, which is not an error, unlike a missing
  // folder below.
  if (world.dataRoot().empty()) return files;
  namespace fs = std::filesystem;
  fs::path dir = world.dataRoot() / "Resources" / fs::path(std::string(folder));
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    // Without it the game waits for lists that never come.
    world.logError(dir.string() + ": (root): the data folder is missing");
    return files;
  }
  // The error_code forms report through ec instead of throwing. A failure ends the loop, and the
  // files found up to then are still sorted and returned.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // Kept apart from ec, so that trouble with one entry does not end the listing of the rest.
    std::error_code fileError;
    if (it->path().extension() != ".json") continue;
    if (it->is_regular_file(fileError)) files.push_back(it->path());
    else if (it->is_directory(fileError)) world.logError(it->path().string() + ": (root): is a folder, not a file");
  }
  if (ec) world.logError("forEachDataAsset:: cannot list " + dir.string() + ": " + ec.message());
  // The order of a directory listing is unspecified; sorting makes it the same on every run. Names
  // compare as text, so "10.json" comes before "2.json".
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  return files;
}
}  // namespace

void forEachDataAsset(World& world, std::string_view folder,
                      const std::function<void(const DataValue& document, LoadContext& context)>& visit) {
  // The list is complete before the first visit, so files a visitor adds or removes do not disturb
  // the walk.
  for (const std::filesystem::path& file : dataAssetFiles(world, folder)) visitDataAsset(world, file, visit);
}

// Takes the name straight from the file's text instead of going through readJsonDocument. A file
// that cannot be read still gets an entry, with its name left at the default, and is not reported
// here; visitDataAsset does that when the file is visited.
std::vector<DataAssetFile> listDataAssets(World& world, std::string_view folder, std::string_view key) {
  std::vector<DataAssetFile> out;
  std::string text;
  for (std::filesystem::path& file : dataAssetFiles(world, folder)) {
    DataAssetFile& entry = out.emplace_back();
    if (readTextFile(file, text)) entry.name = jsonTopLevelText(text, key);
    // Moved last, since the read above still needs the path.
    entry.file = std::move(file);
  }
  return out;
}

// The context and the borrowed document reference are good only during the call, so a visitor must
// not keep either of them. It is not called at all when the document cannot be read.
void visitDataAsset(World& world, const std::filesystem::path& file,
                    const std::function<void(const DataValue& document, LoadContext& context)>& visit) {
  LoadContext context(world, file.string());
  const std::shared_ptr<const Json> document = readJsonDocument(file, context);
  if (document) visit(*document, context);
}

// Accepts two forms: {"template": name} is looked up in the world, {"ref": id} among the ids of
// this context. With both present, the template wins.
SceneObject* resolveObjectRef(const DataValue& value, LoadContext& ctx, const std::string& path) {
  const Json& v = jsonOf(value);
  if (v.contains("template")) {
    if (!v["template"].is_string()) {
      ctx.error(path + ".template", "expected a template name");
      return nullptr;
    }
    auto name = v["template"].get<std::string>();
    SceneObject* t = ctx.world().findTemplate(name);
    if (!t) ctx.error(path, "unknown template \"" + name + "\"");
    return t;
  }
  // Callers must pass an object that holds "ref" if it has no "template", because operator[] on a
  // const Json does not check for a missing key.
  const Json& id = v["ref"];
  if (!id.is_string()) {
    ctx.error(path + ".ref", "expected an object id");
    return nullptr;
  }
  // Finds only ids defined so far, so a reference to an object further down the file has to be
  // resolved from a fixup.
  SceneObject* o = ctx.findId(id.get<std::string>());
  if (!o) ctx.error(path, "dangling reference \"" + id.get<std::string>() + "\"");
  return o;
}

// Repeats the lookup after the original load has ended. The context is rebuilt from the stored
// file label and path, so a failure reads like one from the load itself.
Component* PendingTemplate::resolve(const std::function<Component*(SceneObject&)>& firstOfType) const {
  LoadContext ctx(*world, file);
  const DataValue v = value.value();
  SceneObject* o = resolveObjectRef(v, ctx, path);
  return o ? resolveComponentRef(v, *o, ctx, path, firstOfType) : nullptr;
}

void PendingTemplate::error(const std::string& message) const { LoadContext(*world, file).error(path, message); }

// A "component" key picks the class by name. Without it the field's own type decides, through
// firstOfType. A null result has been reported, unless firstOfType or getComponent gave a
// component.
Component* resolveComponentRef(const DataValue& value, SceneObject& object, LoadContext& ctx, const std::string& path,
                               const std::function<Component*(SceneObject&)>& firstOfType) {
  const Json& v = jsonOf(value);
  if (v.contains("component")) {
    if (!v["component"].is_string()) {
      ctx.error(path + ".component", "expected a class name");
      return nullptr;
    }
    auto name = v["component"].get<std::string>();
    const TypeInfo* type = ctx.world().types().findByName(name);
    if (!type) {
      ctx.error(path + ".component", "unknown type \"" + name + "\"");
      return nullptr;
    }
    Component* c = object.getComponent(*type);
    if (!c) ctx.error(path, "object \"" + object.name() + "\" has no component " + name);
    return c;
  }
  Component* c = firstOfType(object);
  if (!c) ctx.error(path, "object \"" + object.name() + "\" has no component of the field's type");
  return c;
}

// The result covers only what can be checked at once. A target that turns out to be missing is
// found later, in a fixup, and shows only in the context's errors.
bool loadCallbackList(CallbackList& out, const DataValue& value, LoadContext& ctx, const std::string& path) {
  const Json& v = jsonOf(value);
  // Cleared before any check, so a failed load leaves no callbacks from before.
  out.clear();
  if (!v.is_array()) {
    ctx.error(path, "expected a list of callbacks, found " + jsonTypeName(v));
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Json& e = v[i];
    std::string p = path + "[" + std::to_string(i) + "]";
    // The class may stand under "component" or "type"; if both are given, "component" is used.
    if (!e.is_object() || !e.contains("method") || !e["method"].is_string() ||
        (!e.contains("component") && !e.contains("type"))) {
      ctx.error(p, "expected {\"target\", \"component\", \"method\", \"args\"}");
      ok = false;
      continue;
    }
    std::string className = e.contains("component") ? e["component"].get<std::string>() : e["type"].get<std::string>();
    const TypeInfo* type = ctx.world().types().findByName(className);
    if (!type) {
      ctx.error(p + ".component", "unknown type \"" + className + "\"");
      ok = false;
      continue;
    }
    std::string methodName = e["method"].get<std::string>();
    const MethodInfo* method = type->findMethod(methodName);
    if (!method) {
      // Tells two failures apart: the name is unknown, or it exists more than once and so does not
      // pick one method.
      ctx.error(p + ".method", type->isOverloaded(methodName) ? "method \"" + methodName + "\" is overloaded"
                                                              : "unknown method \"" + methodName + "\"");
      ok = false;
      continue;
    }
    CallbackList::Bound bound;
    bound.method = method;
    bound.description = className + "." + methodName;
    if (e.contains("args")) {
      if (!e["args"].is_array()) {
        ctx.error(p + ".args", "expected a list of texts");
        ok = false;
        continue;
      }
      // Arguments are kept as text. A value that is not a string is stored as its JSON text, so 5
      // and "5" both become 5, and true becomes the word true.
      for (const auto& a : e["args"]) bound.args.push_back(a.is_string() ? a.get<std::string>() : a.dump());
    }
    // Without "args" the list is empty, which suits only a method of arity 0.
    if (bound.args.size() != method->arity) {
      ctx.error(p + ".args", "method \"" + methodName + "\" takes " + std::to_string(method->arity) + " argument(s)");
      ok = false;
      continue;
    }
    // A static method needs no object, so it is complete now and takes its place without a fixup.
    if (method->isStatic) {
      out.addBound(std::move(bound));
      continue;
    }
    if (!e.contains("target") || !e["target"].is_string()) {
      ctx.error(p + ".target", "expected the id of the target object");
      ok = false;
      continue;
    }
    // Targets resolve once the whole file exists; the entry is added in place now so order is kept.
    std::size_t index = out.size();
    // The index is the place in out, not in the JSON: if entry 0 was rejected, entry 1 lands at
    // index 0. A copy is added because the fixup needs bound again to fill in the target.
    out.addBound(bound);
    std::string target = e["target"].get<std::string>();
    // Captures out and ctx by reference, so both must still exist, at the same address, when
    // runFixups is called. The list must therefore already sit in its final owner. The strings are
    // captured by value since the locals are gone by then.
    ctx.defer([&out, index, target, type, p, &ctx, bound]() mutable {
      SceneObject* o = ctx.findId(target);
      if (!o) {
        ctx.error(p + ".target", "dangling reference \"" + target + "\"");
        // The entry stays in the list without a target, so the indices held by other fixups remain
        // right.
        return;
      }
      Component* c = o->getComponent(*type);
      if (!c) {
        ctx.error(p, "object \"" + o->name() + "\" has no component " + type->shortName());
        return;
      }
      bound.target = c;
      // Turns "Opener.Open" into "Door/Opener.Open" for an object named Door.
      bound.description = o->name() + "/" + bound.description;
      out.setBound(index, std::move(bound));
    });
  }
  return ok;
}

// object must point to an instance of the class that type describes, since the fields are written
// through an untyped pointer. Fields the JSON does not mention keep their values, which is what
// lets an instance override only some of them. The result is false if any field failed, but the
// others are still loaded.
bool SceneLoader::loadFields(const TypeInfo& type, void* object, const DataValue& fieldsValue, LoadContext& context,
                             const std::string& path, std::initializer_list<std::string_view> skipKeys) {
  const Json& fields = jsonOf(fieldsValue);
  bool ok = true;
  // One text for every field's path, so the fields of an object share one allocation.
  std::string p;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    bool skip = false;
    for (auto k : skipKeys)
      if (it.key() == k) skip = true;
    if (skip) continue;
    const FieldInfo* f = type.findField(it.key());
    // Builds the path in place: "objects[0]" and the key "speed" give "objects[0].speed", while an
    // empty path gives just "speed".
    p.assign(path);
    if (!path.empty()) p += '.';
    p += it.key();
    if (!f) {
      context.error(p, "unknown field of " + type.shortName());
      ok = false;
      continue;
    }
    try {
      // load stands left of &&, so it also runs after an earlier field has failed.
      ok = f->load(object, it.value(), context, p) && ok;
    } catch (const std::exception& e) {
      // An exception costs this one field; it becomes an error at the field's path and the loop
      // goes on.
      context.error(p, std::string("cannot read the value: ") + e.what());
      ok = false;
    }
  }
  return ok;
}

// An absent key counts as success and leaves out alone, so the caller writes back the value it
// started with. False means the key is there but could not be read.
static bool readTransformPart(const Json& entry, const char* key, Vec3& out, LoadContext& ctx, const std::string& path) {
  if (!entry.contains(key)) return true;
  return FieldCodec<Vec3>::load(out, entry[key], ctx, path + "." + key);
}

// Returns null only if no object could be made; its components and children are then not read.
// Faults inside them are reported but do not take the object away.
SceneObject* SceneLoader::loadObject(const DataValue& node, LoadContext& ctx, const std::string& path,
                                     SceneObject* parent, bool templ) {
  const Json& entry = jsonOf(node);
  if (!entry.is_object()) {
    ctx.error(path, "expected an object, found " + jsonTypeName(entry));
    return nullptr;
  }
  static const std::string_view kKnown[] = {"name", "id", "active", "layer", "position", "rotation", "scale",
                                            "components", "children", "instance", "comment"};
  for (auto it = entry.begin(); it != entry.end(); ++it) {
    bool known = false;
    for (auto k : kKnown) known = known || it.key() == k;
    // An unknown key is an error in the report, yet loading goes on with the known ones.
    if (!known) ctx.error(path + "." + it.key(), "unknown key of a scene object");
  }
  SceneObject* o = loadInstance(node, ctx, path, parent, templ);
  if (!o) return nullptr;
  loadTransform(node, *o, ctx, path);
  loadComponents(node, *o, ctx, path);
  loadChildren(node, *o, ctx, path, templ);
  return o;
}

// The object itself: a clone of a template ("instance") or a new object, with its name, id,
// activity and layer.
SceneObject* SceneLoader::loadInstance(const DataValue& node, LoadContext& ctx, const std::string& path,
                                       SceneObject* parent, bool templ) {
  const Json& entry = jsonOf(node);
  SceneObject* o = nullptr;
  if (entry.contains("instance")) {
    if (!entry["instance"].is_string()) {
      ctx.error(path + ".instance", "expected a template name");
      return nullptr;
    }
    auto name = entry["instance"].get<std::string>();
    // The template must be registered by now, so templates have to be loaded before whatever
    // instantiates them.
    SceneObject* t = world_.findTemplate(name);
    if (!t) {
      ctx.error(path + ".instance", "unknown template \"" + name + "\"");
      return nullptr;
    }
    if (templ && !checkOnly_) {
      ctx.error(path + ".instance", "templates cannot contain template instances");
      return nullptr;
    }
    if (checkOnly_) {
      // Validate the overrides against a dormant stand-in that carries the template's components.
      o = parent ? &world_.createObject(t->name(), parent) : &world_.newObject(t->name(), nullptr, -1, true);
      for (std::size_t i = 0; i < t->componentCount(); ++i) {
        const TypeInfo* ct = t->componentAt(i).type();
        if (ct && ct->canClone()) {
          auto copy = ct->clone(t->componentAt(i));
          // copy keeps ownership until the cast has succeeded, and is released only then, so the
          // clone has one owner throughout. A clone that is not a Component is freed with copy.
          if (auto* comp = dynamic_cast<Component*>(copy.get())) {
            copy.release();
            o->addComponent(std::unique_ptr<Component>(comp), ct);
          }
        }
      }
    } else {
      o = &world_.instantiate(*t, parent, false);
    }
  } else {
    std::string name = "Object";
    if (entry.contains("name")) {
      if (entry["name"].is_string())
        name = entry["name"].get<std::string>();
      else
        ctx.error(path + ".name", "expected a string");
    }
    // A template root is registered by the caller under its file name.
    o = templ && !parent ? &world_.newObject(name, nullptr, -1, true) : &world_.createObject(name, parent);
  }
  // Matters for an instance, which would otherwise keep the name it got when cloned; for a new
  // object it sets the same name again.
  if (entry.contains("name") && entry["name"].is_string()) o->setName(entry["name"].get<std::string>());
  if (entry.contains("id")) {
    if (entry["id"].is_string())
      ctx.defineId(entry["id"].get<std::string>(), *o);
    else
      ctx.error(path + ".id", "expected a string");
  }
  if (entry.contains("active")) {
    if (entry["active"].is_boolean())
      o->activeSelf_ = entry["active"].get<bool>();
    else
      ctx.error(path + ".active", "expected a boolean");
  }
  if (entry.contains("layer")) {
    const Json& l = entry["layer"];
    // -1 stands for "not resolved" and meets the range test below. An integer outside 0 to 31,
    // such as 32, an unknown name and a value of another type, such as 3.0, thus share one error,
    // and the object keeps its layer.
    int layer = -1;
    if (l.is_number_integer())
      layer = detail::dataToIntegral(DataValue(l), layer) ? layer : -1;
    else if (l.is_string())
      layer = world_.nameToLayer(l.get<std::string>());
    if (layer < 0 || layer > 31)
      ctx.error(path + ".layer", "unknown layer " + l.dump());
    else
      o->setLayer(layer);
  }
  return o;
}

// Local position, rotation (Euler degrees) and scale; what is absent keeps the instance's value.
void SceneLoader::loadTransform(const DataValue& node, SceneObject& o, LoadContext& ctx, const std::string& path) {
  const Json& entry = jsonOf(node);
  Vec3 pos = o.transform().localPosition(), euler = o.transform().localEulerAngles(),
       scl = o.transform().localScale();
  // Rotation is written only when the key is present. Writing back the unchanged angles would
  // convert them to a rotation again and could alter it by rounding; position and scale can be
  // written back as they are.
  bool hasRot = entry.contains("rotation");
  if (readTransformPart(entry, "position", pos, ctx, path)) o.transform().setLocalPosition(pos);
  if (hasRot && readTransformPart(entry, "rotation", euler, ctx, path))
    o.transform().setLocalRotation(fromEulerDegrees(euler));
  if (readTransformPart(entry, "scale", scl, ctx, path)) o.transform().setLocalScale(scl);
}

void SceneLoader::loadComponents(const DataValue& node, SceneObject& o, LoadContext& ctx, const std::string& path) {
  const Json& entry = jsonOf(node);
  if (!entry.contains("components")) return;
  const Json& comps = entry["components"];
  if (!comps.is_array()) {
    ctx.error(path + ".components", "expected an array");
    return;
  }
  // Decided by this node alone: children listed under an instance are ordinary objects unless they
  // have an "instance" key too.
  const bool isInstance = entry.contains("instance");
  for (std::size_t i = 0; i < comps.size(); ++i)
    loadComponent(comps[i], o, isInstance, ctx, path + ".components[" + std::to_string(i) + "]");
}

// One component entry: a new component, or on an instance an override of the clone's component
// of that type.
void SceneLoader::loadComponent(const DataValue& node, SceneObject& o, bool isInstance, LoadContext& ctx,
                                const std::string& p) {
  const Json& c = jsonOf(node);
  if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
    ctx.error(p, "expected an object with a \"type\"");
    return;
  }
  std::string typeName = c["type"].get<std::string>();
  const TypeInfo* type = world_.types().findByName(typeName);
  if (!type) {
    ctx.error(p + ".type", "unknown type \"" + typeName + "\"");
    return;
  }
  Component* target = nullptr;
  // If the clone has no such component, target stays null and a new one is added below. On an
  // object that is not an instance, two entries of one type make two components.
  if (isInstance) target = o.getComponent(*type);  // override the instance's component
  if (!target) {
    if (type->isAbstract() || !type->canCreate()) {
      ctx.error(p + ".type", "type \"" + typeName + "\" cannot be created");
      return;
    }
    std::unique_ptr<Reflected> made = type->create();
    auto* comp = dynamic_cast<Component*>(made.get());
    if (!comp) {
      ctx.error(p + ".type", "type \"" + typeName + "\" is not a component");
      return;
    }
    // From here comp has no owner until owned takes it on the next line. Before the cast
    // succeeded, made still had to free the object on the early return.
    made.release();
    std::unique_ptr<Component> owned(comp);
    // Set before attaching, so addComponent already sees the final flag.
    if (c.contains("enabled") && c["enabled"].is_boolean()) owned->enabled_ = c["enabled"].get<bool>();
    target = &o.addComponent(std::move(owned), type);
  } else if (c.contains("enabled") && c["enabled"].is_boolean()) {
    target->enabled_ = c["enabled"].get<bool>();
  }
  // cast gives the address of the concrete class, which the field loaders expect. The two skipped
  // keys have been dealt with above and are not fields.
  loadFields(*type, type->cast(*target), c, ctx, p, {"type", "enabled"});
}

// Each entry adds another child to o; unlike components on an instance, entries are not matched
// with children that are already there. templ is passed down so that the rules for templates hold
// at every depth.
void SceneLoader::loadChildren(const DataValue& node, SceneObject& o, LoadContext& ctx, const std::string& path,
                               bool templ) {
  const Json& entry = jsonOf(node);
  if (!entry.contains("children")) return;
  const Json& kids = entry["children"];
  if (!kids.is_array()) {
    ctx.error(path + ".children", "expected an array");
    return;
  }
  for (std::size_t i = 0; i < kids.size(); ++i)
    loadObject(kids[i], ctx, path + ".children[" + std::to_string(i) + "]", &o, templ);
}

// Accepts an array or a single object. Returns only the errors added by this call: a context that
// had 2 and now has 5 gives 3. Fixups are left to the caller, which must run them once everything
// is loaded.
int SceneLoader::loadObjectsJson(const DataValue& objectsValue, LoadContext& context, const std::string& path,
                                 SceneObject* parent, bool templ) {
  const Json& objects = jsonOf(objectsValue);
  int before = context.errorCount();
  if (objects.is_array()) {
    for (std::size_t i = 0; i < objects.size(); ++i)
      loadObject(objects[i], context, path + "[" + std::to_string(i) + "]", parent, templ);
  } else {
    loadObject(objects, context, path, parent, templ);
  }
  return context.errorCount() - before;
}

int SceneLoader::loadSceneJson(const DataValue& documentValue, const std::string& fileLabel) {
  const Json& document = jsonOf(documentValue);
  LoadContext ctx(world_, fileLabel);
  // While the depth is above zero, this loader leaves pendingRefresh_ alone. A scene loaded inside
  // another build goes from 1 to 2 and back to 1, so the refresh is left to the outermost one.
  ++world_.buildDepth_;
  // Nothing derived from std::exception may leave this block, or the depth would never come down
  // again and later loads would not refresh.
  try {
    if (!document.is_object()) {
      ctx.error("", "a scene file holds an object with \"objects\"");
    } else {
      for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "objects" && it.key() != "settings" && it.key() != "comment")
          ctx.error(it.key(), "unknown key of a scene file");
      if (document.contains("settings")) world_.setActiveSceneSettings(DataValue(document["settings"]).copy());
      // In check mode the roots are made the way template roots are, and loadInstance then accepts
      // instances inside them.
      if (document.contains("objects")) loadObjectsJson(document["objects"], ctx, "objects", nullptr, checkOnly_);
    }
    // Runs after all objects and ids exist, and before the refresh, so that refreshed components
    // find their callback targets set.
    ctx.runFixups();
  } catch (const std::exception& e) {
    ctx.error("", std::string("cannot load the scene: ") + e.what());
  }
  --world_.buildDepth_;
  if (world_.buildDepth_ == 0) {
    // Taken out of the world first, because refresh may add to pendingRefresh_ while this loop
    // runs. The clear gives the moved-from list a known empty state.
    auto pending = std::move(world_.pendingRefresh_);
    world_.pendingRefresh_.clear();
    for (Component* c : pending) world_.refresh(*c);
  }
  return ctx.errorCount();
}

int SceneLoader::loadSceneFile(const std::filesystem::path& file, const std::string& sceneName) {
  LoadContext ctx(world_, file.string());
  // doc has to outlive the call below, which works on references into it.
  const std::shared_ptr<const Json> doc = readJsonDocument(file, ctx);
  if (!doc) return ctx.errorCount();
  (void)sceneName;
  return loadSceneJson(*doc, file.string());
}

// The object may stand under "root" or be the document itself, and error paths follow the form
// used. Fixups run before the template is registered.
SceneObject* SceneLoader::loadTemplateJson(const DataValue& documentValue, const std::string& fileLabel,
                                           const std::string& name) {
  const Json& document = jsonOf(documentValue);
  LoadContext ctx(world_, fileLabel);
  SceneObject* root = nullptr;
  try {
    const Json* entry = &document;
    if (document.is_object() && document.contains("root")) entry = &document["root"];
    root = loadObject(*entry, ctx, document.contains("root") ? "root" : "", nullptr, true);
    ctx.runFixups();
  } catch (const std::exception& e) {
    ctx.error("", std::string("cannot load the template: ") + e.what());
  }
  // Reported errors do not prevent registration; having a root is enough. If loadObject throws,
  // root is still null and nothing is registered, whereas after an exception in a fixup the object
  // is.
  if (root) world_.registerTemplate(name, *root);
  return root;
}

SceneObject* SceneLoader::loadTemplateFile(const std::filesystem::path& file, const std::string& name) {
  LoadContext ctx(world_, file.string());
  const std::shared_ptr<const Json> doc = readJsonDocument(file, ctx);
  if (!doc) return nullptr;
  return loadTemplateJson(*doc, file.string(), name);
}

}  // namespace engine
