#pragma once
#include "engine/Object.hpp"

namespace ns_Brindle {

class SmashableBase;

// A collider of a smashable on the layer "SMASHABLE": weapons damage the smashable through it.
class SmashableHitCollider : public engine::Component {
public:
  SmashableHitCollider() = default;
  SmashableHitCollider(const SmashableHitCollider&) = default;

  virtual void inflictDamage(int a_iDamage);
  virtual void startSmashOnHit();

  engine::Ref<SmashableBase> m_Smashable;
};

}  // namespace ns_Brindle
