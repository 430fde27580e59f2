/*
 * Lets menu code set a button's look itself: the caller names a look, and the matching sprite
 * comes from the button's own sprite state.
 */
#pragma once
// Shows one of a button's state sprites on its target image.
#include "engine/UI.hpp"

namespace ns_Brindle {

enum class PauseButtonLook { HIGHLIGHTED, PRESSED, SELECTED };

inline void showButtonLook(engine::UIButton* a_Button, PauseButtonLook a_Look) {
  // A null button or one without a target image is skipped, so callers can pass an empty
  // reference's pointer unchecked.
  if (!a_Button) return;
  engine::UIImage* image = a_Button->targetImage().get();
  if (!image) return;
  const engine::UIButton::SpriteState& sprites = a_Button->spriteState();
  switch (a_Look) {
    case PauseButtonLook::HIGHLIGHTED: image->setSprite(sprites.highlighted); break;
    case PauseButtonLook::PRESSED: image->setSprite(sprites.pressed); break;
    case PauseButtonLook::SELECTED: image->setSprite(sprites.selected); break;
  }
}

}  // namespace ns_Brindle
