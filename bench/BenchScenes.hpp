#pragma once
// Scene pieces shared by the physics, query and crowd benchmarks. Each draws from the caller's
// seeded numbers in a fixed order, so a benchmark's scene stays the same whichever file builds it.
#include <vector>

#include "BenchSupport.hpp"
#include "engine/Math.hpp"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace bench_scenes {

// A 100 x 100 m walkable floor with 200 box obstacles up to 4 m wide, and the navigation mesh
// built over them.
void addObstacleFloor(engine::World& world, bench_support::Rng& rng);

// One solid collider on `o` by `kind` (0 box up to `maxSize` metres, 1 sphere, 2 standing capsule).
void addSolidShape(engine::SceneObject& o, int kind, float maxSize, bench_support::Rng& rng);

// Makes `o` a kinematic mover: listed in `movers`, its start position in `home`.
void addKinematicMover(engine::SceneObject& o, std::vector<engine::SceneObject*>& movers,
                       std::vector<engine::Vec3>& home);

}  // namespace bench_scenes
