/*
 * Adds colliders, bodies and a navigation mesh to a world or object that the caller owns, taking
 * its random sizes and places from the caller's generator.
 */
#include "BenchScenes.hpp"

#include "engine/Navigation.hpp"
#include "engine/Physics.hpp"
#include "engine/World.hpp"

namespace bench_scenes {

using namespace engine;

void addObstacleFloor(World& world, bench_support::Rng& rng) {
  auto& floor = world.createObject("Floor").addComponent<BoxCollider>();
  // Half of the 0.2 thickness lies below this centre, so the walking surface is at y = 0.
  floor.transform().setPosition({0, -0.1f, 0});
  floor.setSize({100, 0.2f, 100});
  floor.setNavigationGeometry(NavigationGeometry::Walkable);
  for (int i = 0; i < 200; ++i) {
    SceneObject& o = world.createObject("Obstacle");
    o.transform().setPosition({rng.range(-45, 45), 1, rng.range(-45, 45)});
    auto& c = o.addComponent<BoxCollider>();
    c.setSize({rng.range(0.5f, 4), 2, rng.range(0.5f, 4)});
    c.setNavigationGeometry(NavigationGeometry::Obstacle);
  }
  // Rebuilt last, so that the mesh takes in the floor and all 200 boxes.
  world.service<NavigationWorld>().rebuild();
}

void addSolidShape(SceneObject& o, int kind, float maxSize, bench_support::Rng& rng) {
  if (kind == 0) o.addComponent<BoxCollider>().setSize({rng.range(0.4f, maxSize), rng.range(1, maxSize), rng.range(0.4f, maxSize)});
  if (kind == 1) o.addComponent<SphereCollider>().setRadius(rng.range(0.2f, 1));
  if (kind == 2) {
    auto& c = o.addComponent<CapsuleCollider>();
    c.setShape(0.3f, 1.8f);
    // Half of 1.8, which puts the capsule's foot at the object's origin.
    c.setCenter({0, 0.9f, 0});
  }
}

void addKinematicMover(SceneObject& o, std::vector<SceneObject*>& movers, std::vector<Vec3>& home) {
  o.addComponent<RigidBody>().setKinematic(true);
  movers.push_back(&o);
  home.push_back(o.transform().position());
}

}  // namespace bench_scenes
