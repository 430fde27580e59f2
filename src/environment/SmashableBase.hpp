#pragma once
// Crates, planks and dummy targets: a whole object swapped for pre-cut pieces that fall apart
// under the physics engine for a short while, then freeze and vanish.
#include <string>
#include <vector>

#include "engine/Physics.hpp"
#include "environment/AbsEnvironmentInteractableObject.hpp"
#include "environment/ISmashable.hpp"

namespace ns_Brindle {

class UnpooledAudioSource;

// On each piece: where it starts (local to the pieces' parent) and its body.
class SmashedPieces : public engine::Component {
public:
  SmashedPieces() = default;
  SmashedPieces(const SmashedPieces&) = default;

  engine::Vec3 m_v3StartPos{};
  engine::Ref<engine::RigidBody> m_rigidBody;
};

class SmashableBase : public AbsEnvironmentInteractableObject, public ISmashable {
public:
  SmashableBase() = default;
  SmashableBase(const SmashableBase&) = default;

  void resetValues() override;
  void smash() override;
  virtual void inflictDamage(int a_iDamage);
  void onUpdate() override;

  bool IsSmashed() const noexcept { return m_bIsSmashed; }
  int Health() const noexcept { return m_iHealth; }

  engine::Ref<engine::SceneObject> m_UnbrokenObject;
  engine::Ref<engine::SceneObject> m_ParentBrokenObject;
  engine::Ref<engine::SceneObject> m_ObjectCommonParent;
  engine::Ref<engine::RigidBody> m_UnbrokenRigidBody;
  engine::Ref<engine::Collider> m_UnbrokenCollider;
  std::vector<engine::Ref<SmashedPieces>> m_lstSmashedPieces;
  bool m_bIsPhysicsInUnbrokenObj = true;
  std::string m_strBreakAudClipID;
  engine::Ref<UnpooledAudioSource> m_AudSrc;
  bool m_bIsSmashed = false;
  float m_fAllowedPhysicsTime = 2.0f;
  float m_fCurrentPhysicsTimePassed = 0.0f;
  int m_iMaxHealth = 10;
  int m_iHealth = 10;

protected:
  void onSmashPhysicsComplete();
};

class SmashableCrate : public SmashableBase {
public:
  SmashableCrate() = default;
  SmashableCrate(const SmashableCrate&) = default;
};

class SmashablePlank : public SmashableBase {
public:
  SmashablePlank() = default;
  SmashablePlank(const SmashablePlank&) = default;
};

// A training target: its destruction is also an objective trigger.
class SmashableDummyTarget : public SmashableBase {
public:
  SmashableDummyTarget() = default;
  SmashableDummyTarget(const SmashableDummyTarget&) = default;
  void smash() override;

  std::string m_strObjectiveTriggerOnSmash;
};

class EnvironmentSmashableObjectGroup : public AbsEnvironmentInteractableObject, public ISmashable {
public:
  EnvironmentSmashableObjectGroup() = default;
  EnvironmentSmashableObjectGroup(const EnvironmentSmashableObjectGroup&) = default;

  void resetValues() override;
  void smash() override;

  std::vector<engine::Ref<SmashableBase>> m_lstSmashableObjects;
};

}  // namespace ns_Brindle
