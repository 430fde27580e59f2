#pragma once
// The single gateway between the game and the headset's input: the active controller, button
// and touchpad queries, the pointed object and the raw swipe of a touchpad stroke.
#include <cstdint>
#include <map>

#include "core/AbsComponentHandler.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/VrInput.hpp"
#include "player/ControllerEnums.hpp"
#include "player/IPointerOver.hpp"

namespace engine {
class PhysicsWorld;
class PointerModule;
}

namespace ns_Brindle {

class CustomPointer;

class ControllerManager : public AbsComponentHandler {
public:
  static inline engine::Ref<ControllerManager> s_Instance;

  // ---- static queries (act on the registered instance; neutral answers without one) ----
  static IPointerOver* GetPointerOverObject();
  static engine::Quat GetHeadsetRotation();
  static engine::SceneObject* GetHeadsetAnchor();
  static CONTROLLER_TYPE CurrentControllerType();
  static engine::SceneObject* CurrentControllerAnchor();
  // The controller connected now (left remote first), whatever the current one is.
  static CONTROLLER_TYPE GetActiveControllerType();
  static engine::vr::Controller GetPlatformControllerType(CONTROLLER_TYPE a_ControllerType);
  static engine::Quat GetControllerRotation();
  static engine::Vec3 GetControllerAngularVelocity();
  static engine::Vec3 GetControllerAngularAcceleration();
  static engine::Vec2 GetPrimaryTouchpadPosition();
  static bool IsRemoteAttached();
  static bool IsBackBtnUp();
  static bool IsPrimaryTouchpadBtnDown();
  static bool IsPrimaryTriggerBtnDown();
  static bool IsPrimaryTriggerBtnDownThisFrame();
  static bool IsPrimaryTriggerBtnUp();
  static engine::Vec3 GetPrimaryControllerDirection();
  // The pointing ray's transform (origin and forward); null without an input module.
  static engine::Transform* RayTransform();
  static float MaxCursorDistance();
  static bool IsLaserActive();
  static void SetIsLaserActive(bool a_bIsLaserActive);
  // The line is drawn only when configured on and the laser is active.
  static bool IsLineRendererOn();
  static void ToggleLaser(bool a_bIsLaserActive);
  // With a remote: this frame's stroke; without: the headset touchpad's position itself.
  static engine::Vec2 GetSwipe();
  static void ReorientHMDOnRecenter(bool a_bReorient);

  // ---- instance properties ----
  engine::SceneObject* RightControllerAnchor() const noexcept { return m_goRightControllerAnchor.get(); }
  engine::SceneObject* LeftControllerAnchor() const noexcept { return m_goLeftControllerAnchor.get(); }
  engine::SceneObject* HeadsetControllerAnchor() const noexcept { return m_goHeadsetControllerAnchor.get(); }
  float MaxCursorInteractableDistance() const noexcept { return m_fMaxCursorInteractableDistance; }
  bool isInputActive() const noexcept { return m_bIsInputActive; }

  ControllerManager() = default;
  // A copy takes the configuration, not the headset subscriptions.
  ControllerManager(const ControllerManager& other);

  void initialize() override;
  void destroy() override;
  int updatePriority() const noexcept override { return -100; }
  void onUpdate() override;
  void onDestroyed() override;

  // ---- scene configuration ----
  engine::Ref<CustomPointer> m_CustomPointer;
  // The input package's pointer module; its ray transform is the pointing ray.
  engine::Ref<engine::PointerModule> m_InputModule;
  engine::Ref<engine::SceneObject> m_goRightControllerAnchor;
  engine::Ref<engine::SceneObject> m_goLeftControllerAnchor;
  engine::Ref<engine::SceneObject> m_goHeadsetControllerAnchor;
  std::uint32_t m_InteractionLayer = 0xffffffffu;
  float m_fMaxCursorDistance = 9.0f;
  float m_fMaxCursorInteractableDistance = 1.2f;
  bool m_bIsLaserActive = true;
  bool m_bIsLineRendererOn = true;

  // ---- state ----
  engine::Ray m_InteractRay;
  bool m_bIsInputActive = false;
  engine::Ref<IPointerOver> m_IPointerOver;
  std::map<CONTROLLER_TYPE, engine::Ref<engine::SceneObject>> m_DictControllerSets;
  CONTROLLER_TYPE m_CurrentControllerType = CONTROLLER_TYPE::CONTROLLER_NONE;
  engine::Ref<engine::SceneObject> m_CurrentControllerAnchor;
  bool m_bIsRemoteAttached = false;
  engine::Vec2 m_v2LastControllerSwipe;
  engine::Vec2 m_v2ControllerSwipe;
  engine::Vec2 m_v2StartSwipePos;

private:
  void updateControllerSource();
  void updatePointer();
  void updateSwipe();
  void changeController(CONTROLLER_TYPE a_OldType, engine::SceneObject* a_OldAnchor, CONTROLLER_TYPE a_NewType,
                        engine::SceneObject* a_NewAnchor);
  engine::SceneObject* raycastInteractable() const;
  engine::SceneObject* anchorOf(CONTROLLER_TYPE a_Type) const;
  void unsubscribeHeadset();

  engine::vr::Input::Subscription m_MountedSubscription = 0;
  engine::vr::Input::Subscription m_UnmountedSubscription = 0;
  engine::vr::Input* m_pSubscribedInput = nullptr;
  mutable engine::PhysicsWorld* m_pPhysics = nullptr;  // found once: it lives as long as the world
};

}  // namespace ns_Brindle
