#pragma once
// Room doors, their handles, knob colours and the proximity volume that closes them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animation.hpp"
#include "engine/Physics.hpp"
#include "engine/Render.hpp"
#include "environment/AbsEnvironmentInteractableObject.hpp"
#include "player/IPointerOver.hpp"

namespace ns_Brindle {

class UnpooledAudioSource;
class InteractiveDoorHandle;
class InteractiveDoorProximityDetector;

// Colours the door's knobs with the highlight colours.
class DoorKnobColorController : public engine::Component {
public:
  DoorKnobColorController() = default;
  DoorKnobColorController(const DoorKnobColorController&) = default;
  void setColor(engine::Color a_Color);

  std::vector<engine::Ref<engine::SpriteRenderer>> m_lstDoorKnob;
};

// What every door and cabinet shares: the animator's trigger names, the sound source, the knobs.
class AbsInteractiveDoorBase : public AbsEnvironmentInteractableObject {
public:
  static constexpr std::string_view ANIM_TRIGGER_DOOR_OPEN_SIDE_1 = "DoorOpeningSide1";
  static constexpr std::string_view ANIM_TRIGGER_DOOR_OPEN_SIDE_2 = "DoorOpeningSide2";
  static constexpr std::string_view ANIM_TRIGGER_DRAWER_OPEN = "DrawerOpening";
  static constexpr std::string_view ANIM_TRIGGER_DOOR_OPEN_CLOSE = "DoorClose";

  void onCreated() override { onDoorCreated(); }
  void onUpdate() override { onDoorUpdate(); }

  virtual void onDoorCreated() {}
  virtual void onDoorHandlePointerOver() {}
  virtual void onDoorHandlePointerExit() {}
  virtual void onDoorHandlePointerInteract() {}
  virtual void openDoor() {}
  virtual void closeDoor(bool /*a_bIsReset*/) {}
  virtual void onDoorUpdate() {}

  bool IsDoorOpen() const noexcept { return m_bIsDoorOpen; }

  engine::Ref<UnpooledAudioSource> m_UnpooledAudSrc;
  engine::Ref<engine::Animator> m_animatorDoorControl;
  bool m_bIsDoorOpen = false;
  engine::Ref<DoorKnobColorController> m_DoorKnobColorController;
  // The solid leaf (a room door's, a cabinet door's, a drawer's front): off while open, so that
  // bodies pass through a doorway and the pointer reaches what a cabinet or drawer holds.
  engine::Ref<engine::Collider> m_colDoorLeaf;

protected:
  AbsInteractiveDoorBase() = default;
  AbsInteractiveDoorBase(const AbsInteractiveDoorBase&) = default;
  void setLeafSolid(bool a_bIsSolid) {
    if (m_colDoorLeaf) m_colDoorLeaf->setEnabled(a_bIsSolid);
  }
  void setKnobColor(engine::Color a_Color);
  void setAnimatorTrigger(std::string_view a_strTrigger);
  void playSound(std::string_view a_strAudClipID);
};

// A room door: opens away from the player, closes once nothing is left near it, can be locked.
class InteractiveDoor : public AbsInteractiveDoorBase {
public:
  InteractiveDoor() = default;
  InteractiveDoor(const InteractiveDoor&) = default;

  void resetValues() override;
  void onDoorCreated() override;
  void onDoorHandlePointerOver() override;
  void onDoorHandlePointerExit() override;
  void onDoorHandlePointerInteract() override;
  void openDoor() override;
  void closeDoor(bool a_bIsReset) override;
  virtual void toggleDoorLock(bool a_bIsLocked);
  // The operation level scripts use.
  virtual void lockDoor(bool a_bIsLocked);

  bool IsDoorLocked() const noexcept { return m_bIsDoorLocked; }
  void SetIsDoorLocked(bool a_bIsLocked);
  void SetIsDoorOpen(bool a_bIsOpen);

  engine::Ref<InteractiveDoorHandle> m_InteractiveDoorHandle;
  engine::Ref<engine::SceneObject> m_goDoorSide1;
  engine::Ref<engine::SceneObject> m_goDoorSide2;
  engine::Ref<engine::Collider> m_colDoorProximity;
  engine::Ref<InteractiveDoorProximityDetector> m_DoorProximityDetector;
  std::string m_strAudClipDoorOpening = "AudClip_DoorOpen";
  std::string m_strAudClipDoorClosing = "AudClip_DoorClose";
  bool m_bIsDoorLocked = false;
};

// What the pointer hits on a door or cabinet.
class InteractiveDoorHandle : public engine::Component, public IPointerOver {
public:
  InteractiveDoorHandle() = default;
  InteractiveDoorHandle(const InteractiveDoorHandle&) = default;

  void onPointerEnter() override;
  void onPointerExit() override;
  void onPointerInteract() override;
  void toggleDoorHandleInteraction(bool a_bIsOn);

  engine::Ref<AbsInteractiveDoorBase> m_InteractiveDoor;
  engine::Ref<engine::Collider> m_colInteractive;
};

// The trigger volume around a room door: lists the bodies near it and closes the door when the
// last one has gone (left, or deactivated like an enemy returned to its pool).
class InteractiveDoorProximityDetector : public engine::Component {
public:
  InteractiveDoorProximityDetector() = default;
  InteractiveDoorProximityDetector(const InteractiveDoorProximityDetector&) = default;

  void onTriggerEnter(engine::Collider& a_Other) override;
  void onTriggerExit(engine::Collider& a_Other) override;
  void onUpdate() override;
  void clearDoorTriggers() noexcept { m_lstDoorTriggers.clear(); }
  std::size_t DoorTriggerCount() const noexcept { return m_lstDoorTriggers.size(); }

  engine::Ref<InteractiveDoor> m_InteractiveDoor;
  std::uint32_t m_LayerMaskCollision = 0;
  std::vector<engine::Ref<engine::SceneObject>> m_lstDoorTriggers;  // the objects of the bodies inside

private:
  void closeDoor();
};

}  // namespace ns_Brindle
