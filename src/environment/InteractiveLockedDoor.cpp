/*
 * Keeps the handle's pointer events from the base door while the door is locked, and unlocks it
 * when the pressed keys match its code. A press goes from the key's onPointerInteract to the
 * door's onKeypadEntityClicked, which stores the key's index in the next entry and, at the last
 * one, either unlocks or starts the attempt over. The door switches its keys on and off, and a key
 * reads its own m_bIsSelected after the call to learn the result. toggleDoorLock carries a lock
 * change to the lamps and, for the double-locked kind, to the other door.
 */
#include "environment/InteractiveLockedDoor.hpp"

#include <algorithm>

#include "audio/SoundConst.hpp"
#include "audio/UnpooledAudioSource.hpp"

namespace ns_Brindle {

// ---- keypad door ----

void InteractiveLockedDoor::onDoorCreated() {
  InteractiveDoor::onDoorCreated();
  // A door no reset record lists must still compare against its real code: never past the
  // entries, never an empty code that any press would match.
  m_iMaxEntries = static_cast<int>(m_lstKeypadEntries.size());
  m_iEnteredEntryCount = 0;
}

void InteractiveLockedDoor::onDoorHandlePointerOver() {
  if (!m_bIsDoorLocked) InteractiveDoor::onDoorHandlePointerOver();
}

void InteractiveLockedDoor::onDoorHandlePointerExit() {
  if (!m_bIsDoorLocked) InteractiveDoor::onDoorHandlePointerExit();
}

void InteractiveLockedDoor::onDoorHandlePointerInteract() {
  if (!m_bIsDoorLocked) InteractiveDoor::onDoorHandlePointerInteract();
}

void InteractiveLockedDoor::toggleDoorLock(bool a_bIsLocked) {
  InteractiveDoor::toggleDoorLock(a_bIsLocked);
  // Both lamps are needed: with one missing, neither changes.
  if (!m_GreenLightRenderer || !m_RedLightRenderer) return;
  m_GreenLightRenderer->setMaterial(a_bIsLocked ? m_matLightOff : m_matLightOn);
  m_RedLightRenderer->setMaterial(a_bIsLocked ? m_matLightOn : m_matLightOff);
}

void InteractiveLockedDoor::lockDoor(bool a_bIsLocked) {
  m_bIsDoorLocked = a_bIsLocked;
  toggleDoorLock(a_bIsLocked);
  // Locking also drops a half-entered code and frees the keys through resetKeypad; unlocking
  // leaves the count and the keys as they are.
  if (a_bIsLocked) resetValues();
}

void InteractiveLockedDoor::resetValues() {
  InteractiveDoor::resetValues();
  // Locked for real, not only in looks: a door unlocked before a restart needs its code again.
  SetIsDoorLocked(true);
  resetKeypad();
}

void InteractiveLockedDoor::setKeysInteractable(bool a_bIsOn) {
  // The loop walks a copy, so a change to the member list during the calls cannot upset the
  // iteration.
  const auto keys = m_lstKeypadEntities;
  for (const auto& key : keys) {
    if (!key) continue;
    if (a_bIsOn)
      key->enableKeyInteractability();
    else
      key->disableKeyInteractability();
  }
}

void InteractiveLockedDoor::resetKeypad() {
  m_iMaxEntries = static_cast<int>(m_lstKeypadEntries.size());
  m_iEnteredEntryCount = 0;
  setKeysInteractable(true);
}

bool InteractiveLockedDoor::IsKeycodeMatch() const {
  // The inner max comes before the cast because a negative limit would turn into a huge unsigned
  // number. With 4 entries and a limit of -1, count is 0 and the match fails.
  const std::size_t count = std::min(m_lstKeypadEntries.size(), static_cast<std::size_t>(std::max(m_iMaxEntries, 0)));
  if (count == 0) return false;  // an empty code matches nothing
  for (std::size_t i = 0; i < count; ++i)
    if (!m_lstKeypadEntries[i].isCodeMatch()) return false;
  return true;
}

void InteractiveLockedDoor::onKeypadEntityClicked(KeypadEntity& a_Key) {
  if (m_UnpooledAudSrc) m_UnpooledAudSrc->play(SoundConst::AUD_CLIP_KEYPAD_CLICK, false, 1.0f);
  const int maxEntries = std::min(m_iMaxEntries, static_cast<int>(m_lstKeypadEntries.size()));
  // With 4 entries, the first three presses fill indexes 0 to 2 and return below with counts 1 to
  // 3; the fourth fills index 3, makes the count 4 and goes on to the comparison.
  if (m_iEnteredEntryCount >= 0 && m_iEnteredEntryCount < maxEntries)
    m_lstKeypadEntries[static_cast<std::size_t>(m_iEnteredEntryCount)].SetEnteredCode(a_Key.KeyPadIndex());
  // This must come before the comparison: a wrong code enables every key again in resetKeypad, and
  // disabling this one afterwards would leave it dead in the next attempt.
  a_Key.disableKeyInteractability();
  ++m_iEnteredEntryCount;
  if (m_iEnteredEntryCount < maxEntries) return;
  if (IsKeycodeMatch()) {
    if (m_UnpooledAudSrc) m_UnpooledAudSrc->play(SoundConst::AUD_CLIP_KEYPAD_CORRECT_CODE, false, 1.0f);
    m_bIsDoorLocked = false;
    toggleDoorLock(false);
    setKeysInteractable(false);
  } else {
    if (m_UnpooledAudSrc) m_UnpooledAudSrc->play(SoundConst::AUD_CLIP_KEYPAD_WRONG_CODE, false, 1.0f);
    resetKeypad();
  }
}

// ---- double-locked door ----

void InteractiveDoubleLockedDoor::toggleDoorLock(bool a_bIsLocked) {
  InteractiveLockedDoor::toggleDoorLock(a_bIsLocked);
  if (m_bIsPassingLockOn || !m_OtherSidedDoor) return;
  // When doors A and B name each other, A locks B, B calls back into A, and A's nested call
  // updates its lamps but stops at the check above, which ends the chain.
  m_bIsPassingLockOn = true;
  m_OtherSidedDoor->lockDoor(a_bIsLocked);
  m_bIsPassingLockOn = false;
}

// ---- keys ----

void KeypadEntity::setBackground(const engine::SpritePtr& a_Sprite) {
  if (m_KeyBackground) m_KeyBackground->setSprite(a_Sprite);
}

void KeypadEntity::SetSprBtnSelected(engine::SpritePtr a_Sprite) {
  if (m_sprrendButtonSelected) m_sprrendButtonSelected->setSprite(std::move(a_Sprite));
}

void KeypadEntity::enableKeyInteractability() {
  m_bIsSelected = false;
  if (m_colDoorButton) m_colDoorButton->setEnabled(true);
  setBackground(m_sprNormal);
  SetSprBtnSelected(nullptr);
}

void KeypadEntity::disableKeyInteractability() {
  m_bIsSelected = true;
  if (m_colDoorButton) m_colDoorButton->setEnabled(false);
  setBackground(m_sprSelected);
}

void KeypadEntity::onPointerEnter() {
  if (m_bIsSelected) return;
  setBackground(m_sprHovered);
  SetSprBtnSelected(nullptr);
}

void KeypadEntity::onPointerExit() {
  if (m_bIsSelected) return;
  setBackground(m_sprNormal);
  SetSprBtnSelected(nullptr);
}

void KeypadEntity::onPointerInteract() {
  // Set before the door is told, because a wrong code clears it again through
  // enableKeyInteractability. Setting it afterwards would paint the last key as pressed although
  // the new attempt has already freed it.
  m_bIsSelected = true;
  if (m_InteractiveLockedDoor) m_InteractiveLockedDoor->onKeypadEntityClicked(*this);
  if (!m_bIsSelected) return;  // the attempt was cleared
  setBackground(m_sprSelected);
  SetSprBtnSelected(m_sprStarButtonSelected);
}

}  // namespace ns_Brindle
