/*
 * Describes the player types to the engine's type registry, so that data can refer to them and
 * their members by name. Each entry pairs a string with a member pointer. The string is the
 * outside name: renaming a C++ member only needs the pointer updated, while changing the string
 * also changes what data must say.
 */
#include "player/PlayerTypes.hpp"

#include "core/RegisteredGameObject.hpp"
#include "engine/Physics.hpp"
#include "engine/Pointer.hpp"
#include "engine/PhysicsTypes.hpp"
#include "engine/Registration.hpp"
#include "engine/Render.hpp"
#include "player/ControllerManager.hpp"
#include "player/CustomPointer.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerManager.hpp"

namespace ns_Brindle {

void registerPlayerTypes(engine::TypeRegistry& registry) {
  using engine::registerType;

  // Kept in a variable, unlike the other types, because the layer mask below is added through
  // info() after the chain has ended.
  auto controllerManager = registerType<ControllerManager>(registry, "ns_Brindle.ControllerManager");
  controllerManager.base<AbsComponentHandler>()
      .field("m_CustomPointer", &ControllerManager::m_CustomPointer)
      .field("m_InputModule", &ControllerManager::m_InputModule)
      .field("m_goRightControllerAnchor", &ControllerManager::m_goRightControllerAnchor)
      .field("m_goLeftControllerAnchor", &ControllerManager::m_goLeftControllerAnchor)
      .field("m_goHeadsetControllerAnchor", &ControllerManager::m_goHeadsetControllerAnchor)
      .field("m_fMaxCursorDistance", &ControllerManager::m_fMaxCursorDistance)
      .field("m_fMaxCursorInteractableDistance", &ControllerManager::m_fMaxCursorInteractableDistance)
      .field("m_bIsLaserActive", &ControllerManager::m_bIsLaserActive)
      .field("m_bIsLineRendererOn", &ControllerManager::m_bIsLineRendererOn)
      .staticMethod("ToggleLaser", &ControllerManager::ToggleLaser)
      .staticMethod("ReorientHMDOnRecenter", &ControllerManager::ReorientHMDOnRecenter);
  // A mask in data: a number or a list of layer names.
  engine::addLayerMaskField(controllerManager.info(), "m_InteractionLayer", &ControllerManager::m_InteractionLayer);

  // setPointerAsCrosshair is registered with method, not staticMethod, so it needs a CustomPointer
  // object to act on.
  registerType<CustomPointer>(registry, "ns_Brindle.CustomPointer")
      .field("m_HeadsetCursor", &CustomPointer::m_HeadsetCursor)
      .field("m_meshrendUICursor", &CustomPointer::m_meshrendUICursor)
      .field("m_spriterendCrosshair", &CustomPointer::m_spriterendCrosshair)
      .field("m_LineRenderer", &CustomPointer::m_LineRenderer)
      .method("setPointerAsCrosshair", &CustomPointer::setPointerAsCrosshair);

  // A plain value without a handler base, hence a record. PlayerManager holds a list of these in
  // m_lstDamageTypeSounds, so a field added to the struct must also be listed here to be reachable
  // by name.
  engine::registerRecord<DAMAGE_TYPE_SOUND>(registry, "ns_Brindle.DAMAGE_TYPE_SOUND")
      .field("m_DamageInflictionType", &DAMAGE_TYPE_SOUND::m_DamageInflictionType)
      .field("m_lstAudClips", &DAMAGE_TYPE_SOUND::m_lstAudClips);

  // The registered m_PlayerState is the starting state that initialize announces.
  // m_LastPlayerState is left out because initialize overwrites it anyway. The three operations
  // are the public static ones, which find the instance themselves and log an error when there is
  // none; the private setState, setHealth and inflictDamage behind them are not exposed.
  registerType<PlayerManager>(registry, "ns_Brindle.PlayerManager")
      .base<AbsComponentHandler>()
      .field("m_PlayerController", &PlayerManager::m_PlayerController)
      .field("m_PlayerState", &PlayerManager::m_PlayerState)
      .field("m_iHealthMeter", &PlayerManager::m_iHealthMeter)
      .field("m_lstDamageTypeSounds", &PlayerManager::m_lstDamageTypeSounds)
      .staticMethod("SetPlayerState", &PlayerManager::SetPlayerState)
      .staticMethod("SetHealthMeter", &PlayerManager::SetHealthMeter)
      .staticMethod("InflictDamage", &PlayerManager::InflictDamage);

  // The strings repeat the member names letter for letter, m_fMovementAcceleraion and
  // m_fMovementDeceleraion included, so data has to use exactly these spellings.
  registerType<PlayerController>(registry, "ns_Brindle.PlayerController")
      .base<AbsComponentHandler>()
      .field("m_CharacterController", &PlayerController::m_CharacterController)
      .field("m_CustomPointer", &PlayerController::m_CustomPointer)
      .field("m_HeadsetPlayerCamera", &PlayerController::m_HeadsetPlayerCamera)
      .field("m_RegisteredParentGameObj", &PlayerController::m_RegisteredParentGameObj)
      .field("m_RegisteredGameObj", &PlayerController::m_RegisteredGameObj)
      .field("m_fMovementSpeedMax", &PlayerController::m_fMovementSpeedMax)
      .field("m_fMovementAcceleraion", &PlayerController::m_fMovementAcceleraion)
      .field("m_fMovementDeceleraion", &PlayerController::m_fMovementDeceleraion)
      .field("m_v3GravityModifier", &PlayerController::m_v3GravityModifier);
}

}  // namespace ns_Brindle
