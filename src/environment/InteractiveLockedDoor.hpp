#pragma once
// Keypad doors: a room door with a code panel and two lock lamps; the double-locked kind passes
// its lock state on to the door on its other side.
#include <vector>

#include "engine/Render.hpp"
#include "environment/InteractiveDoor.hpp"
#include "environment/Keypad.hpp"

namespace ns_Brindle {

class InteractiveLockedDoor : public InteractiveDoor {
public:
  InteractiveLockedDoor() = default;
  InteractiveLockedDoor(const InteractiveLockedDoor&) = default;

  void onDoorCreated() override;
  void resetValues() override;
  void onDoorHandlePointerOver() override;
  void onDoorHandlePointerExit() override;
  void onDoorHandlePointerInteract() override;
  void toggleDoorLock(bool a_bIsLocked) override;
  void lockDoor(bool a_bIsLocked) override;

  // ---- keypad ----
  void onKeypadEntityClicked(KeypadEntity& a_Key);
  bool IsKeycodeMatch() const;
  void resetKeypad();
  int EnteredEntryCount() const noexcept { return m_iEnteredEntryCount; }

  std::vector<engine::Ref<KeypadEntity>> m_lstKeypadEntities;
  std::vector<KeypadEntry> m_lstKeypadEntries;
  int m_iMaxEntries = 0;
  int m_iEnteredEntryCount = 0;

  engine::MaterialPtr m_matLightOn;
  engine::MaterialPtr m_matLightOff;
  engine::Ref<engine::MeshRenderer> m_GreenLightRenderer;
  engine::Ref<engine::MeshRenderer> m_RedLightRenderer;

private:
  void setKeysInteractable(bool a_bIsOn);
};

class InteractiveDoubleLockedDoor : public InteractiveLockedDoor {
public:
  InteractiveDoubleLockedDoor() = default;
  // A copy is not in the middle of passing its lock on.
  InteractiveDoubleLockedDoor(const InteractiveDoubleLockedDoor& a_Other)
      : InteractiveLockedDoor(a_Other), m_OtherSidedDoor(a_Other.m_OtherSidedDoor) {}

  void toggleDoorLock(bool a_bIsLocked) override;

  engine::Ref<InteractiveDoor> m_OtherSidedDoor;

private:
  // Two doors that name each other would otherwise pass the lock back and forth without end.
  bool m_bIsPassingLockOn = false;
};

}  // namespace ns_Brindle
