/*
 * Holds the state of renderers and serves materials and sprites by name. Installing the asset
 * loaders gives the world one closure for materials and one for sprites, each with its own
 * catalogue, which it fills from JSON at the first lookup and then answers from memory. A found
 * asset is handed out as a shared pointer, so users of one material see each other's colour
 * changes until a renderer makes copies of its own.
 */
#include "engine/Render.hpp"

#include <filesystem>
#include <map>

#include "engine/DataReader.hpp"
#include "engine/World.hpp"

namespace engine {

void Material::setColor(std::string_view property, Color value) {
  for (auto& [name, c] : colors_)
    if (name == property) {
      // Replacing in place keeps each property name once in the list, in the order first set.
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

// The span points into instances_, so it must not be used after setSharedMaterials or setMaterial.
// Once copied, a slot no longer follows colour changes made to the shared material.
std::span<Material> MeshRenderer::materials() {
  if (!instanced_) {
    instances_.clear();
    instances_.reserve(shared_.size());
    // A null slot becomes a default Material, so index i here still matches index i of the shared
    // list.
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
  const CatalogueShape shape{"materials", "expected an array of materials"};
  readCatalogue(world, world.dataRoot() / "materials.json", shape, [&](DataReader& r, const Json& entry,
                                                                      const std::string& p) {
    if (!r.expectObject(entry, p)) return;
    r.checkKeys(entry, {"name", "shader", "colors"}, p);
    std::string name, shader;
    if (!r.reqName(entry, "name", name, p)) return;
    r.optString(entry, "shader", shader, p);
    // The first entry of a name wins; a later one is reported and skipped.
    if (out.items.count(name)) {
      r.error(jsonPathJoin(p, "name"), "duplicate material \"" + name + "\"");
      return;
    }
    auto material = std::make_shared<Material>(name, shader);
    if (const Json* colors = jsonFind(entry, "colors")) {
      std::string cp = jsonPathJoin(p, "colors");
      // A bad colour costs only itself: the material is still added with the colours that could be
      // read.
      if (r.expectObject(*colors, cp)) {
        for (auto it = colors->begin(); it != colors->end(); ++it) {
          Color c;
          if (r.readColor(it.value(), c, jsonPathJoin(cp, it.key()))) material->setColor(it.key(), c);
        }
      }
    }
    out.items.emplace(std::move(name), std::move(material));
  });
}

void readSprites(World& world, Catalogue<Sprite>& out) {
  const CatalogueShape shape{"sprites", "expected an array of sprite names"};
  readCatalogue(world, world.dataRoot() / "sprites.json", shape, [&](DataReader& r, const Json& entry,
                                                                    const std::string& p) {
    // The type test comes first because get_ref throws on anything but a string.
    if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
      r.error(p, "expected a sprite name");
      return;
    }
    const std::string& name = entry.get_ref<const std::string&>();
    if (out.items.count(name)) {
      r.error(p, "duplicate sprite \"" + name + "\"");
      return;
    }
    out.items.emplace(name, std::make_shared<Sprite>(Sprite{name}));
  });
}

}  // namespace

void installRenderAssetLoaders(World& world) {
  World* w = &world;
  auto materials = std::make_shared<Catalogue<Material>>();
  world.assets().setLoader<Material>([w, materials](std::string_view name) -> std::shared_ptr<Material> {
    if (!materials->read) {
      // Set before reading, so a missing file or a failed read is not tried, nor reported, again
      // at the next lookup. An empty data root also counts as read.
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
