/*
 * Each update reads the touchpad into a pressed region and a swipe, announces them as events and
 * passes both to the handler of the current player state. onPlayerStateChanged() picks that
 * handler as a member pointer and sets laser, crosshair, footsteps and recentring to suit; a null
 * handler means the state takes no input. Walking carries a scalar speed and a direction from
 * frame to frame, and moveCharacter() applies the resulting step to the character body. A
 * component that does not hold s_Instance skips its updates.
 */
#include "player/PlayerController.hpp"

#include <algorithm>

#include "audio/AudioSrcTypes.hpp"
#include "audio/SoundConst.hpp"
#include "audio/SoundManager.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameManager.hpp"
#include "core/HandlerSupport.hpp"
#include "core/RegisteredGameObject.hpp"
#include "engine/Physics.hpp"
#include "engine/World.hpp"
#include "player/ControllerManager.hpp"
#include "player/CustomPointer.hpp"
#include "weapons/WeaponManager.hpp"

namespace ns_Brindle {

using BTN = CONTROLLER_TOUCHPAD_BUTTON;
using SWIPE = CONTROLLER_TOUCHPAD_SWIPE;

namespace {
// A change of walking direction takes effect over a fraction of a second.
constexpr float TURN_RADIANS_PER_SECOND = 3.1415927f;
}  // namespace

// ---- touchpad classification ------------------------------------------------------------

CONTROLLER_TOUCHPAD_BUTTON PlayerController::classifyPress(bool a_bIsClicked, engine::Vec2 a_v2Position) noexcept {
  if (!a_bIsClicked) return BTN::BTN_NOT_PRESSED;
  const bool top = a_v2Position.y > 0.5f;
  const bool bottom = a_v2Position.y < -0.5f;
  // The limits are strict, so 0.5 itself still belongs to the middle band. A click at (0.6, 0.7)
  // gives BTN_RIGHT_TOP_PRESSED, one at (0.6, 0.2) BTN_RIGHT_PRESSED, and one at (0.5, 0.7)
  // BTN_TOP_PRESSED.
  if (a_v2Position.x > 0.5f)
    return top ? BTN::BTN_RIGHT_TOP_PRESSED : bottom ? BTN::BTN_RIGHT_BOTTOM_PRESSED : BTN::BTN_RIGHT_PRESSED;
  if (a_v2Position.x < -0.5f)
    return top ? BTN::BTN_LEFT_TOP_PRESSED : bottom ? BTN::BTN_LEFT_BOTTOM_PRESSED : BTN::BTN_LEFT_PRESSED;
  // The centre square counts as no press.
  return top ? BTN::BTN_TOP_PRESSED : bottom ? BTN::BTN_BOTTOM_PRESSED : BTN::BTN_NOT_PRESSED;
}

// The order of the tests decides diagonal strokes: (0.8, -0.9) is LEFT_TO_RIGHT although y is
// larger, while (0.3, -0.9) is TOP_TO_BOTTOM. A component of exactly MIN_SWIPE_VALUE is not yet a
// swipe.
CONTROLLER_TOUCHPAD_SWIPE PlayerController::classifySwipe(engine::Vec2 a_v2Swipe) noexcept {
  // Horizontal strokes win over vertical ones.
  if (a_v2Swipe.x > MIN_SWIPE_VALUE) return SWIPE::LEFT_TO_RIGHT;
  if (a_v2Swipe.x < -MIN_SWIPE_VALUE) return SWIPE::RIGHT_TO_LEFT;
  if (a_v2Swipe.y < -MIN_SWIPE_VALUE) return SWIPE::TOP_TO_BOTTOM;
  if (a_v2Swipe.y > MIN_SWIPE_VALUE) return SWIPE::BOTTOM_TO_TOP;
  return SWIPE::NO_SWIPE;
}

CONTROLLER_TOUCHPAD_BUTTON PlayerController::getTrackPadPress() {
  return classifyPress(ControllerManager::IsPrimaryTouchpadBtnDown(), ControllerManager::GetPrimaryTouchpadPosition());
}

CONTROLLER_TOUCHPAD_SWIPE PlayerController::getTrackPadSwipe() { return classifySwipe(ControllerManager::GetSwipe()); }

// ---- lifecycle ----------------------------------------------------------------------------

void PlayerController::initialize() {
  // A component that fails to claim the instance registers no objects and subscribes to nothing,
  // so it cannot react to state events.
  if (!claimInstance(s_Instance, this)) return;
  if (RegisteredGameObject* parent = m_RegisteredParentGameObj.get()) parent->registerGameObject();
  if (RegisteredGameObject* self = m_RegisteredGameObj.get()) self->registerGameObject();
  m_Subscriptions.subscribe<&PlayerController::onPlayerStateChanged>(GAME_EVENT_TYPE::ON_PLAYER_STATE_CHANGED, this);
}

void PlayerController::destroy() {
  // Only the holder may undo the registrations; another component getting here would otherwise
  // take down objects it never registered.
  if (!holdsInstance(s_Instance, this)) return;
  // Both registrations go, so a later player does not find this one's objects.
  if (RegisteredGameObject* self = m_RegisteredGameObj.get()) self->unregisterGameObject();
  if (RegisteredGameObject* parent = m_RegisteredParentGameObj.get()) parent->unregisterGameObject();
  m_Subscriptions.unsubscribeAll();
  releaseInstance(s_Instance, this);
}

// Has no instance check, unlike destroy(): the subscriptions were made with this object's pointer
// and must not outlive it, even if destroy() returned early.
void PlayerController::onDestroyed() { m_Subscriptions.unsubscribeAll(); }

engine::CharacterController* PlayerController::CharacterController() const noexcept {
  return m_CharacterController.get();
}

// ---- per frame ----------------------------------------------------------------------------

void PlayerController::onUpdate() {
  if (!holdsInstance(s_Instance, this)) return;
  // Has to run before the handler, which is given the region and swipe stored here; the other way
  // round it would act on last frame's input.
  updateTouchpad();
  if (m_actPlayerStateControl) (this->*m_actPlayerStateControl)(m_TrackpadPadSwipe, m_TrackpadPadButton);
}

void PlayerController::updateTouchpad() {
  const BTN previous = m_TrackpadPadButton;
  m_TrackpadPadButton = getTrackPadPress();
  m_TrackpadPadSwipe = getTrackPadSwipe();
  // The button event marks a change of region, so holding the pad in one place sends it once.
  // Sliding from top to right while pressed sends another, with both the old and the new region.
  if (m_TrackpadPadButton != previous) {
    EventHash& args = EventManager::GetEventHashtable();
    args.AddEnum(GameEventTypeConst::ID_NEW_TOUCHPAD_BTN_PRESSED, m_TrackpadPadButton);
    args.AddEnum(GameEventTypeConst::ID_OLD_TOUCHPAD_BTN_PRESSED, previous);
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_TOUCHPAD_BTN_CHANGED, args);
  }
  // Swipes are not compared with the previous frame: each frame that classifies as a swipe sends
  // its own event.
  if (m_TrackpadPadSwipe != SWIPE::NO_SWIPE) {
    EventHash& args = EventManager::GetEventHashtable();
    args.AddEnum(GameEventTypeConst::ID_TOUCHPAD_SWIPE, m_TrackpadPadSwipe);
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_TOUCHPAD_SWIPE, args);
  }
}

