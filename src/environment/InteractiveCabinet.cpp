#include "environment/InteractiveCabinet.hpp"

#include "audio/SoundConst.hpp"
#include "core/GameManager.hpp"

namespace ns_Brindle {

// ---- shared by cabinet doors and drawers ----

void AbsInteractiveCabinetPart::onDoorCreated() { setKnobColor(GameManager::ColOutlineHighlighterNormal()); }

void AbsInteractiveCabinetPart::onDoorHandlePointerOver() {
  if (!m_bIsDoorOpen) setKnobColor(GameManager::ColOutlineHighlighterSelected());
}

void AbsInteractiveCabinetPart::onDoorHandlePointerExit() {
  if (!m_bIsDoorOpen) setKnobColor(GameManager::ColOutlineHighlighterNormal());
}

void AbsInteractiveCabinetPart::onDoorHandlePointerInteract() {
  if (m_bIsDoorOpen) return;
  m_bIsDoorOpen = true;
  setLeafSolid(false);
  openDoor();
  setKnobColor(GameManager::ColOutlineHighlighterDeactivated());
}

// ---- cabinet door ----

void InteractiveCabinetDoor::openDoor() {
  // A door pivoting on top has no opening animation of its own.
  if (m_PivotSide == PIVOT_SIDE::PIVOT_ON_LEFT)
    setAnimatorTrigger(ANIM_TRIGGER_DOOR_OPEN_SIDE_2);
  else if (m_PivotSide == PIVOT_SIDE::PIVOT_ON_RIGHT)
    setAnimatorTrigger(ANIM_TRIGGER_DOOR_OPEN_SIDE_1);
  playSound(SoundConst::AUD_CLIP_DOOR_OPEN);
}

void InteractiveCabinetDoor::closeDoor(bool a_bIsReset) {
  if (!m_bIsDoorOpen) return;
  m_bIsDoorOpen = false;
  setLeafSolid(true);
  setAnimatorTrigger(ANIM_TRIGGER_DOOR_OPEN_CLOSE);
  setKnobColor(GameManager::ColOutlineHighlighterNormal());
  if (!a_bIsReset) playSound(SoundConst::AUD_CLIP_DOOR_CLOSE);
}

// ---- drawer ----

void InteractiveCabinetDrawer::openDoor() {
  setAnimatorTrigger(ANIM_TRIGGER_DRAWER_OPEN);
  playSound(SoundConst::AUD_CLIP_DRAWER_OPEN);
}

// A drawer closes (and gets the trigger) even when it is already closed.
void InteractiveCabinetDrawer::closeDoor(bool) {
  m_bIsDoorOpen = false;
  setLeafSolid(true);
  setAnimatorTrigger(ANIM_TRIGGER_DOOR_OPEN_CLOSE);
  setKnobColor(GameManager::ColOutlineHighlighterNormal());
}

}  // namespace ns_Brindle
