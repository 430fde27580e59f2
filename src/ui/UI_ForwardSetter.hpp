#pragma once
#include "engine/Object.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

// Keeps its object one unit in front of the head camera, facing the way the camera faces.
class UI_ForwardSetter : public engine::Component {
public:
  // After the rig and the player have moved this frame.
  void onLateUpdate() override;

  engine::Ref<engine::SceneObject> m_CamTransform;
};

}  // namespace ns_Brindle
