/*
 * Declares a component that ties pointer and enable events to callback lists and outline colours.
 * The handlers read these public members when they run, so a new value counts from the next event.
 */
#pragma once
#include "engine/CallbackList.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Ref.hpp"
#include "environment/OutlineHighlighter.hpp"
#include "player/IPointerOver.hpp"

namespace ns_Brindle {

// A home prop that lights up under the pointer and acts when clicked.
class HomeInteractableItem : public engine::Component, public IPointerOver {
public:
  HomeInteractableItem() = default;
  HomeInteractableItem(const HomeInteractableItem&) = default;

  void onEnabled() override;
  void onPointerEnter() override;
  void onPointerExit() override;
  void onPointerInteract() override;

  engine::CallbackList m_OnPointerEnter;
  engine::CallbackList m_OnPointerExit;
  engine::CallbackList m_OnPointerInteract;
  engine::CallbackList m_OnEnable;
  // The colours start out white, so entering and leaving look the same until one of them is set.
  engine::Color m_OnPointerEnterColor = engine::Color::white();
  engine::Color m_OnPointerExitColor = engine::Color::white();
  engine::Color m_OnPointerInteractColor = engine::Color::white();
  engine::Color m_StartColor = engine::Color::white();
  // May be empty: the pointer handlers then just invoke their callbacks, while onEnabled logs an
  // error.
  engine::Ref<OutlineHighlighterBase> m_OutlineHighlighter;
};

}  // namespace ns_Brindle