// ---- player states ------------------------------------------------------------------------

void PlayerController::onPlayerStateChanged(const EventHash& a_Args) {
  const std::optional<PLAYER_STATE> state = a_Args.GetEnum<PLAYER_STATE>(GameEventTypeConst::ID_NEW_PLAYER_STATE);
  // An event without a state only drops the handler; laser, crosshair and footsteps stay as they
  // were.
  if (!state) {
    m_actPlayerStateControl = nullptr;
    return;
  }
  switch (*state) {
    case PLAYER_STATE::NO_INTERACTION:
      m_actPlayerStateControl = nullptr;
      ControllerManager::ToggleLaser(false);
      stopFootsteps();
      ControllerManager::ReorientHMDOnRecenter(false);
      break;
    case PLAYER_STATE::MENU_SELECTION:
      m_actPlayerStateControl = &PlayerController::menuSelectionControl;
      ControllerManager::ToggleLaser(true);
      setCrosshair(false);
      stopFootsteps();
      ControllerManager::ReorientHMDOnRecenter(true);
      break;
    // The footsteps are left alone here because walk() starts and stops them itself from the pad
    // and the speed.
    case PLAYER_STATE::IN_GAME_MOVEMENT:
      m_actPlayerStateControl = &PlayerController::inGameMovementControl;
      ControllerManager::ToggleLaser(true);
      setCrosshair(true);
      ControllerManager::ReorientHMDOnRecenter(false);
      break;
    // Aiming stays visible, but with no handler there is no walking, interacting or pausing from
    // this controller, and no gravity step either.
    case PLAYER_STATE::IN_GAME_HALTED:
      m_actPlayerStateControl = nullptr;
      ControllerManager::ToggleLaser(true);
      setCrosshair(true);
      stopFootsteps();
      ControllerManager::ReorientHMDOnRecenter(false);
      break;
    case PLAYER_STATE::IN_GAME_PAUSED:
      m_actPlayerStateControl = nullptr;
      ControllerManager::ToggleLaser(false);
      stopFootsteps();
      ControllerManager::ReorientHMDOnRecenter(false);
      break;
    // Keeps a handler although input is ignored, since the body is moved by gravity only when a
    // handler does it.
    case PLAYER_STATE::IN_GAME_PARALYSED:
      m_actPlayerStateControl = &PlayerController::paralysedControl;
      ControllerManager::ToggleLaser(false);
      setCrosshair(false);
      stopFootsteps();
      ControllerManager::ReorientHMDOnRecenter(false);
      break;
    case PLAYER_STATE::CINEMATIC:
      m_actPlayerStateControl = nullptr;
      ControllerManager::ToggleLaser(false);
      stopFootsteps();
      ControllerManager::ReorientHMDOnRecenter(true);
      break;
    default:
      m_actPlayerStateControl = nullptr;
      break;
  }
}

