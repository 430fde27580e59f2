#pragma once
// SceneBuilder (builds objects whose callbacks run once the definition returns) and
// SceneDefinition (a scene defined in code).
#include <functional>
#include <string>

#include "engine/Object.hpp"

namespace engine {

class World;

class SceneBuilder;
using SceneDefinition = std::function<void(SceneBuilder&)>;

// Builds objects whose callbacks run after the definition returns.
class SceneBuilder {
public:
  explicit SceneBuilder(World& world) : world_(world) {}
  World& world() noexcept { return world_; }
  SceneObject& object(std::string name, SceneObject* parent = nullptr, bool active = true);
  SceneObject& instantiate(const SceneObject& templ, SceneObject* parent = nullptr);

private:
  World& world_;
};

}  // namespace engine
