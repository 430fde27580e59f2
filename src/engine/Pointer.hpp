#pragma once
// The pointer module and the tracked rig. Every frame, after the update pass and before the late
// updates, each pointer module hands its cursor the pointing ray, raycasts physics (its own mask
// and reach) and the user-interface buttons that have a hit rectangle, hands the cursor the
// nearest hit, and on a press of its click control clicks the button under the ray. The tracked
// rig copies the headset's and the remotes' poses onto their anchor objects in the input phase.
// Holds: CursorBase, PointerModule, TrackedRig, PointerSystem.
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Physics.hpp"
#include "engine/Ref.hpp"
#include "engine/World.hpp"

namespace engine {

class UIButton;
class UISystem;

// What the pointer module drives (the laser and its cursor).
class CursorBase : public Component {
public:
  // Every frame: the ray's origin and forward; no hit yet.
  virtual void setCursorRay(const Transform& rayTransform) = 0;
  // On a hit of the module's raycast, after setCursorRay.
  virtual void setCursorStartDest(Vec3 start, Vec3 destination, Vec3 normal) = 0;

protected:
  CursorBase() = default;
  CursorBase(const CursorBase&) = default;
};

// Which control clicks. Auto: the trigger of the left remote if it is connected, else of the
// right remote if it is, else the headset touchpad's click.
enum class PointerClickSource { Auto, LeftRemote, RightRemote, HeadsetTouchpad };

template <>
struct EnumNames<PointerClickSource> {
  static constexpr std::array<std::pair<PointerClickSource, std::string_view>, 4> values{{
      {PointerClickSource::Auto, "Auto"},
      {PointerClickSource::LeftRemote, "LeftRemote"},
      {PointerClickSource::RightRemote, "RightRemote"},
      {PointerClickSource::HeadsetTouchpad, "HeadsetTouchpad"},
  }};
};

class PointerModule final : public Component {
public:
  PointerModule() = default;
  // Settings are copied; the copy has no hit yet.
  PointerModule(const PointerModule& other)
      : Component(other),
        cursor_(other.cursor_),
        rayObject_(other.rayObject_),
        mask_(other.mask_),
        maxDistance_(other.maxDistance_),
        clickSource_(other.clickSource_) {}

  Ref<CursorBase> cursor() const noexcept { return cursor_; }
  void setCursor(Ref<CursorBase> cursor) { cursor_ = std::move(cursor); }
  // Origin and forward of the pointing ray; this module's own object when unset or destroyed.
  Transform& rayTransform() const noexcept;
  void setRayTransform(Ref<SceneObject> object) { rayObject_ = std::move(object); }
  // The physics part of the raycast (user-interface buttons are always tested, within the reach).
  void setRaycast(LayerMask mask, float maxDistance) noexcept {
    mask_ = mask;
    maxDistance_ = maxDistance;
  }
  LayerMask mask() const noexcept { return mask_; }
  float maxDistance() const noexcept { return maxDistance_; }
  PointerClickSource clickSource() const noexcept { return clickSource_; }
  void setClickSource(PointerClickSource source) noexcept { clickSource_ = source; }

  // This frame's result (as of the pointer phase).
  bool hasHit() const noexcept { return hit_; }
  Vec3 hitPoint() const noexcept { return hitPoint_; }
  Vec3 hitNormal() const noexcept { return hitNormal_; }
  float hitDistance() const noexcept { return hitDistance_; }
  Collider* hitCollider() const noexcept { return hitCollider_.get(); }
  UIButton* hitButton() const noexcept { return hitButton_.get(); }

  void onEnabled() override;
  void onDisabled() override;

private:
  friend class PointerSystem;
  friend void registerPhysicsTypes(TypeRegistry&);
  void point();
  bool clickPressed() const;
  void clearHit() noexcept;

  Ref<CursorBase> cursor_;
  Ref<SceneObject> rayObject_;
  LayerMask mask_ = kAllLayers;
  float maxDistance_ = PhysicsWorld::kUnlimited;
  PointerClickSource clickSource_ = PointerClickSource::Auto;

  bool hit_ = false;
  Vec3 hitPoint_{}, hitNormal_{};
  float hitDistance_ = 0;
  Ref<Collider> hitCollider_;
  Ref<UIButton> hitButton_;
  // The services the ray asks, found once each (a service lives as long as its world).
  PhysicsWorld* physics_ = nullptr;
  UISystem* ui_ = nullptr;
};

// Tracking space is the rig's: anchors get local poses. The head anchor and the camera take the
// headset's position and rotation; the remote anchors take the remotes' orientations.
class TrackedRig final : public Component {
public:
  void setAnchors(Ref<SceneObject> head, Ref<SceneObject> leftRemote, Ref<SceneObject> rightRemote) {
    head_ = std::move(head);
    left_ = std::move(leftRemote);
    right_ = std::move(rightRemote);
  }
  void setCamera(Ref<SceneObject> camera) { camera_ = std::move(camera); }
  Ref<SceneObject> head() const noexcept { return head_; }
  Ref<SceneObject> leftRemote() const noexcept { return left_; }
  Ref<SceneObject> rightRemote() const noexcept { return right_; }
  Ref<SceneObject> camera() const noexcept { return camera_; }

  void onEnabled() override;
  void onDisabled() override;

private:
  friend class PointerSystem;
  friend void registerPhysicsTypes(TypeRegistry&);
  void track();

  Ref<SceneObject> head_, left_, right_, camera_;
};

class PointerSystem final : public WorldService {
public:
  explicit PointerSystem(World&) {}
  void step(Phase phase) override;
  // Active and enabled, in creation order.
  const std::vector<PointerModule*>& modules() const noexcept { return modules_; }
  const std::vector<TrackedRig*>& rigs() const noexcept { return rigs_; }

private:
  friend class PointerModule;
  friend class TrackedRig;
  template <class T>
  static void insert(std::vector<T*>& list, T& item);
  template <class T>
  static void erase(std::vector<T*>& list, T& item) noexcept;

  std::vector<PointerModule*> modules_;
  std::vector<TrackedRig*> rigs_;
  std::vector<PointerModule*> stepModules_;  // scratch
  std::vector<TrackedRig*> stepRigs_;        // scratch
};

}  // namespace engine
