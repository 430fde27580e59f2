#pragma once
// Turns the touchpad and buttons into what the player does, according to the player state:
// walking with collision, weapon-category swipes, interacting, pausing, menu selection.
#include <cstddef>
#include <cstdint>

#include "core/AbsComponentHandler.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "player/ControllerEnums.hpp"
#include "player/PlayerEnums.hpp"

namespace engine {
class CharacterController;
class PhysicsWorld;
}

namespace ns_Brindle {

class CustomPointer;
class EventHash;
class RegisteredGameObject;

class PlayerController : public AbsComponentHandler {
public:
  static inline engine::Ref<PlayerController> s_Instance;
  static constexpr float MIN_SWIPE_VALUE = 0.7f;

  // Touchpad region of the current controller this frame.
  static CONTROLLER_TOUCHPAD_BUTTON getTrackPadPress();
  // Swipe direction of ControllerManager::GetSwipe() this frame.
  static CONTROLLER_TOUCHPAD_SWIPE getTrackPadSwipe();
  // The two classification rules on plain values.
  static CONTROLLER_TOUCHPAD_BUTTON classifyPress(bool a_bIsClicked, engine::Vec2 a_v2Position) noexcept;
  static CONTROLLER_TOUCHPAD_SWIPE classifySwipe(engine::Vec2 a_v2Swipe) noexcept;

  // ---- properties ----
  engine::CharacterController* CharacterController() const noexcept;
  float MovementSpeedMax() const noexcept { return m_fMovementSpeedMax; }
  void SetMovementSpeedMax(float a_fSpeed) noexcept { m_fMovementSpeedMax = a_fSpeed; }
  float CurrentMovementSpeed() const noexcept { return m_fCurrentMovementSpeed; }
  engine::Vec3 MovementVelocity() const noexcept { return m_v3MovementVelocity; }
  bool IsMoving() const noexcept { return m_bIsMoving; }
  CONTROLLER_TOUCHPAD_BUTTON TrackpadPadButton() const noexcept { return m_TrackpadPadButton; }
  CONTROLLER_TOUCHPAD_SWIPE TrackpadPadSwipe() const noexcept { return m_TrackpadPadSwipe; }
  bool hasStateHandler() const noexcept { return m_actPlayerStateControl != nullptr; }

  // Teleport: the character collider is off while the object is moved.
  void teleport(engine::Vec3 a_v3Position);

  void initialize() override;
  void destroy() override;
  int updatePriority() const noexcept override { return -90; }
  void onUpdate() override;
  void onDestroyed() override;

  // ---- scene configuration ----
  engine::Ref<engine::CharacterController> m_CharacterController;
  engine::Ref<CustomPointer> m_CustomPointer;
  engine::Ref<engine::SceneObject> m_HeadsetPlayerCamera;
  engine::Ref<RegisteredGameObject> m_RegisteredParentGameObj;
  engine::Ref<RegisteredGameObject> m_RegisteredGameObj;
  float m_fMovementSpeedMax = 4.0f;
  float m_fMovementAcceleraion = 1.0f;
  float m_fMovementDeceleraion = 1.0f;
  engine::Vec3 m_v3GravityModifier;

  // ---- state ----
  using StateHandler = void (PlayerController::*)(CONTROLLER_TOUCHPAD_SWIPE, CONTROLLER_TOUCHPAD_BUTTON);
  StateHandler m_actPlayerStateControl = nullptr;
  CONTROLLER_TOUCHPAD_BUTTON m_TrackpadPadButton = CONTROLLER_TOUCHPAD_BUTTON::BTN_NOT_PRESSED;
  CONTROLLER_TOUCHPAD_SWIPE m_TrackpadPadSwipe = CONTROLLER_TOUCHPAD_SWIPE::NO_SWIPE;
  float m_fCurrentMovementSpeed = 0.0f;
  engine::Vec3 m_v3MovementVelocity;
  bool m_bIsMoving = false;

private:
  EventSubscriptions m_Subscriptions;
  void onPlayerStateChanged(const EventHash& a_Args);
  void updateTouchpad();
  void menuSelectionControl(CONTROLLER_TOUCHPAD_SWIPE a_Swipe, CONTROLLER_TOUCHPAD_BUTTON a_Button);
  void inGameMovementControl(CONTROLLER_TOUCHPAD_SWIPE a_Swipe, CONTROLLER_TOUCHPAD_BUTTON a_Button);
  void paralysedControl(CONTROLLER_TOUCHPAD_SWIPE a_Swipe, CONTROLLER_TOUCHPAD_BUTTON a_Button);
  void walk(CONTROLLER_TOUCHPAD_BUTTON a_Button);
  void moveCharacter(engine::Vec3 a_v3Displacement);
  void stopFootsteps();
  void setCrosshair(bool a_bIsCrosshair);

  // Footsteps this controller started and has not stopped: a stop while standing still would
  // only look for a voice that is not there.
  bool m_bFootstepsStarted = false;
  bool m_bReportedNoBody = false;
  // The scene as the last sweep left it: while standing on the ground in an unchanged scene the
  // gravity sweep would end where it starts, so it is skipped.
  std::uint64_t m_uSweptEpoch = ~std::uint64_t{0};
  std::size_t m_iSweptColliders = 0;
  engine::PhysicsWorld* m_pPhysics = nullptr;  // found once: it lives as long as the world
  engine::PhysicsWorld& physics();
};

}  // namespace ns_Brindle
