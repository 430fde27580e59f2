/*
 * Adds the camera's forward vector to its position and copies its rotation; without a camera the
 * object stays put.
 */
#include "ui/UI_ForwardSetter.hpp"

namespace ns_Brindle {

void UI_ForwardSetter::onLateUpdate() {
  engine::SceneObject* camera = m_CamTransform.get();
  if (!camera) return;
  const engine::Transform& cam = camera->transform();
  transform().setPositionAndRotation(cam.position() + cam.forward(), cam.rotation());
}

}  // namespace ns_Brindle
