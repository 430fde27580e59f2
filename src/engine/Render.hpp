#pragma once
// Rendering state only (no output): sprites, materials with named colours, mesh, sprite and
// line renderers. Materials and sprites are named assets; data/materials.json and
// data/sprites.json list the ones scene data may name:
//   {"materials": [{"name": "LampOff", "shader": "Standard", "colors": {"_Color": [r, g, b, a]}}]}
//   {"sprites": ["VisorCracked", ...]}
// Colours are [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB[AA]".
// Holds: Sprite, Material, MeshRenderer, SpriteRenderer, LineRenderer.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.hpp"
#include "engine/Object.hpp"

namespace engine {

class World;

struct Sprite {
  std::string name;
};
using SpritePtr = std::shared_ptr<const Sprite>;

class Material {
public:
  Material() = default;
  Material(std::string name, std::string shaderName) : name_(std::move(name)), shader_(std::move(shaderName)) {}
  const std::string& name() const noexcept { return name_; }
  const std::string& shaderName() const noexcept { return shader_; }
  void setColor(std::string_view property, Color value);
  std::optional<Color> color(std::string_view property) const noexcept;
  const std::vector<std::pair<std::string, Color>>& colors() const noexcept { return colors_; }

private:
  std::string name_;
  std::string shader_;
  std::vector<std::pair<std::string, Color>> colors_;
};
using MaterialPtr = std::shared_ptr<Material>;

class MeshRenderer final : public Component {
public:
  std::vector<MaterialPtr> sharedMaterials() const { return shared_; }  // a copy
  // Drops the per-renderer instances.
  void setSharedMaterials(std::vector<MaterialPtr> materials);
  // The renderer's own copies of its shared materials, made on first access.
  std::span<Material> materials();
  bool hasMaterialInstances() const noexcept { return instanced_; }
  // The list becomes exactly { material }.
  void setMaterial(MaterialPtr material);

private:
  friend void registerPresentationTypes(TypeRegistry&);
  std::vector<MaterialPtr> shared_;
  std::vector<Material> instances_;
  bool instanced_ = false;
};

class SpriteRenderer final : public Component {
public:
  const SpritePtr& sprite() const noexcept { return sprite_; }
  void setSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }  // null clears
  Color color() const noexcept { return color_; }
  void setColor(Color value) noexcept { color_ = value; }

private:
  friend void registerPresentationTypes(TypeRegistry&);
  SpritePtr sprite_;
  Color color_ = Color::white();
};

class LineRenderer final : public Component {
public:
  int positionCount() const noexcept { return static_cast<int>(positions_.size()); }
  void setPositionCount(int count);  // new points at the origin
  // Indices outside the list are ignored (read as the origin).
  void setPosition(int index, Vec3 value) noexcept;
  Vec3 position(int index) const noexcept;

private:
  friend void registerPresentationTypes(TypeRegistry&);
  std::vector<Vec3> positions_;
};

// Reads data/materials.json and data/sprites.json of the world's data root on first use.
void installRenderAssetLoaders(World& world);

}  // namespace engine
