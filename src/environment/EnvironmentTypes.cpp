/*
 * Describes the environment classes to the engine's TypeRegistry, so that classes and their
 * members can be reached by text name. One function does it all: it gives a class its full name,
 * then chains the base, the fields and the methods to expose. A class named in base() is
 * registered above the classes that name it, and its fields are not listed again below them. State
 * that a class builds up while running, such as the damage zone's counter, is left out.
 */
#include "environment/EnvironmentTypes.hpp"

#include "engine/PhysicsTypes.hpp"
#include "engine/Registration.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "environment/ColliderTriggerEngager.hpp"
#include "environment/EnvironmentInteractableManager.hpp"
#include "environment/EnvironmentTriggers.hpp"
#include "environment/InteractiveCabinet.hpp"
#include "environment/InteractiveDoor.hpp"
#include "environment/InteractiveLockedDoor.hpp"
#include "environment/InteractiveSelectiveLocation.hpp"
#include "environment/OutlineHighlighter.hpp"
#include "environment/SmashableBase.hpp"
#include "environment/SmashableHitCollider.hpp"

namespace ns_Brindle {

// The names are string literals beside member pointers. The compiler checks that the member
// exists, but not that the text matches it, so renaming a member in C++ leaves its registered name
// unchanged until the literal is edited too.
void registerEnvironmentTypes(engine::TypeRegistry& registry) {
  using engine::registerRecord;
  using engine::registerType;
  // Only the name is registered for this class, with no fields or methods.
  registerType<ColliderTriggerEngager>(registry, "ns_Brindle.ColliderTriggerEngager");

  // ---- framework ----
  registerType<AbsEnvironmentInteractableObject>(registry, "ns_Brindle.AbsEnvironmentInteractableObject")
      .method("resetValues", &AbsEnvironmentInteractableObject::resetValues);
  // LevelInteractables and KeypadEntry go through registerRecord; the other classes here go
  // through registerType.
  registerRecord<LevelInteractables>(registry, "ns_Brindle.LevelInteractables")
      .field("m_strLevelName", &LevelInteractables::m_strLevelName)
      .field("m_lstInteractables", &LevelInteractables::m_lstInteractables);
  registerType<EnvironmentInteractableManager>(registry, "ns_Brindle.EnvironmentInteractableManager")
      .field("m_lstLevelInteractables", &EnvironmentInteractableManager::m_lstLevelInteractables);
  // The resetValues registered for the base is virtual, so a call through that pointer runs the
  // override of the object at hand. On a room door it closes without sound and clears the
  // proximity list; on a cabinet part it only closes.
  registerType<EnvironmentInteractableObjectGroup>(registry, "ns_Brindle.EnvironmentInteractableObjectGroup")
      .base<AbsEnvironmentInteractableObject>()
      .field("m_lstInteractableObjects", &EnvironmentInteractableObjectGroup::m_lstInteractableObjects);
  // Lists no fields, but both highlighter kinds below name it as their base.
  // OnInteractEnvironmentTriggerEvent refers to this type, so a single outline or a group can be
  // set there without changing the trigger.
  registerType<OutlineHighlighterBase>(registry, "ns_Brindle.OutlineHighlighterBase");
  registerType<OutlineHighlighter>(registry, "ns_Brindle.OutlineHighlighter")
      .base<OutlineHighlighterBase>()
      .field("m_MeshRenderer", &OutlineHighlighter::m_MeshRenderer)
      .field("m_matOutlineHighlighter", &OutlineHighlighter::m_matOutlineHighlighter);
  registerType<OutlineHighlighterGroup>(registry, "ns_Brindle.OutlineHighlighterGroup")
      .base<OutlineHighlighterBase>()
      .field("m_lstOutlineHighlighter", &OutlineHighlighterGroup::m_lstOutlineHighlighter);

  // ---- doors and cabinets ----
  registerType<DoorKnobColorController>(registry, "ns_Brindle.DoorKnobColorController")
      .field("m_lstDoorKnob", &DoorKnobColorController::m_lstDoorKnob);
  // m_bIsDoorOpen is both the starting state and the live one: a room door reads it in
  // onDoorCreated to choose the knob colour, and opening or closing changes it later. The animator
  // trigger names are constants of the class and so are not fields here.
  registerType<AbsInteractiveDoorBase>(registry, "ns_Brindle.AbsInteractiveDoorBase")
      .base<AbsEnvironmentInteractableObject>()
      .field("m_UnpooledAudSrc", &AbsInteractiveDoorBase::m_UnpooledAudSrc)
      .field("m_animatorDoorControl", &AbsInteractiveDoorBase::m_animatorDoorControl)
      .field("m_bIsDoorOpen", &AbsInteractiveDoorBase::m_bIsDoorOpen)
      .field("m_DoorKnobColorController", &AbsInteractiveDoorBase::m_DoorKnobColorController)
      .field("m_colDoorLeaf", &AbsInteractiveDoorBase::m_colDoorLeaf);
  // lockDoor is virtual, so this one entry also reaches an override in a subclass. In
  // InteractiveDoor it sets the lock flag and recolours the knobs but does not move the door:
  // locking an open door leaves it open. Either sound name may be empty, which makes that movement
  // silent.
  registerType<InteractiveDoor>(registry, "ns_Brindle.InteractiveDoor")
      .base<AbsInteractiveDoorBase>()
      .field("m_InteractiveDoorHandle", &InteractiveDoor::m_InteractiveDoorHandle)
      .field("m_goDoorSide1", &InteractiveDoor::m_goDoorSide1)
      .field("m_goDoorSide2", &InteractiveDoor::m_goDoorSide2)
      .field("m_colDoorProximity", &InteractiveDoor::m_colDoorProximity)
      .field("m_DoorProximityDetector", &InteractiveDoor::m_DoorProximityDetector)
      .field("m_strAudClipDoorOpening", &InteractiveDoor::m_strAudClipDoorOpening)
      .field("m_strAudClipDoorClosing", &InteractiveDoor::m_strAudClipDoorClosing)
      .field("m_bIsDoorLocked", &InteractiveDoor::m_bIsDoorLocked)
      .method("lockDoor", &InteractiveDoor::lockDoor);
  registerRecord<KeypadEntry>(registry, "ns_Brindle.KeypadEntry")
      .field("m_iPreSetCode", &KeypadEntry::m_iPreSetCode);
  // Adds the keypad and light members to a room door. The lock flag, side markers, sounds and
  // lockDoor come from the InteractiveDoor entry above.
  registerType<InteractiveLockedDoor>(registry, "ns_Brindle.InteractiveLockedDoor")
      .base<InteractiveDoor>()
      .field("m_lstKeypadEntities", &InteractiveLockedDoor::m_lstKeypadEntities)
      .field("m_lstKeypadEntries", &InteractiveLockedDoor::m_lstKeypadEntries)
      .field("m_iMaxEntries", &InteractiveLockedDoor::m_iMaxEntries)
      .field("m_iEnteredEntryCount", &InteractiveLockedDoor::m_iEnteredEntryCount)
      .field("m_matLightOn", &InteractiveLockedDoor::m_matLightOn)
      .field("m_matLightOff", &InteractiveLockedDoor::m_matLightOff)
      .field("m_GreenLightRenderer", &InteractiveLockedDoor::m_GreenLightRenderer)
      .field("m_RedLightRenderer", &InteractiveLockedDoor::m_RedLightRenderer);
  // Last in the chain InteractiveDoor, InteractiveLockedDoor, InteractiveDoubleLockedDoor, so a
  // member added to either of the others belongs to this class too.
  registerType<InteractiveDoubleLockedDoor>(registry, "ns_Brindle.InteractiveDoubleLockedDoor")
      .base<InteractiveLockedDoor>()
      .field("m_OtherSidedDoor", &InteractiveDoubleLockedDoor::m_OtherSidedDoor);
  // In C++ the direct base is AbsInteractiveCabinetPart, which has no entry here. It declares no
  // fields, so naming AbsInteractiveDoorBase instead hides none. m_PivotSide picks the opening
  // animation: left sends the side 2 trigger, right sends side 1 and top sends none.
  registerType<InteractiveCabinetDoor>(registry, "ns_Brindle.InteractiveCabinetDoor")
      .base<AbsInteractiveDoorBase>()
      .field("m_PivotSide", &InteractiveCabinetDoor::m_PivotSide);
  // A drawer has no settings of its own, because its opening trigger and sound are fixed in
  // openDoor and it closes without a sound.
  registerType<InteractiveCabinetDrawer>(registry, "ns_Brindle.InteractiveCabinetDrawer").base<AbsInteractiveDoorBase>();
  // m_InteractiveDoor is typed as AbsInteractiveDoorBase, so one handle class serves room doors,
  // cabinet doors and drawers. A room door turns m_colInteractive off while it is open.
  registerType<InteractiveDoorHandle>(registry, "ns_Brindle.InteractiveDoorHandle")
      .field("m_InteractiveDoor", &InteractiveDoorHandle::m_InteractiveDoor)
      .field("m_colInteractive", &InteractiveDoorHandle::m_colInteractive);
  // Kept in a variable because the mask below is added by a free function that needs
  // detector.info(), which the call chain cannot supply.
  auto detector = registerType<InteractiveDoorProximityDetector>(registry, "ns_Brindle.InteractiveDoorProximityDetector");
  // Typed as InteractiveDoor, so unlike a handle, a detector cannot be tied to a cabinet part.
  detector.field("m_InteractiveDoor", &InteractiveDoorProximityDetector::m_InteractiveDoor);
  // The mask is a plain std::uint32_t, so it goes through a helper that marks it as a layer mask.
  // Each bit stands for a layer: a mask of 5 has bits 0 and 2 set and takes layers 0 and 2. The
  // default of 0 takes none, so such a detector lists no bodies and does not close its door.
  engine::addLayerMaskField(detector.info(), "m_LayerMaskCollision", &InteractiveDoorProximityDetector::m_LayerMaskCollision);

  // ---- keypad ----
  registerType<KeypadEntity>(registry, "ns_Brindle.KeypadEntity")
      .field("m_iKeyPadIndex", &KeypadEntity::m_iKeyPadIndex)
      .field("m_colDoorButton", &KeypadEntity::m_colDoorButton)
      .field("m_InteractiveLockedDoor", &KeypadEntity::m_InteractiveLockedDoor)
      .field("m_sprNormal", &KeypadEntity::m_sprNormal)
      .field("m_sprHovered", &KeypadEntity::m_sprHovered)
      .field("m_sprSelected", &KeypadEntity::m_sprSelected)
      .field("m_KeyBackground", &KeypadEntity::m_KeyBackground)
      .field("m_sprStarButtonSelected", &KeypadEntity::m_sprStarButtonSelected)
      .field("m_sprrendButtonSelected", &KeypadEntity::m_sprrendButtonSelected);

  // ---- smashables ----
  registerType<SmashedPieces>(registry, "ns_Brindle.SmashedPieces")
      .field("m_v3StartPos", &SmashedPieces::m_v3StartPos)
      .field("m_rigidBody", &SmashedPieces::m_rigidBody);
  // Crates, planks and dummy targets get their shared settings from this entry, so a setting meant
  // for all three is added here once.
  registerType<SmashableBase>(registry, "ns_Brindle.SmashableBase")
      .base<AbsEnvironmentInteractableObject>()
      .field("m_UnbrokenObject", &SmashableBase::m_UnbrokenObject)
      .field("m_ParentBrokenObject", &SmashableBase::m_ParentBrokenObject)
      .field("m_ObjectCommonParent", &SmashableBase::m_ObjectCommonParent)
      .field("m_UnbrokenRigidBody", &SmashableBase::m_UnbrokenRigidBody)
      .field("m_UnbrokenCollider", &SmashableBase::m_UnbrokenCollider)
      .field("m_lstSmashedPieces", &SmashableBase::m_lstSmashedPieces)
      .field("m_bIsPhysicsInUnbrokenObj", &SmashableBase::m_bIsPhysicsInUnbrokenObj)
      .field("m_strBreakAudClipID", &SmashableBase::m_strBreakAudClipID)
      .field("m_AudSrc", &SmashableBase::m_AudSrc)
      .field("m_fAllowedPhysicsTime", &SmashableBase::m_fAllowedPhysicsTime)
      .field("m_iMaxHealth", &SmashableBase::m_iMaxHealth)
      .field("m_iHealth", &SmashableBase::m_iHealth)
      .method("smash", &SmashableBase::smash);
  // Crates and planks add no fields, but need entries to be found under their own names.
  registerType<SmashableCrate>(registry, "ns_Brindle.SmashableCrate").base<SmashableBase>();
  registerType<SmashablePlank>(registry, "ns_Brindle.SmashablePlank").base<SmashableBase>();
  registerType<SmashableDummyTarget>(registry, "ns_Brindle.SmashableDummyTarget")
      .base<SmashableBase>()
      .field("m_strObjectiveTriggerOnSmash", &SmashableDummyTarget::m_strObjectiveTriggerOnSmash);
  // Based directly on AbsEnvironmentInteractableObject and not on SmashableBase, so it has none of
  // the health, piece or sound fields above and registers a smash of its own.
  registerType<EnvironmentSmashableObjectGroup>(registry, "ns_Brindle.EnvironmentSmashableObjectGroup")
      .base<AbsEnvironmentInteractableObject>()
      .field("m_lstSmashableObjects", &EnvironmentSmashableObjectGroup::m_lstSmashableObjects)
      .method("smash", &EnvironmentSmashableObjectGroup::smash);
  registerType<SmashableHitCollider>(registry, "ns_Brindle.SmashableHitCollider")
      .field("m_Smashable", &SmashableHitCollider::m_Smashable);

  // ---- placement spots and trigger zones ----
  registerType<InteractiveSelectiveLocationBase>(registry, "ns_Brindle.InteractiveSelectiveLocationBase")
      .base<AbsEnvironmentInteractableObject>()
      .field("m_InventoryItemIDToPlace", &InteractiveSelectiveLocationBase::m_InventoryItemIDToPlace)
      .field("m_Collider", &InteractiveSelectiveLocationBase::m_Collider)
      .field("m_strTriggerSequenceOnInteract", &InteractiveSelectiveLocationBase::m_strTriggerSequenceOnInteract)
      .field("m_OutLineHighlighter", &InteractiveSelectiveLocationBase::m_OutLineHighlighter)
      .field("m_AudSrc", &InteractiveSelectiveLocationBase::m_AudSrc)
      .field("m_strAudioClipOnInteract", &InteractiveSelectiveLocationBase::m_strAudioClipOnInteract);
  registerType<InteractiveC4SelectLocation>(registry, "ns_Brindle.InteractiveC4SelectLocation")
      .base<InteractiveSelectiveLocationBase>()
      .field("m_goTransparentMesh", &InteractiveC4SelectLocation::m_goTransparentMesh)
      .field("m_goOpaqueMesh", &InteractiveC4SelectLocation::m_goOpaqueMesh);
  // Adds an objective trigger, which the shared base lacks; the sequence to run on interaction is
  // already in the base.
  registerType<InteractiveBloodBagsSelectLocation>(registry, "ns_Brindle.InteractiveBloodBagsSelectLocation")
      .base<InteractiveSelectiveLocationBase>()
      .field("m_strObjectiveTrigger", &InteractiveBloodBagsSelectLocation::m_strObjectiveTrigger);
  // The light materials have the same field names as in InteractiveLockedDoor, but the two classes
  // meet only at AbsEnvironmentInteractableObject, so changing one pair does not affect the other.
  registerType<InteractiveNodeGenerator>(registry, "ns_Brindle.InteractiveNodeGenerator")
      .base<InteractiveSelectiveLocationBase>()
      .field("m_PowerCell", &InteractiveNodeGenerator::m_PowerCell)
      .field("m_matLightOn", &InteractiveNodeGenerator::m_matLightOn)
      .field("m_matLightOff", &InteractiveNodeGenerator::m_matLightOff)
      .field("m_GreenLightIndicator", &InteractiveNodeGenerator::m_GreenLightIndicator)
      .field("m_RedLightIndicator", &InteractiveNodeGenerator::m_RedLightIndicator);
  // References may stay null and strings empty here, since the trigger's methods test them and
  // skip that step.
  registerType<OnInteractEnvironmentTriggerEvent>(registry, "ns_Brindle.OnInteractEnvironmentTriggerEvent")
      .base<AbsEnvironmentInteractableObject>()
      .field("m_OutLineHighlighter", &OnInteractEnvironmentTriggerEvent::m_OutLineHighlighter)
      .field("m_strTriggerSequenceOnInteract", &OnInteractEnvironmentTriggerEvent::m_strTriggerSequenceOnInteract)
      .field("m_strObjectiveTrigger", &OnInteractEnvironmentTriggerEvent::m_strObjectiveTrigger)
      .field("m_EventOnInteract", &OnInteractEnvironmentTriggerEvent::m_EventOnInteract)
      .field("m_EventOnEnable", &OnInteractEnvironmentTriggerEvent::m_EventOnEnable)
      .field("m_AnimOnInteract", &OnInteractEnvironmentTriggerEvent::m_AnimOnInteract)
      .field("m_Collider", &OnInteractEnvironmentTriggerEvent::m_Collider);
  // No base is named, because this class does not derive from AbsEnvironmentInteractableObject and
  // so has no resetValues.
  registerType<OnHitEnvironmentTriggerEvent>(registry, "ns_Brindle.OnHitEnvironmentTriggerEvent")
      .field("m_strSequenceToTrigger", &OnHitEnvironmentTriggerEvent::m_strSequenceToTrigger)
      .field("m_OnTrigger", &OnHitEnvironmentTriggerEvent::m_OnTrigger);
  // The inside flag and the counter are not registered. resetDetection clears both when the zone
  // is enabled, so a value set beforehand would be lost.
  registerType<OnEnterLocationDamageInflict>(registry, "ns_Brindle.OnEnterLocationDamageInflict")
      .field("m_bIsForceDamageOnEnter", &OnEnterLocationDamageInflict::m_bIsForceDamageOnEnter)
      .field("m_fDamageAfterTime", &OnEnterLocationDamageInflict::m_fDamageAfterTime)
      .field("m_iDamageToInflictAfterTime", &OnEnterLocationDamageInflict::m_iDamageToInflictAfterTime)
      .field("m_strTriggerSeqOnEnter", &OnEnterLocationDamageInflict::m_strTriggerSeqOnEnter)
      .field("m_DmgInflictionType", &OnEnterLocationDamageInflict::m_DmgInflictionType);
}

}  // namespace ns_Brindle
