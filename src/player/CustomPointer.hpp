#pragma once
// The laser and the cursor at its end. The pointer module hands it the pointing ray every
// frame and the hit point when its own raycast hits; late in the frame it draws the laser and
// places the cursor (a ring in menus, a crosshair in the game).
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Pointer.hpp"
#include "engine/Ref.hpp"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
class LineRenderer;
}  // namespace engine

namespace ns_Brindle {

class CustomPointer : public engine::CursorBase {
public:
  static constexpr float CURSOR_PULL_BACK = 0.001f;

  // Every frame, from the pointer module: a new ray, no hit yet.
  void SetCursorRay(const engine::Transform& a_RayTransform);
  // On a hit of the module's raycast: the hit point becomes the laser end.
  void SetCursorStartDest(engine::Vec3 a_v3Start, engine::Vec3 a_v3Dest, engine::Vec3 a_v3Normal);
  // True: crosshair shown, menu cursor hidden; false: the reverse.
  void setPointerAsCrosshair(bool a_bIsCrosshair);

  engine::Vec3 v3LaserStartPosition() const noexcept { return m_v3LaserStartPosition; }
  engine::Vec3 v3LaserEndPosition() const noexcept { return m_v3LaserEndPosition; }
  engine::Vec3 v3PointerForward() const noexcept { return m_v3PointerForward; }
  bool isTargetHit() const noexcept { return m_bIsTargetHit; }

  // The cursor base's two operations, as the pointer module calls them.
  void setCursorRay(const engine::Transform& a_RayTransform) override { SetCursorRay(a_RayTransform); }
  void setCursorStartDest(engine::Vec3 a_v3Start, engine::Vec3 a_v3Dest, engine::Vec3 a_v3Normal) override {
    SetCursorStartDest(a_v3Start, a_v3Dest, a_v3Normal);
  }

  void onLateUpdate() override;

  // ---- scene configuration ----
  engine::Ref<engine::SceneObject> m_HeadsetCursor;
  engine::Ref<engine::MeshRenderer> m_meshrendUICursor;
  engine::Ref<engine::SpriteRenderer> m_spriterendCrosshair;
  engine::Ref<engine::LineRenderer> m_LineRenderer;

  // ---- state ----
  bool m_bIsTargetHit = false;
  engine::Vec3 m_v3LaserStartPosition;
  engine::Vec3 m_v3LaserEndPosition;
  engine::Vec3 m_v3PointerForward;
};

}  // namespace ns_Brindle
