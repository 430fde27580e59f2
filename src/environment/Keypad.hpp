#pragma once
// The keys of a keypad door and the code they are compared with.
#include "engine/Physics.hpp"
#include "engine/Render.hpp"
#include "player/IPointerOver.hpp"

namespace ns_Brindle {

class InteractiveLockedDoor;

// One position of a door's code. The codes are level data.
struct KeypadEntry {
  int m_iPreSetCode = 0;
  int m_iEnteredCode = 0;

  int PreSetCode() const noexcept { return m_iPreSetCode; }
  int EnteredCode() const noexcept { return m_iEnteredCode; }
  void SetEnteredCode(int a_iCode) noexcept { m_iEnteredCode = a_iCode; }
  bool isCodeMatch() const noexcept { return m_iPreSetCode == m_iEnteredCode; }
};

// A key: pressed once per attempt with the pointer, it enters its value into its door's code.
class KeypadEntity : public engine::Component, public IPointerOver {
public:
  KeypadEntity() = default;
  KeypadEntity(const KeypadEntity&) = default;

  void onPointerEnter() override;
  void onPointerExit() override;
  void onPointerInteract() override;
  void enableKeyInteractability();
  void disableKeyInteractability();
  void resetKey() { enableKeyInteractability(); }

  int KeyPadIndex() const noexcept { return m_iKeyPadIndex; }
  bool IsSelected() const noexcept { return m_bIsSelected; }
  void SetSprBtnSelected(engine::SpritePtr a_Sprite);

  int m_iKeyPadIndex = 0;
  engine::Ref<engine::Collider> m_colDoorButton;
  engine::Ref<InteractiveLockedDoor> m_InteractiveLockedDoor;
  engine::SpritePtr m_sprNormal;
  engine::SpritePtr m_sprHovered;
  engine::SpritePtr m_sprSelected;
  engine::Ref<engine::SpriteRenderer> m_KeyBackground;
  engine::SpritePtr m_sprStarButtonSelected;
  engine::Ref<engine::SpriteRenderer> m_sprrendButtonSelected;
  bool m_bIsSelected = false;

private:
  void setBackground(const engine::SpritePtr& a_Sprite);
};

}  // namespace ns_Brindle
