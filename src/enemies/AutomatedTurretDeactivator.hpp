#pragma once
// The lever bound to a turret by enemy id: armed when the player enters the turret's trigger
// (or at once with m_bIsTurretActivatedOnStart), it switches the turret off when used.
#include <string_view>

#include "core/PoolHandle.hpp"
#include "enemies/AutomatedTurret.hpp"
#include "enemies/EnemyDependantBase.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "player/IPointerOver.hpp"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace ns_Brindle {

class AutomatedTurretTrigger;
class OutlineHighlighterGroup;

class AutomatedTurretDeactivator : public EnemyDependantBase, public IPointerOver {
public:
  static constexpr std::string_view ANIM_TRIG_LEVER_ON = "TurretLeverOn";
  static constexpr std::string_view ANIM_TRIG_LEVER_ON_TO_OFF = "TurretLeverOnToOff";

  AutomatedTurretDeactivator() = default;
  // A copy controls no turret until its own is spawned.
  AutomatedTurretDeactivator(const AutomatedTurretDeactivator& other);

  void onActivate() override;
  void onDeactivate() override;
  void onInteract() override;
  void onLeverActivate();
  void activateTurret();

  void onPointerEnter() override;
  void onPointerExit() override;
  void onPointerInteract() override;

  // The controlled turret while it is still the one spawned under this lever's id; else null.
  AutomatedTurret* ControlledTurret() const;
  bool isOutlineOn() const noexcept { return m_bIsOutlineOn; }
  engine::Color outlineColour() const noexcept { return m_colOutline; }

  // ---- scene configuration ----
  PoolHandle<AutomatedTurret> m_AutomatedTurret;
  engine::Ref<engine::Collider> m_colTurretSwitch;
  engine::Ref<OutlineHighlighterGroup> m_OutlineHighlighterGrp;
  engine::Ref<AutomatedTurretTrigger> m_AutomatedTurretTrigger;
  engine::Ref<engine::Animator> m_TurretLeverAnimator;
  bool m_bIsTurretActivatedOnStart = false;

private:
  bool isLeverEnabled() const;
  // The lever's outline (on or off, in a colour).
  void toggleOutline(bool a_bIsOn, engine::Color a_Colour);
  bool m_bIsOutlineOn = false;
  engine::Color m_colOutline = engine::Color::white();
};

}  // namespace ns_Brindle
