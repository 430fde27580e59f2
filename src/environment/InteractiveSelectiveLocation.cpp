/*
 * Handles placing a carried item at a marked spot and undoing that on a reset. The base class
 * reacts to the pointer, takes the item, starts the sequence and sound, and closes the spot; it
 * then calls onPlaced, where each kind changes its own meshes, lamps or objective. resetValues
 * reopens the spot and calls onReset in the same way.
 */
#include "environment/InteractiveSelectiveLocation.hpp"

#include "audio/UnpooledAudioSource.hpp"
#include "core/GameManager.hpp"
#include "environment/OutlineHighlighter.hpp"
#include "inventory/InventoryManager.hpp"
#include "objectives/ObjectiveManager.hpp"
#include "scripting/TaskManager.hpp"

namespace ns_Brindle {

bool InteractiveSelectiveLocationBase::isInventoryItemUsed() {
  return InventoryManager::IsInventoryItemUsed(m_InventoryItemIDToPlace);
}

void InteractiveSelectiveLocationBase::onPointerEnter() {
  // A disabled collider marks a spot already used, so hovering must not replace its deactivated
  // colour.
  if (m_OutLineHighlighter && m_Collider && m_Collider->enabled())
    m_OutLineHighlighter->toggleHighlighter(true, GameManager::ColOutlineHighlighterSelected());
}

void InteractiveSelectiveLocationBase::onPointerExit() {
  if (m_OutLineHighlighter && m_Collider && m_Collider->enabled())
    m_OutLineHighlighter->toggleHighlighter(true, GameManager::ColOutlineHighlighterNormal());
}

void InteractiveSelectiveLocationBase::onPointerInteract() {
  // The check itself takes the item, so it runs once per placement and before any effect; without
  // the item, nothing here changes.
  if (!isInventoryItemUsed()) return;
  if (!m_strTriggerSequenceOnInteract.empty()) TaskManager::ExecuteSequence(m_strTriggerSequenceOnInteract);
  if (!m_strAudioClipOnInteract.empty() && m_AudSrc) m_AudSrc->play(m_strAudioClipOnInteract, false, 1.0f);
  // Closes the spot to further placements until resetValues enables the collider again.
  if (m_Collider) m_Collider->setEnabled(false);
  if (m_OutLineHighlighter) m_OutLineHighlighter->toggleHighlighter(true, GameManager::ColOutlineHighlighterDeactivated());
  onPlaced();
}

void InteractiveSelectiveLocationBase::resetValues() {
  if (m_AudSrc) m_AudSrc->stop();
  if (m_Collider) m_Collider->setEnabled(true);
  if (m_OutLineHighlighter) m_OutLineHighlighter->toggleHighlighter(true, GameManager::ColOutlineHighlighterNormal());
  onReset();
}

void InteractiveC4SelectLocation::onPlaced() {
  if (m_goTransparentMesh) m_goTransparentMesh->setActive(false);
  if (m_goOpaqueMesh) m_goOpaqueMesh->setActive(true);
}

void InteractiveC4SelectLocation::onReset() {
  if (m_goTransparentMesh) m_goTransparentMesh->setActive(true);
  if (m_goOpaqueMesh) m_goOpaqueMesh->setActive(false);
}

void InteractiveBloodBagsSelectLocation::onPlaced() {
  if (!m_strObjectiveTrigger.empty()) ObjectiveManager::TriggerObjective(m_strObjectiveTrigger);
}

void InteractiveNodeGenerator::setLamps(bool a_bIsPowered) {
  // The two lamps always get opposite materials: powered means green on and red off, unpowered the
  // reverse.
  if (m_GreenLightIndicator) m_GreenLightIndicator->setMaterial(a_bIsPowered ? m_matLightOn : m_matLightOff);
  if (m_RedLightIndicator) m_RedLightIndicator->setMaterial(a_bIsPowered ? m_matLightOff : m_matLightOn);
}

void InteractiveNodeGenerator::onPlaced() {
  if (m_PowerCell) m_PowerCell->setActive(true);
  setLamps(true);
}

void InteractiveNodeGenerator::onReset() {
  if (m_PowerCell) m_PowerCell->setActive(false);
  setLamps(false);
}

}  // namespace ns_Brindle
