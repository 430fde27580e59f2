#include "environment/InteractiveCabinet.hpp"

#include "audio/SoundConst.hpp"
#include "core/GameManager.hpp"

namespace ns_Brindle {

// ---- cabinet door ----

void InteractiveCabinetDoor::onDoorCreated() { setKnobColor(GameManager::ColOutlineHighlighterNormal()); }

void InteractiveCabinetDoor::onDoorHandlePointerOver() {
  if (!m_bIsDoorOpen) setKnobColor(GameManager::ColOutlineHighlighterSelected());
}

void InteractiveCabinetDoor::onDoorHandlePointerExit() {
  if (!m_bIsDoorOpen) setKnobColor(GameManager::ColOutlineHighlighterNormal());
}

void InteractiveCabinetDoor::onDoorHandlePointerInteract() {
  if (m_bIsDoorOpen) return;
  m_bIsDoorOpen = true;
  openDoor();
}

void InteractiveCabinetDoor::openDoor() {
  // A door pivoting on top has no opening animation of its own.
  if (m_PivotSide == PIVOT_SIDE::PIVOT_ON_LEFT)
    setAnimatorTrigger(ANIM_TRIGGER_DOOR_OPEN_SIDE_2);
  else if (m_PivotSide == PIVOT_SIDE::PIVOT_ON_RIGHT)
    setAnimatorTrigger(ANIM_TRIGGER_DOOR_OPEN_SIDE_1);
  setKnobColor(GameManager::ColOutlineHighlighterDeactivated());
  playSound(SoundConst::AUD_CLIP_DOOR_OPEN);
}

void InteractiveCabinetDoor::closeDoor(bool a_bIsReset) {
  if (!m_bIsDoorOpen) return;
  m_bIsDoorOpen = false;
  setAnimatorTrigger(ANIM_TRIGGER_DOOR_OPEN_CLOSE);
  setKnobColor(GameManager::ColOutlineHighlighterNormal());
  if (!a_bIsReset) playSound(SoundConst::AUD_CLIP_DOOR_CLOSE);
}

void InteractiveCabinetDoor::resetValues() { closeDoor(true); }

// ---- drawer ----

void InteractiveCabinetDrawer::onDoorCreated() { setKnobColor(GameManager::ColOutlineHighlighterNormal()); }

void InteractiveCabinetDrawer::onDoorHandlePointerOver() {
  if (!m_bIsDoorOpen) setKnobColor(GameManager::ColOutlineHighlighterSelected());
}

void InteractiveCabinetDrawer::onDoorHandlePointerExit() {
  if (!m_bIsDoorOpen) setKnobColor(GameManager::ColOutlineHighlighterNormal());
}

void InteractiveCabinetDrawer::onDoorHandlePointerInteract() {
  if (m_bIsDoorOpen) return;
  openDoor();
  setKnobColor(GameManager::ColOutlineHighlighterDeactivated());
}

void InteractiveCabinetDrawer::openDoor() {
  m_bIsDoorOpen = true;
  setAnimatorTrigger(ANIM_TRIGGER_DRAWER_OPEN);
  playSound(SoundConst::AUD_CLIP_DRAWER_OPEN);
}

void InteractiveCabinetDrawer::closeDoor(bool) {
  m_bIsDoorOpen = false;
  setAnimatorTrigger(ANIM_TRIGGER_DOOR_OPEN_CLOSE);
  setKnobColor(GameManager::ColOutlineHighlighterNormal());
}

void InteractiveCabinetDrawer::resetValues() { closeDoor(true); }

}  // namespace ns_Brindle