void PlayerController::setCrosshair(bool a_bIsCrosshair) {
  if (CustomPointer* pointer = m_CustomPointer.get()) pointer->setPointerAsCrosshair(a_bIsCrosshair);
}

void PlayerController::stopFootsteps() {
  if (!m_bFootstepsStarted) return;
  m_bFootstepsStarted = false;
  SoundManager::StopAudioSrcWithID(SoundConst::AUD_SRC_PLAYER_FOOTSTEPS);
}

void PlayerController::menuSelectionControl(SWIPE, BTN) {
  // Uses the this-frame query rather than the plain button state, so that a held trigger does not
  // interact again on each update.
  if (!ControllerManager::IsPrimaryTriggerBtnDownThisFrame()) return;
  if (IPointerOver* over = ControllerManager::GetPointerOverObject()) over->onPointerInteract();
}

void PlayerController::paralysedControl(SWIPE, BTN) {
  // Once per frame, not scaled by the frame time.
  moveCharacter(m_v3GravityModifier);
}

void PlayerController::inGameMovementControl(SWIPE a_Swipe, BTN a_Button) {
  // Called even with no button pressed, because slowing down and gravity also happen in there.
  walk(a_Button);
  switch (a_Swipe) {
    case SWIPE::TOP_TO_BOTTOM:
      if (IPointerOver* over = ControllerManager::GetPointerOverObject()) over->onPointerInteract();
      break;
    case SWIPE::RIGHT_TO_LEFT:
      WeaponManager::SetPreviousCategory();
      break;
    case SWIPE::LEFT_TO_RIGHT:
      WeaponManager::SetNextCategory();
      break;
    default:
      break;
  }
  if (ControllerManager::IsBackBtnUp()) GameManager::PauseGame(true, false);
}

