/*
 * Tracks which VR controller is in use and turns its input into a pointed-at object, a swipe and
 * static queries. While input is active, each update settles the controller first, then casts the
 * pointer ray, then reads the touchpad, so the later steps work with the controller just chosen.
 * The static queries read the single claimed instance, the current world's input or both, and give
 * a neutral or default value when what they need is missing. The headset's mount and unmount
 * notifications switch the updates on and off, and must be unsubscribed before the object goes.
 */
#include "player/ControllerManager.hpp"

#include <cmath>

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Physics.hpp"
#include "engine/Pointer.hpp"
#include "engine/World.hpp"
#include "player/CustomPointer.hpp"

namespace ns_Brindle {

namespace {
using engine::vr::Controller;

ControllerManager* instance() { return ControllerManager::s_Instance.get(); }

// Null when there is no current world, so each caller tests the result.
engine::vr::Input* input() {
  engine::World* w = engine::World::current();
  return w ? &w->vrInput() : nullptr;
}

// Touchpad positions are exactly zero while untouched; compare with a tiny tolerance.
bool isZero(engine::Vec2 v) noexcept { return engine::sqrDistance(v, engine::Vec2{0, 0}) < 1e-10f; }

bool isRemote(CONTROLLER_TYPE t) noexcept {
  return t == CONTROLLER_TYPE::CONTROLLER_LEFT_REMOTE || t == CONTROLLER_TYPE::CONTROLLER_RIGHT_REMOTE;
}

// Without an instance the type falls back to CONTROLLER_NONE, which resolves to the headset
// touchpad.
Controller currentPlatformController() {
  ControllerManager* cm = instance();
  return ControllerManager::GetPlatformControllerType(cm ? cm->m_CurrentControllerType
                                                         : CONTROLLER_TYPE::CONTROLLER_NONE);
}
}  // namespace

// ---- static queries ---------------------------------------------------------------------

IPointerOver* ControllerManager::GetPointerOverObject() {
  ControllerManager* cm = instance();
  return cm ? cm->m_IPointerOver.get() : nullptr;
}

engine::Quat ControllerManager::GetHeadsetRotation() {
  engine::SceneObject* anchor = GetHeadsetAnchor();
  return anchor ? anchor->transform().rotation() : engine::Quat::identity();
}

engine::SceneObject* ControllerManager::GetHeadsetAnchor() {
  ControllerManager* cm = instance();
  return cm ? cm->m_goHeadsetControllerAnchor.get() : nullptr;
}

CONTROLLER_TYPE ControllerManager::CurrentControllerType() {
  ControllerManager* cm = instance();
  return cm ? cm->m_CurrentControllerType : CONTROLLER_TYPE::CONTROLLER_NONE;
}

engine::SceneObject* ControllerManager::CurrentControllerAnchor() {
  ControllerManager* cm = instance();
  return cm ? cm->m_CurrentControllerAnchor.get() : nullptr;
}

// The first connected device wins, so with both remotes connected the left one is reported. It
// asks the platform directly and can therefore differ from CurrentControllerType until the next
// updateControllerSource.
CONTROLLER_TYPE ControllerManager::GetActiveControllerType() {
  engine::vr::Input* in = input();
  if (!in) return CONTROLLER_TYPE::CONTROLLER_NONE;
  if (in->isConnected(Controller::LeftRemote)) return CONTROLLER_TYPE::CONTROLLER_LEFT_REMOTE;
  if (in->isConnected(Controller::RightRemote)) return CONTROLLER_TYPE::CONTROLLER_RIGHT_REMOTE;
  if (in->isConnected(Controller::HeadsetTouchpad)) return CONTROLLER_TYPE::CONTROLLER_HEADSET;
  return CONTROLLER_TYPE::CONTROLLER_NONE;
}

// CONTROLLER_NONE shares the default with the headset, so touchpad and trigger queries have a
// device to ask even when nothing is connected.
engine::vr::Controller ControllerManager::GetPlatformControllerType(CONTROLLER_TYPE a_ControllerType) {
  switch (a_ControllerType) {
    case CONTROLLER_TYPE::CONTROLLER_LEFT_REMOTE: return Controller::LeftRemote;
    case CONTROLLER_TYPE::CONTROLLER_RIGHT_REMOTE: return Controller::RightRemote;
    default: return Controller::HeadsetTouchpad;
  }
}

// Only remotes are asked for motion data; with the headset as the source this gives identity, and
// the two queries below give zero.
engine::Quat ControllerManager::GetControllerRotation() {
  engine::vr::Input* in = input();
  if (!in || !IsRemoteAttached()) return engine::Quat::identity();
  return in->orientation(currentPlatformController());
}

engine::Vec3 ControllerManager::GetControllerAngularVelocity() {
  engine::vr::Input* in = input();
  if (!in || !IsRemoteAttached()) return engine::Vec3::zero();
  return in->angularVelocity(currentPlatformController());
}

engine::Vec3 ControllerManager::GetControllerAngularAcceleration() {
  engine::vr::Input* in = input();
  if (!in || !IsRemoteAttached()) return engine::Vec3::zero();
  return in->angularAcceleration(currentPlatformController());
}

engine::Vec2 ControllerManager::GetPrimaryTouchpadPosition() {
  engine::vr::Input* in = input();
  return in ? in->touchpadPosition(currentPlatformController()) : engine::Vec2{0, 0};
}

bool ControllerManager::IsRemoteAttached() {
  ControllerManager* cm = instance();
  return cm && cm->m_bIsRemoteAttached;
}

// Uses the platform's own active controller, while the touchpad and trigger queries use the type
// held by this manager.
bool ControllerManager::IsBackBtnUp() {
  engine::vr::Input* in = input();
  return in && in->backUp(in->activeController());
}

// True for as long as the click is held, not just at its start; updateSwipe relies on this to keep
// strokes cancelled during a click.
bool ControllerManager::IsPrimaryTouchpadBtnDown() {
  engine::vr::Input* in = input();
  return in && in->touchpadClickHeld(currentPlatformController());
}

// Stays true while the trigger is held; for a single reaction to each press use
// IsPrimaryTriggerBtnDownThisFrame.
bool ControllerManager::IsPrimaryTriggerBtnDown() {
  engine::vr::Input* in = input();
  return in && in->triggerHeld(currentPlatformController());
}

bool ControllerManager::IsPrimaryTriggerBtnDownThisFrame() {
  engine::vr::Input* in = input();
  return in && in->triggerDown(currentPlatformController());
}

bool ControllerManager::IsPrimaryTriggerBtnUp() {
  engine::vr::Input* in = input();
  return in && in->triggerUp(currentPlatformController());
}

engine::Vec3 ControllerManager::GetPrimaryControllerDirection() {
  engine::SceneObject* anchor = CurrentControllerAnchor();
  return anchor ? anchor->transform().forward() : engine::Vec3::forward();
}

// The transform belongs to the input module, so ask again when needed instead of keeping the
// pointer.
engine::Transform* ControllerManager::RayTransform() {
  ControllerManager* cm = instance();
  engine::PointerModule* module = cm ? cm->m_InputModule.get() : nullptr;
  return module ? &module->rayTransform() : nullptr;
}

float ControllerManager::MaxCursorDistance() {
  ControllerManager* cm = instance();
  return cm ? cm->m_fMaxCursorDistance : 9.0f;
}

bool ControllerManager::IsLaserActive() {
  ControllerManager* cm = instance();
  return cm && cm->m_bIsLaserActive;
}

void ControllerManager::SetIsLaserActive(bool a_bIsLaserActive) {
  if (ControllerManager* cm = instance()) cm->m_bIsLaserActive = a_bIsLaserActive;
}

// Both flags must be set. Turning the laser off hides the line without changing
// m_bIsLineRendererOn, so the earlier choice holds again when the laser returns.
bool ControllerManager::IsLineRendererOn() {
  ControllerManager* cm = instance();
  return cm && cm->m_bIsLineRendererOn && cm->m_bIsLaserActive;
}

void ControllerManager::ToggleLaser(bool a_bIsLaserActive) { SetIsLaserActive(a_bIsLaserActive); }

// The result differs in kind by source. With a remote it is the displacement of a finished stroke,
// set in the update where the finger lifts; otherwise it is the headset touchpad's present
// position.
engine::Vec2 ControllerManager::GetSwipe() {
  ControllerManager* cm = instance();
  if (cm && cm->m_bIsRemoteAttached) return cm->m_v2ControllerSwipe;
  engine::vr::Input* in = input();
  return in ? in->touchpadPosition(Controller::HeadsetTouchpad) : engine::Vec2{0, 0};
}

void ControllerManager::ReorientHMDOnRecenter(bool a_bReorient) {
  if (engine::vr::Input* in = input()) in->setRecenterReorientsView(a_bReorient);
}

// ---- lifecycle ----------------------------------------------------------------------------

ControllerManager::ControllerManager(const ControllerManager& other)
    : AbsComponentHandler(other),
      m_CustomPointer(other.m_CustomPointer),
      m_InputModule(other.m_InputModule),
      m_goRightControllerAnchor(other.m_goRightControllerAnchor),
      m_goLeftControllerAnchor(other.m_goLeftControllerAnchor),
      m_goHeadsetControllerAnchor(other.m_goHeadsetControllerAnchor),
      m_InteractionLayer(other.m_InteractionLayer),
      m_fMaxCursorDistance(other.m_fMaxCursorDistance),
      m_fMaxCursorInteractableDistance(other.m_fMaxCursorInteractableDistance),
      m_bIsLaserActive(other.m_bIsLaserActive),
      m_bIsLineRendererOn(other.m_bIsLineRendererOn) {}

void ControllerManager::initialize() {
  // If the claim fails nothing is subscribed, and onUpdate skips the object because it does not
  // hold the instance.
  if (!claimInstance(s_Instance, this)) return;

  engine::vr::Input& in = world().vrInput();
  // Remembered so that unsubscribeHeadset reaches the same input object without asking the world
  // again.
  m_pSubscribedInput = &in;
  // The callbacks hold a Ref and test it on each call instead of capturing a bare this.
  engine::Ref<ControllerManager> self(this);
  m_MountedSubscription = in.onHeadsetMounted([self] {
    if (ControllerManager* cm = self.get()) cm->m_bIsInputActive = true;
  });
  m_UnmountedSubscription = in.onHeadsetUnmounted([self] {
    ControllerManager* cm = self.get();
    if (!cm) return;
    cm->m_bIsInputActive = false;
    // Losing input ends a stroke; a lift-frame swipe must not repeat while input is frozen.
    cm->m_v2ControllerSwipe = cm->m_v2LastControllerSwipe = cm->m_v2StartSwipePos = engine::Vec2{0, 0};
  });
  // A headset already on the head sends no notification of its own.
  m_bIsInputActive = in.isHeadsetMounted();

  m_DictControllerSets.clear();
  // With nothing connected the headset's anchor serves, so anchorOf has an entry for each
  // controller type.
  m_DictControllerSets[CONTROLLER_TYPE::CONTROLLER_NONE] = m_goHeadsetControllerAnchor;
  m_DictControllerSets[CONTROLLER_TYPE::CONTROLLER_HEADSET] = m_goHeadsetControllerAnchor;
  m_DictControllerSets[CONTROLLER_TYPE::CONTROLLER_LEFT_REMOTE] = m_goLeftControllerAnchor;
  m_DictControllerSets[CONTROLLER_TYPE::CONTROLLER_RIGHT_REMOTE] = m_goRightControllerAnchor;

  m_CurrentControllerType = CONTROLLER_TYPE::CONTROLLER_NONE;
  m_CurrentControllerAnchor = m_goHeadsetControllerAnchor;
  engine::SceneObject* headset = m_goHeadsetControllerAnchor.get();
  // Old and new are the same here: the call places the pointer, sets its scale and announces the
  // starting state. A device that is already connected is then picked up as an ordinary change by
  // the first active update.
  changeController(CONTROLLER_TYPE::CONTROLLER_NONE, headset, CONTROLLER_TYPE::CONTROLLER_NONE, headset);
}

void ControllerManager::destroy() {
  if (!holdsInstance(s_Instance, this)) return;
  unsubscribeHeadset();
  releaseInstance(s_Instance, this);
}

// Covers an object destroyed without a call to destroy; after destroy it finds nothing left to
// unsubscribe.
void ControllerManager::onDestroyed() { unsubscribeHeadset(); }

// Clearing m_pSubscribedInput at the end makes a repeated call return at once.
void ControllerManager::unsubscribeHeadset() {
  if (!m_pSubscribedInput) return;
  m_pSubscribedInput->unsubscribe(m_MountedSubscription);
  m_pSubscribedInput->unsubscribe(m_UnmountedSubscription);
  m_MountedSubscription = m_UnmountedSubscription = 0;
  m_pSubscribedInput = nullptr;
}

// ---- per frame ----------------------------------------------------------------------------

void ControllerManager::onUpdate() {
  // While the headset is off, the controller type and the pointed object stay as they were, with
  // no exit call.
  if (!holdsInstance(s_Instance, this) || !m_bIsInputActive) return;
  updateControllerSource();
  updatePointer();
  updateSwipe();
}

// Null both for a type without an entry and for an entry whose anchor is empty.
engine::SceneObject* ControllerManager::anchorOf(CONTROLLER_TYPE a_Type) const {
  auto it = m_DictControllerSets.find(a_Type);
  return it == m_DictControllerSets.end() ? nullptr : it->second.get();
}

void ControllerManager::updateControllerSource() {
  const CONTROLLER_TYPE connected = GetActiveControllerType();
  if (connected == m_CurrentControllerType) return;
  // Both old values are passed as arguments because changeController overwrites the members at its
  // start.
  changeController(m_CurrentControllerType, anchorOf(m_CurrentControllerType), connected, anchorOf(connected));
}

// Makes the new type current, moves the pointer to its anchor and announces the change. It does
// not compare old with new, so each call dispatches the event.
void ControllerManager::changeController(CONTROLLER_TYPE a_OldType, engine::SceneObject* a_OldAnchor,
                                         CONTROLLER_TYPE a_NewType, engine::SceneObject* a_NewAnchor) {
  m_CurrentControllerType = a_NewType;
  m_CurrentControllerAnchor = a_NewAnchor;
  CustomPointer* pointer = m_CustomPointer.get();
  // Without a new anchor the pointer keeps its former parent, but the type, the scale and the
  // event still follow the change.
  if (pointer && a_NewAnchor) {
    engine::Transform& t = pointer->transform();
    t.setParent(&a_NewAnchor->transform(), false);
    t.setLocalPosition(engine::Vec3::zero());
    t.setLocalRotation(engine::Quat::identity());
  }
  // Decides whether the motion queries answer and whether updateSwipe follows strokes.
  m_bIsRemoteAttached = isRemote(a_NewType);
  if (pointer) {
    // Mirrored for the left hand.
    pointer->transform().setLocalScale(a_NewType == CONTROLLER_TYPE::CONTROLLER_LEFT_REMOTE
                                           ? engine::Vec3{-1, 1, 1}
                                           : engine::Vec3::one());
  }
  // Dispatched after the members and pointer are updated, so a handler that uses the static
  // queries already gets the new controller.
  EventHash& args = EventManager::GetEventHashtable();
  args.AddEnum(GameEventTypeConst::ID_OLD_CONTROLLER_TYPE, a_OldType);
  args.AddObject(GameEventTypeConst::ID_OLD_CONTROLLER_ANCHOR, a_OldAnchor);
  args.AddEnum(GameEventTypeConst::ID_NEW_CONTROLLER_TYPE, a_NewType);
  args.AddObject(GameEventTypeConst::ID_NEW_CONTROLLER_ANCHOR, a_NewAnchor);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_CONTROLLER_CHANGED, args);
}

