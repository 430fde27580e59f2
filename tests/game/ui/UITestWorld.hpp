#pragma once
// A world with an event bus, a UI manager and helpers to build panels in code.
#include <memory>
#include <string>

#include "core/EventManager.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"
#include "ui/AbsUISingleton.hpp"
#include "ui/UIManager.hpp"

namespace ui_test {

struct UITestWorld {
  UITestWorld();
  ~UITestWorld();

  // A panel on a new, inactive child of the HUD root; listed on the manager when `listed`.
  template <class P>
  P& addPanel(const std::string& name, ns_Brindle::UI_TYPE type, ns_Brindle::UI_CATEGORY category, bool listed = true) {
    engine::SceneObject& o = world.createObject(name, hud);
    P& panel = o.addComponent<P>();
    panel.m_UIType = type;
    panel.m_UICategoryType = category;
    o.setActive(false);
    if (listed) manager->m_lstUISingletonInstances.emplace_back(&panel);
    return panel;
  }
  // A text or image on a new child object.
  engine::UIText& addText(engine::SceneObject& parent, const std::string& name);
  engine::UIImage& addImage(engine::SceneObject& parent, const std::string& name);

  void step(int frames = 1) { world.stepFrames(frames, testing_support::kFrame); }

  engine::World world;
  engine::SceneObject* hud = nullptr;
  ns_Brindle::EventManager* bus = nullptr;
  ns_Brindle::UIManager* manager = nullptr;
};

}  // namespace ui_test
