#pragma once
#include "engine/Object.hpp"
#include "engine/Ref.hpp"
#include "engine/UI.hpp"

namespace ns_Brindle {

// Scrolls the credits, then goes home once.
class LevelController_Credits : public engine::Component {
public:
  LevelController_Credits() = default;
  LevelController_Credits(const LevelController_Credits&) = default;

  void onUpdate() override;

  engine::Ref<engine::UIScrollbar> m_CreditsScrollbar;
  float m_fScrollSpeed = 0.08f;  // scroll bar units per second
};

}  // namespace ns_Brindle