// Calls handlers only when the target changes. Moving from one object to another gives exit on the
// first, then enter on the second; staying on the same object gives neither.
void ControllerManager::updatePointer() {
  if (!m_bIsLaserActive) return;  // the pointed object is kept and gets no exit
  IPointerOver* hitOver = nullptr;
  if (CustomPointer* pointer = m_CustomPointer.get()) {
    const engine::Vec3 start = pointer->v3LaserStartPosition();
    m_InteractRay.origin = start;
    // The laser's two points give only the direction; the reach comes from
    // m_fMaxCursorInteractableDistance in raycastInteractable.
    m_InteractRay.direction = engine::normalized(pointer->v3LaserEndPosition() - start);
    // A hit object without an IPointerOver component counts as no target, so the current one gets
    // its exit.
    if (engine::SceneObject* hit = raycastInteractable()) hitOver = hit->getComponent<IPointerOver>();
  }
  IPointerOver* current = m_IPointerOver.get();
  if (hitOver) {
    if (hitOver == current) return;
    if (current) current->onPointerExit();
    // Stored before the enter call, so GetPointerOverObject already returns the new target inside
    // onPointerEnter.
    m_IPointerOver = hitOver;
    hitOver->onPointerEnter();
    return;
  }
  if (current) {
    current->onPointerExit();
    // The exit handler may have changed the target meanwhile; only the old one is cleared.
    if (m_IPointerOver.get() == current) m_IPointerOver.reset();
  }
}

