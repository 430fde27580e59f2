/*
 * Declares two triggers that share the IEnvironmentTrigger interface and a damage zone that stands
 * apart from it. Each trigger answers one half of the interface and leaves the other half empty.
 * The public fields are mostly settings, registered by name in EnvironmentTypes.cpp, while the
 * zone also keeps a flag and a counter that change as the level runs.
 */
#pragma once
// Marked objects the player uses or shoots to move a mission on, and areas that hurt.
#include <string>

#include "core/HandlerSupport.hpp"
#include "engine/Animation.hpp"
#include "engine/CallbackList.hpp"
#include "engine/Physics.hpp"
#include "environment/AbsEnvironmentInteractableObject.hpp"
#include "environment/IEnvironmentTrigger.hpp"
#include "player/PlayerEnums.hpp"

namespace ns_Brindle {

class EventHash;
class OutlineHighlighterBase;

// Used with the pointer: runs a sequence, may send an objective trigger and bound callbacks.
class OnInteractEnvironmentTriggerEvent : public AbsEnvironmentInteractableObject, public IEnvironmentTrigger {
public:
  OnInteractEnvironmentTriggerEvent() = default;
  OnInteractEnvironmentTriggerEvent(const OnInteractEnvironmentTriggerEvent&) = default;

  // A shot does nothing here; the interface requires the method.
  void onObjectHit() override {}
  void onPointerEnter() override;
  void onPointerExit() override;
  void onPointerInteract() override;
  void onEnabled() override;
  void onDisabled() override;
  void remapRefs(const engine::RefRemap& a_Remap) override;

  engine::Ref<OutlineHighlighterBase> m_OutLineHighlighter;
  std::string m_strTriggerSequenceOnInteract;
  std::string m_strObjectiveTrigger;
  engine::CallbackList m_EventOnInteract;
  engine::CallbackList m_EventOnEnable;
  engine::Ref<engine::SimpleAnimation> m_AnimOnInteract;
  // Must be set and enabled for the pointer to change the outline colour.
  engine::Ref<engine::Collider> m_Collider;

private:
  bool canHighlight() const;
};

// Shot on the layer "ENVIRONMENT_TASK_OBJECT": runs its sequence and callbacks on every hit.
class OnHitEnvironmentTriggerEvent : public engine::Component, public IEnvironmentTrigger {
public:
  OnHitEnvironmentTriggerEvent() = default;
  OnHitEnvironmentTriggerEvent(const OnHitEnvironmentTriggerEvent&) = default;

  void onObjectHit() override;
  // The pointer methods are empty because only a hit sets this trigger off.
  void onPointerEnter() override {}
  void onPointerExit() override {}
  void onPointerInteract() override {}
  void remapRefs(const engine::RefRemap& a_Remap) override { m_OnTrigger.remap(a_Remap); }

  std::string m_strSequenceToTrigger;
  engine::CallbackList m_OnTrigger;
};

// A trigger volume that hurts the player at a fixed rate while the player is inside.
class OnEnterLocationDamageInflict : public engine::Component {
public:
  OnEnterLocationDamageInflict() = default;
  // Written by hand to leave out the inside flag, the counter and the subscriptions. A copy
  // therefore starts with nobody inside, and subscribes under its own address in onCreated. A new
  // setting must be added to this list, or copies fall back to its default.
  OnEnterLocationDamageInflict(const OnEnterLocationDamageInflict& a_Other)
      : engine::Component(a_Other),
        m_bIsForceDamageOnEnter(a_Other.m_bIsForceDamageOnEnter),
        m_fDamageAfterTime(a_Other.m_fDamageAfterTime),
        m_iDamageToInflictAfterTime(a_Other.m_iDamageToInflictAfterTime),
        m_strTriggerSeqOnEnter(a_Other.m_strTriggerSeqOnEnter),
        m_DmgInflictionType(a_Other.m_DmgInflictionType) {}

  void onCreated() override;
  void onDestroyed() override;
  // Clearing on both enable and disable means that time counted before a pause is not carried
  // over.
  void onEnabled() override { resetDetection(); }
  void onDisabled() override { resetDetection(); }
  void onTriggerEnter(engine::Collider& a_Other) override;
  void onTriggerExit(engine::Collider& a_Other) override;
  void onUpdate() override;

  bool IsPlayerInside() const noexcept { return m_bIsPlayerInside; }

  bool m_bIsPlayerInside = false;
  bool m_bIsForceDamageOnEnter = false;
  // Time inside before each hit, the first one included. At zero or below, the zone hurts on every
  // update while the flag is set.
  float m_fDamageAfterTime = 1.0f;
  int m_iDamageToInflictAfterTime = 2;
  float m_fTimeCounterCompletedInTriggerArea = 0.0f;
  std::string m_strTriggerSeqOnEnter;
  DAMAGE_INFLICTION_TYPE m_DmgInflictionType = DAMAGE_INFLICTION_TYPE::FALL_TO_DEATH;

private:
  void resetDetection() noexcept;
  void onLevelEvent(const EventHash& a_Args);
  bool isPlayer(const engine::Collider& a_Other) const;
  EventSubscriptions m_Subscriptions;
};

}  // namespace ns_Brindle
