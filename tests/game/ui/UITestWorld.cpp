/*
 * Builds the small world that UI tests share: an event bus and a UI manager on one object, and an
 * empty root on which panels hang. Teardown takes the manager down before the bus.
 */
#include "game/ui/UITestWorld.hpp"

namespace ui_test {

UITestWorld::UITestWorld() {
  testing_support::registerAllTypes();
  engine::SceneObject& root = world.createObject("Systems");
  bus = &root.addComponent<ns_Brindle::EventManager>();
  bus->initialize();
  manager = &root.addComponent<ns_Brindle::UIManager>();
  hud = &world.createObject("HUDRoot");
}

UITestWorld::~UITestWorld() {
  // Members are destroyed only after this body, so the world still owns both components here.
  if (manager) manager->destroy();
  if (bus) bus->destroy();
}

engine::UIText& UITestWorld::addText(engine::SceneObject& parent, const std::string& name) {
  return world.createObject(name, &parent).addComponent<engine::UIText>();
}

engine::UIImage& UITestWorld::addImage(engine::SceneObject& parent, const std::string& name) {
  return world.createObject(name, &parent).addComponent<engine::UIImage>();
}

}  // namespace ui_test
