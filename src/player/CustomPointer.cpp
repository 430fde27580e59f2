/*
 * Keeps the laser as a start, an end and a forward direction, and turns them into a drawn line and
 * a cursor position late in the frame. SetCursorRay() clears the hit flag and SetCursorStartDest()
 * sets it again, so the ray has to come first or the hit is lost. onLateUpdate() then settles the
 * final end point from both.
 */
#include "player/CustomPointer.hpp"

#include "engine/Render.hpp"
#include "player/ControllerManager.hpp"

namespace ns_Brindle {

void CustomPointer::SetCursorRay(const engine::Transform& a_RayTransform) {
  m_v3LaserStartPosition = a_RayTransform.position();
  m_v3PointerForward = a_RayTransform.forward();
  m_bIsTargetHit = false;
}

void CustomPointer::SetCursorStartDest(engine::Vec3, engine::Vec3 a_v3Dest, engine::Vec3) {
  m_v3LaserEndPosition = a_v3Dest;
  m_bIsTargetHit = true;
}

void CustomPointer::setPointerAsCrosshair(bool a_bIsCrosshair) {
  if (engine::MeshRenderer* cursor = m_meshrendUICursor.get()) cursor->setEnabled(!a_bIsCrosshair);
  if (engine::SpriteRenderer* crosshair = m_spriterendCrosshair.get()) crosshair->setEnabled(a_bIsCrosshair);
}

void CustomPointer::onLateUpdate() {
  engine::LineRenderer* line = m_LineRenderer.get();
  engine::SceneObject* cursor = m_HeadsetCursor.get();
  if (!ControllerManager::IsLaserActive()) {
    if (line) line->setEnabled(false);
    if (cursor) cursor->setActive(false);
    return;
  }
  const float maxDistance = ControllerManager::MaxCursorDistance();
  const float reach = engine::distance(m_v3LaserStartPosition, m_v3LaserEndPosition);
  // Without a hit the stored end is left over from an earlier frame, so it is rebuilt along the
  // ray; a hit beyond the limit is cut the same way. With a limit of 9, a hit at 12 ends the laser
  // at 9, and one at 5 ends it at 4.999.
  if (reach > maxDistance || !m_bIsTargetHit) {
    m_v3LaserEndPosition = m_v3LaserStartPosition + m_v3PointerForward * maxDistance;
  } else {
    // Float just in front of the surface instead of inside it.
    m_v3LaserEndPosition =
        m_v3LaserEndPosition + engine::normalized(m_v3LaserStartPosition - m_v3LaserEndPosition) * CURSOR_PULL_BACK;
  }
  if (line) {
    const bool drawn = ControllerManager::IsLineRendererOn();
    line->setEnabled(drawn);
    if (drawn) {
      if (line->positionCount() < 2) line->setPositionCount(2);
      line->setPosition(0, m_v3LaserStartPosition);
      line->setPosition(1, m_v3LaserEndPosition);
    }
  }
  if (cursor) {
    cursor->transform().setPosition(m_v3LaserEndPosition);
    cursor->setActive(true);
  }
}

}  // namespace ns_Brindle