// Finds a stroke by comparing this touchpad sample with the last one. Touching at (0.2, 0.1),
// sliding to (0.7, 0.1) and lifting gives a swipe of (0.5, 0) in the update that sees the lift.
void ControllerManager::updateSwipe() {
  if (IsPrimaryTouchpadBtnDown() || !m_bIsInputActive || !m_bIsRemoteAttached) {
    // A click (or losing the remote) cancels a stroke in progress.
    m_v2ControllerSwipe = m_v2LastControllerSwipe = m_v2StartSwipePos = engine::Vec2{0, 0};
    return;
  }
  const engine::Vec2 p = GetPrimaryTouchpadPosition();
  // Cleared first, so a finished swipe lasts until the next active update only.
  m_v2ControllerSwipe = engine::Vec2{0, 0};
  if (isZero(m_v2LastControllerSwipe) && !isZero(p)) {
    // From untouched to touched: the stroke starts here.
    m_v2StartSwipePos = p;
  } else if (!isZero(m_v2LastControllerSwipe) && isZero(p)) {
    // At the lift the present sample is already zero, so the last touched position serves as the
    // end point.
    m_v2ControllerSwipe = m_v2LastControllerSwipe - m_v2StartSwipePos;
    if (std::fabs(m_v2ControllerSwipe.x) == 1.0f || std::fabs(m_v2ControllerSwipe.y) == 1.0f)
      m_v2ControllerSwipe = engine::Vec2{0, 0};
    m_v2StartSwipePos = engine::Vec2{0, 0};
  }
  // Must come last, since both branches above need the previous sample.
  m_v2LastControllerSwipe = p;
}

}  // namespace ns_Brindle

namespace ns_Brindle {

engine::SceneObject* ControllerManager::raycastInteractable() const {
  // The physics service is fetched on the first cast and then kept, which spares a lookup in each
  // update.
  if (!m_pPhysics) m_pPhysics = &world().service<engine::PhysicsWorld>();
  auto hit = m_pPhysics->raycast(m_InteractRay, m_fMaxCursorInteractableDistance, m_InteractionLayer);
  return hit ? &hit->object() : nullptr;
}

}  // namespace ns_Brindle
