#pragma once
#include <string>

#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

// A missile and an airplane fly in straight lines towards the blast position; after
// m_fTimeToStrike seconds the blast shows and m_strTaskOnBlast runs. Restarts when enabled.
class Level103_MissileStrikeTask : public engine::Component {
public:
  void onEnabled() override;
  void onUpdate() override;

  float m_fTimeToStrike = 5.0f;
  std::string m_strTaskOnBlast;
  engine::Ref<engine::SceneObject> m_transMissile;
  engine::Ref<engine::SceneObject> m_transAirplane;
  engine::Ref<engine::SceneObject> m_transBlastPosition;

  float m_fTimeSinceStart = 0;
  engine::Vec3 m_v3MissileDirection{};
  float m_fMissileDistance = 0;
  engine::Vec3 m_v3PlaneDirection{};
  float m_fPlaneDistance = 0;
  bool l_bIsHit = false;

private:
  engine::Vec3 m_v3MissileStart{};
  engine::Vec3 m_v3PlaneStart{};
};

}  // namespace ns_Brindle
