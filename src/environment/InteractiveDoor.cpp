/*
 * Opens, closes and locks room doors, and supplies the knob, animator and sound helpers that
 * cabinets share. A pointer press travels from the handle to the door, which checks its open and
 * locked flags, updates its state and then plays the opening. Closing comes from the proximity
 * detector once its list of nearby bodies runs empty, or without sound from a reset.
 */
#include "environment/InteractiveDoor.hpp"

#include <algorithm>

#include "audio/UnpooledAudioSource.hpp"
#include "core/GameManager.hpp"
#include "player/PlayerManager.hpp"

namespace ns_Brindle {

namespace {
// Above this, the player stands on side 1 of the door.
constexpr float kSide1Dot = 0.05f;
}  // namespace

void DoorKnobColorController::setColor(engine::Color a_Color) {
  for (const auto& knob : m_lstDoorKnob)
    if (knob) knob->setColor(a_Color);
}

// ---- shared by doors and cabinets ----

void AbsInteractiveDoorBase::setKnobColor(engine::Color a_Color) {
  if (m_DoorKnobColorController) m_DoorKnobColorController->setColor(a_Color);
}

void AbsInteractiveDoorBase::setAnimatorTrigger(std::string_view a_strTrigger) {
  if (m_animatorDoorControl) m_animatorDoorControl->setTrigger(a_strTrigger);
}

void AbsInteractiveDoorBase::playSound(std::string_view a_strAudClipID) {
  // An empty clip name means no sound.
  if (m_UnpooledAudSrc && !a_strAudClipID.empty()) m_UnpooledAudSrc->play(a_strAudClipID, false, 1.0f);
}

// ---- room door ----

void InteractiveDoor::onDoorCreated() {
  // Locked is tested first, so a door both locked and open shows the restricted colour.
  if (m_bIsDoorLocked)
    setKnobColor(GameManager::ColOutlineHighlighterRestricted());
  else if (m_bIsDoorOpen)
    setKnobColor(GameManager::ColOutlineHighlighterDeactivated());
  else
    setKnobColor(GameManager::ColOutlineHighlighterNormal());
}

void InteractiveDoor::SetIsDoorLocked(bool a_bIsLocked) {
  m_bIsDoorLocked = a_bIsLocked;
  toggleDoorLock(a_bIsLocked);
}

void InteractiveDoor::SetIsDoorOpen(bool a_bIsOpen) {
  m_bIsDoorOpen = a_bIsOpen;
  // The handle's collider is off while the door is open, so the pointer cannot hit it until the
  // door closes.
  if (m_InteractiveDoorHandle) m_InteractiveDoorHandle->toggleDoorHandleInteraction(!a_bIsOpen);
  setLeafSolid(!a_bIsOpen);
  setKnobColor(a_bIsOpen ? GameManager::ColOutlineHighlighterDeactivated() : GameManager::ColOutlineHighlighterNormal());
}

void InteractiveDoor::onDoorHandlePointerOver() {
  if (!m_bIsDoorOpen && !m_bIsDoorLocked) setKnobColor(GameManager::ColOutlineHighlighterSelected());
}

void InteractiveDoor::onDoorHandlePointerExit() {
  if (!m_bIsDoorOpen && !m_bIsDoorLocked) setKnobColor(GameManager::ColOutlineHighlighterNormal());
}

void InteractiveDoor::onDoorHandlePointerInteract() {
  if (m_bIsDoorOpen || m_bIsDoorLocked) return;
  // State comes first because openDoor only picks the animation and the sound; it does not set the
  // open flag.
  SetIsDoorOpen(true);
  openDoor();
}

void InteractiveDoor::openDoor() {
  bool side1 = false;
  if (m_InteractiveDoorHandle && m_goDoorSide1) {
    const engine::Vec3 handle = m_InteractiveDoorHandle->transform().position();
    const engine::Vec3 fromPlayer = engine::normalized(handle - PlayerManager::GetPosition());
    const engine::Vec3 fromSide1 = engine::normalized(handle - m_goDoorSide1->transform().position());
    // Both vectors are unit length and end at the handle, so the dot product compares directions.
    // With the handle at 0, the side 1 marker at -1 and the player at -2 on one axis, it is 1 and
    // side 1 is chosen; with the player at 2 it is -1, giving side 2. Standing level with the door
    // gives about 0, which also falls to side 2.
    side1 = engine::dot(fromPlayer, fromSide1) > kSide1Dot;
  }
  setAnimatorTrigger(side1 ? ANIM_TRIGGER_DOOR_OPEN_SIDE_1 : ANIM_TRIGGER_DOOR_OPEN_SIDE_2);
  playSound(m_strAudClipDoorOpening);
}

void InteractiveDoor::closeDoor(bool a_bIsReset) {
  // Repeated calls are harmless: a closed door gets no second trigger or sound.
  if (!m_bIsDoorOpen) return;
  SetIsDoorOpen(false);
  setAnimatorTrigger(ANIM_TRIGGER_DOOR_OPEN_CLOSE);
  if (!a_bIsReset) playSound(m_strAudClipDoorClosing);
}

void InteractiveDoor::lockDoor(bool a_bIsLocked) {
  m_bIsDoorLocked = a_bIsLocked;
  toggleDoorLock(a_bIsLocked);
}

void InteractiveDoor::toggleDoorLock(bool a_bIsLocked) {
  setKnobColor(a_bIsLocked ? GameManager::ColOutlineHighlighterRestricted() : GameManager::ColOutlineHighlighterNormal());
}

void InteractiveDoor::resetValues() {
  closeDoor(true);
  // Forgets bodies from before the reset; a later exit by one of them finds no entry and is
  // ignored.
  if (m_DoorProximityDetector) m_DoorProximityDetector->clearDoorTriggers();
}

// ---- handle ----

void InteractiveDoorHandle::onPointerEnter() {
  if (m_InteractiveDoor) m_InteractiveDoor->onDoorHandlePointerOver();
}

void InteractiveDoorHandle::onPointerExit() {
  if (m_InteractiveDoor) m_InteractiveDoor->onDoorHandlePointerExit();
}

void InteractiveDoorHandle::onPointerInteract() {
  if (m_InteractiveDoor) m_InteractiveDoor->onDoorHandlePointerInteract();
}

void InteractiveDoorHandle::toggleDoorHandleInteraction(bool a_bIsOn) {
  if (m_colInteractive) m_colInteractive->setEnabled(a_bIsOn);
}

// ---- proximity ----

void InteractiveDoorProximityDetector::onTriggerEnter(engine::Collider& a_Other) {
  if (!engine::PhysicsWorld::inMask(m_LayerMaskCollision, a_Other.object().layer())) return;
  // Adds an entry per collider, not per object. An object with two matching colliders is listed
  // twice, and the first exit leaves one entry, which keeps the door open.
  m_lstDoorTriggers.emplace_back(&a_Other.object());
}

void InteractiveDoorProximityDetector::onTriggerExit(engine::Collider& a_Other) {
  if (!engine::PhysicsWorld::inMask(m_LayerMaskCollision, a_Other.object().layer())) return;
  const auto it = std::find_if(m_lstDoorTriggers.begin(), m_lstDoorTriggers.end(),
                               [&](const engine::Ref<engine::SceneObject>& o) { return o.get() == &a_Other.object(); });
  if (it == m_lstDoorTriggers.end()) return;
  m_lstDoorTriggers.erase(it);
  if (m_lstDoorTriggers.empty()) closeDoor();
}

void InteractiveDoorProximityDetector::onUpdate() {
  // An empty list ends here, so a door opened with nothing listed is not closed at once.
  if (m_lstDoorTriggers.empty()) return;
  // Runs backwards because erasing shifts only later entries, which have already been checked.
  for (std::size_t i = m_lstDoorTriggers.size(); i-- > 0;) {
    const engine::SceneObject* o = m_lstDoorTriggers[i].get();
    // Drops bodies that were destroyed or deactivated, without relying on an exit event for them.
    if (!o || !o->activeInHierarchy()) m_lstDoorTriggers.erase(m_lstDoorTriggers.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (m_lstDoorTriggers.empty()) closeDoor();
}

void InteractiveDoorProximityDetector::closeDoor() {
  if (m_InteractiveDoor) m_InteractiveDoor->closeDoor(false);
}

}  // namespace ns_Brindle
