#include "engine/Render.hpp"

#include <filesystem>
#include <map>

#include "engine/DataReader.hpp"
#include "engine/World.hpp"

namespace engine {

void Material::setColor(std::string_view property, Color value) {
  for (auto& [name, c] : colors_)
    if (name == property) {
      c = value;
      return;
    }
  colors_.emplace_back(std::string(property), value);
}

std::optional<Color> Material::color(std::string_view property) const noexcept {
  for (const auto& [name, c] : colors_)
    if (name == property) return c;
  return std::nullopt;
}

void MeshRenderer::setSharedMaterials(std::vector<MaterialPtr> materials) {
  shared_ = std::move(materials);
  instances_.clear();
  instanced_ = false;
}

std::span<Material> MeshRenderer::materials() {
  if (!instanced_) {
    instances_.clear();
    instances_.reserve(shared_.size());
    for (const auto& m : shared_) instances_.push_back(m ? *m : Material());
    instanced_ = true;
  }
  return instances_;
}

void MeshRenderer::setMaterial(MaterialPtr material) {
  std::vector<MaterialPtr> list;
  list.push_back(std::move(material));
  setSharedMaterials(std::move(list));
}

void LineRenderer::setPositionCount(int count) { positions_.resize(count < 0 ? 0 : static_cast<std::size_t>(count)); }

void LineRenderer::setPosition(int index, Vec3 value) noexcept {
  if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = value;
}

Vec3 LineRenderer::position(int index) const noexcept {
  return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)] : Vec3{};
}

// ---- catalogues ---------------------------------------------------------------------

namespace {

// One catalogue file, read once.
template <class T>
struct Catalogue {
  bool read = false;
  std::map<std::string, std::shared_ptr<T>, std::less<>> items;
};

void readMaterials(World& world, Catalogue<Material>& out) {
  std::filesystem::path file = world.dataRoot() / "materials.json";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  LoadContext ctx(world, file.string());
  DataReader r(ctx);
  Json doc;
  if (!readJsonFile(file, doc, ctx) || !r.expectObject(doc, "")) return;
  r.checkKeys(doc, {"materials"}, "");
  const Json* list = jsonFind(doc, "materials");
  if (!list || !list->is_array()) {
    r.error("materials", "expected an array of materials");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& spec = (*list)[i];
    std::string p = jsonPathJoin("materials", i);
    if (!r.expectObject(spec, p)) continue;
    r.checkKeys(spec, {"name", "shader", "colors"}, p);
    std::string name, shader;
    if (!r.reqName(spec, "name", name, p)) continue;
    r.optString(spec, "shader", shader, p);
    if (out.items.count(name)) {
      r.error(jsonPathJoin(p, "name"), "duplicate material \"" + name + "\"");
      continue;
    }
    auto material = std::make_shared<Material>(name, shader);
    if (const Json* colors = jsonFind(spec, "colors")) {
      std::string cp = jsonPathJoin(p, "colors");
      if (r.expectObject(*colors, cp)) {
        for (auto it = colors->begin(); it != colors->end(); ++it) {
          Color c;
          if (r.readColor(it.value(), c, jsonPathJoin(cp, it.key()))) material->setColor(it.key(), c);
        }
      }
    }
    out.items.emplace(std::move(name), std::move(material));
  }
}

void readSprites(World& world, Catalogue<Sprite>& out) {
  std::filesystem::path file = world.dataRoot() / "sprites.json";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  LoadContext ctx(world, file.string());
  DataReader r(ctx);
  Json doc;
  if (!readJsonFile(file, doc, ctx) || !r.expectObject(doc, "")) return;
  r.checkKeys(doc, {"sprites"}, "");
  const Json* list = jsonFind(doc, "sprites");
  if (!list || !list->is_array()) {
    r.error("sprites", "expected an array of sprite names");
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& v = (*list)[i];
    std::string p = jsonPathJoin("sprites", i);
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
      r.error(p, "expected a sprite name");
      continue;
    }
    const std::string& name = v.get_ref<const std::string&>();
    if (out.items.count(name)) {
      r.error(p, "duplicate sprite \"" + name + "\"");
      continue;
    }
    out.items.emplace(name, std::make_shared<Sprite>(Sprite{name}));
  }
}

}  // namespace

void installRenderAssetLoaders(World& world) {
  World* w = &world;
  auto materials = std::make_shared<Catalogue<Material>>();
  world.assets().setLoader<Material>([w, materials](std::string_view name) -> std::shared_ptr<Material> {
    if (!materials->read) {
      materials->read = true;
      if (!w->dataRoot().empty()) readMaterials(*w, *materials);
    }
    auto it = materials->items.find(name);
    return it == materials->items.end() ? nullptr : it->second;
  });
  auto sprites = std::make_shared<Catalogue<Sprite>>();
  world.assets().setLoader<Sprite>([w, sprites](std::string_view name) -> std::shared_ptr<Sprite> {
    if (!sprites->read) {
      sprites->read = true;
      if (!w->dataRoot().empty()) readSprites(*w, *sprites);
    }
    auto it = sprites->items.find(name);
    return it == sprites->items.end() ? nullptr : it->second;
  });
}

}  // namespace engine
