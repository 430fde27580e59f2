/*
 * Declares a shared base for item placement and three kinds that differ in what a placement
 * changes. The base owns the pointer handling and the reset, and calls the protected hooks
 * onPlaced and onReset as their last step, so a kind normally overrides the hooks and leaves the
 * public methods alone. The object references may be unset, since the code tests each one before
 * use.
 */
#pragma once
// Places where the player puts a carried item: a C4 charge, blood bags, a power cell.
#include <string>

#include "engine/Physics.hpp"
#include "engine/Render.hpp"
#include "environment/AbsEnvironmentInteractableObject.hpp"
#include "inventory/InventoryEnums.hpp"
#include "player/IPointerOver.hpp"

namespace ns_Brindle {

class OutlineHighlighterBase;
class UnpooledAudioSource;

class InteractiveSelectiveLocationBase : public AbsEnvironmentInteractableObject, public IPointerOver {
public:
  void resetValues() override;
  void onPointerEnter() override;
  void onPointerExit() override;
  void onPointerInteract() override;
  // Uses up one of the item if the player carries one.
  bool isInventoryItemUsed();

  // No constructor below changes this default, so a spot for another item needs its id set from
  // outside.
  INVENTORY_ITEM_ID m_InventoryItemIDToPlace = INVENTORY_ITEM_ID::INVENTORY_C4;
  // Doubles as the record of a placement: enabled while the spot is open, disabled once it is
  // filled.
  engine::Ref<engine::Collider> m_Collider;
  // When empty, no sequence is started; the audio clip name below works the same way.
  std::string m_strTriggerSequenceOnInteract;
  engine::Ref<OutlineHighlighterBase> m_OutLineHighlighter;
  engine::Ref<UnpooledAudioSource> m_AudSrc;
  std::string m_strAudioClipOnInteract;

protected:
  InteractiveSelectiveLocationBase() = default;
  InteractiveSelectiveLocationBase(const InteractiveSelectiveLocationBase&) = default;
  // The kind's own steps after a placement and after a reset.
  virtual void onPlaced() {}
  // The hooks are empty rather than pure, so a kind with nothing to undo, such as the blood bags,
  // can leave this one out.
  virtual void onReset() {}
};

class InteractiveC4SelectLocation : public InteractiveSelectiveLocationBase {
public:
  InteractiveC4SelectLocation() = default;
  InteractiveC4SelectLocation(const InteractiveC4SelectLocation&) = default;

  // Exactly one of the two meshes is meant to show: this one while the spot is open, the opaque
  // one after placement.
  engine::Ref<engine::SceneObject> m_goTransparentMesh;
  engine::Ref<engine::SceneObject> m_goOpaqueMesh;

protected:
  void onPlaced() override;
  void onReset() override;
};

class InteractiveBloodBagsSelectLocation : public InteractiveSelectiveLocationBase {
public:
  InteractiveBloodBagsSelectLocation() = default;
  InteractiveBloodBagsSelectLocation(const InteractiveBloodBagsSelectLocation&) = default;

  std::string m_strObjectiveTrigger;

protected:
  void onPlaced() override;
};

class InteractiveNodeGenerator : public InteractiveSelectiveLocationBase {
public:
  InteractiveNodeGenerator() = default;
  InteractiveNodeGenerator(const InteractiveNodeGenerator&) = default;

  engine::Ref<engine::SceneObject> m_PowerCell;
  // Both lamps draw on this pair of materials, each taking the one the other does not.
  engine::MaterialPtr m_matLightOn;
  engine::MaterialPtr m_matLightOff;
  engine::Ref<engine::MeshRenderer> m_GreenLightIndicator;
  engine::Ref<engine::MeshRenderer> m_RedLightIndicator;

protected:
  void onPlaced() override;
  void onReset() override;

private:
  void setLamps(bool a_bIsPowered);
};

}  // namespace ns_Brindle