void PlayerController::walk(BTN a_Button) {
  const float dt = world().time().deltaTime();
  m_bIsMoving = false;

  // Directions follow the headset camera, so the pad's top means where the player looks; without a
  // camera the controller's own transform stands in.
  const engine::SceneObject* camera = m_HeadsetPlayerCamera.get();
  const engine::Transform& view = camera ? camera->transform() : transform();
  const engine::Vec3 forward = view.forward();
  const engine::Vec3 right = view.right();

  engine::Vec3 d = engine::Vec3::zero();
  switch (a_Button) {
    case BTN::BTN_RIGHT_PRESSED: d = right; break;
    case BTN::BTN_LEFT_PRESSED: d = -right; break;
    case BTN::BTN_TOP_PRESSED: d = forward; break;
    case BTN::BTN_BOTTOM_PRESSED: d = -forward; break;
    // Diagonals are longer than the single directions, but the sum is normalised before use, so
    // they are not faster.
    case BTN::BTN_RIGHT_TOP_PRESSED: d = forward + right; break;
    case BTN::BTN_LEFT_TOP_PRESSED: d = forward - right; break;
    case BTN::BTN_RIGHT_BOTTOM_PRESSED: d = -forward + right; break;
    case BTN::BTN_LEFT_BOTTOM_PRESSED: d = -forward - right; break;
    default: break;
  }
  m_bIsMoving = a_Button != BTN::BTN_NOT_PRESSED;

  if (m_bIsMoving) {
    // Also after a state change stopped them while the pad stayed held.
    if (!m_bFootstepsStarted) {
      SoundManager::PlayAudio(SoundConst::AUD_SRC_PLAYER_FOOTSTEPS, SoundConst::AUD_CLIP_PLAYER_CONCRETE_FOOTSTEPS, true,
                              1.0f, AUDIO_SRC_TYPES::AUD_SRC_SFX);
      m_bFootstepsStarted = true;
    }
    // The speed ramps up instead of jumping to the maximum. With the default acceleration of 1 and
    // a frame of 0.02 s it gains 0.02 per frame, reaching the default maximum of 4 after about
    // four seconds.
    m_fCurrentMovementSpeed = std::min(m_fCurrentMovementSpeed + m_fMovementAcceleraion * dt, m_fMovementSpeedMax);
  } else if (m_fCurrentMovementSpeed != 0.0f) {
    // Releasing the pad lets the player glide to a halt, and the footsteps play on until the speed
    // has run out. At speed 0 this branch is skipped, so standing still does not stop them again.
    m_fCurrentMovementSpeed -= m_fMovementDeceleraion * dt;
    // At or below zero: a speed that lands exactly on 0 must stop the footsteps too.
    if (m_fCurrentMovementSpeed <= 0.0f) {
      stopFootsteps();
      m_fCurrentMovementSpeed = 0.0f;
    }
  }

  // m_v3MovementVelocity holds the previous frame's displacement, not a speed per second; only its
  // direction is used here. It is zero when the player stood still.
  const engine::Vec3 c = engine::normalized(m_v3MovementVelocity);
  const engine::Vec3 input = engine::normalized(d);
  // Aims halfway between the current direction and the input: moving forward with right pressed
  // gives a target 45 degrees to the right. With no input the target is the current direction, so
  // a glide keeps its course.
  engine::Vec3 target = engine::normalized(c + input);
  // Exactly opposite input: turn through the view's right side instead of stopping dead.
  if (target == engine::Vec3::zero() && input != engine::Vec3::zero()) target = engine::normalized(right);
  // Limits the turn by frame time: at 0.02 s that is about 0.063 radians, or 3.6 degrees.
  const engine::Vec3 n = engine::rotateTowards(c, target, TURN_RADIANS_PER_SECOND * dt, TURN_RADIANS_PER_SECOND);

  const engine::Vec3 displacement = n * (m_fCurrentMovementSpeed * dt);
  m_v3MovementVelocity = displacement;
  engine::CharacterController* body = m_CharacterController.get();
  // The sweep may be skipped only for a body that is enabled, grounded and not walking. In the air
  // it must go on, or a fall would stop halfway.
  if (displacement == engine::Vec3::zero() && body && body->isActiveAndEnabled() && body->isGrounded()) {
    // Nothing moved, appeared or left since the last sweep: the same sweep would stop where it starts.
    if (world().transformEpoch() == m_uSweptEpoch && physics().colliderCount() == m_iSweptColliders) return;
  }
  // Gravity is a fixed velocity added to each step, not an acceleration: no fall speed builds up
  // between frames. A modifier of -5 on y lowers the body by 0.1 in a 0.02 s frame.
  moveCharacter(displacement + m_v3GravityModifier * dt);
  // Recorded after the move, so that changes made by the move itself are not taken for a changed
  // scene next frame.
  m_uSweptEpoch = world().transformEpoch();
  m_iSweptColliders = physics().colliderCount();
}

engine::PhysicsWorld& PlayerController::physics() {
  if (!m_pPhysics) m_pPhysics = &world().service<engine::PhysicsWorld>();
  return *m_pPhysics;
}

void PlayerController::moveCharacter(engine::Vec3 a_v3Displacement) {
  engine::CharacterController* body = m_CharacterController.get();
  // A missing body is logged once, not every frame. walk() still updates speed and footsteps in
  // that case; only the movement is dropped.
  if (!body) {
    if (!m_bReportedNoBody) world().logError("PlayerController::moveCharacter:: m_CharacterController is not set");
    m_bReportedNoBody = true;
    return;
  }
  body->move(a_v3Displacement);
}

void PlayerController::teleport(engine::Vec3 a_v3Position) {
  // With the collider off, neither trigger volumes nor rays see the path of the jump.
  engine::CharacterController* body = m_CharacterController.get();
  // Remembers whether the collider was on, so a teleport does not switch on one that was disabled
  // beforehand.
  const bool wasEnabled = body && body->enabled();
  if (wasEnabled) body->setEnabled(false);
  transform().setPosition(a_v3Position);
  if (wasEnabled) body->setEnabled(true);
}

}  // namespace ns_Brindle
