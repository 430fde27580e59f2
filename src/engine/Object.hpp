#pragma once
// Scene objects, their transforms and their components.
// Holds: Transform, PresentationRevision, Component, SceneObject, RefRemap.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/Reflection.hpp"

namespace engine {

class World;
class SceneObject;
class Collider;
class PhysicsWorld;
class TypeInfo;
class RefRemap;
struct AnimationEvent;

class Transform {
public:
  explicit Transform(SceneObject& owner) noexcept : owner_(&owner) {}
  SceneObject& object() const noexcept { return *owner_; }

  // World placement is cached; a change marks the transform and its descendants for recompute.
  // A root's placement is its own (no cache to read or fill).
  Vec3 position() const;
  void setPosition(Vec3 world);
  Quat rotation() const;
  void setRotation(Quat world);
  void setPositionAndRotation(Vec3 worldPosition, Quat worldRotation);
  Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
  void setEulerAngles(Vec3 worldDegrees) { setRotation(fromEulerDegrees(worldDegrees)); }

  Vec3 localPosition() const noexcept { return localPosition_; }
  void setLocalPosition(Vec3 value);
  Quat localRotation() const noexcept { return localRotation_; }
  void setLocalRotation(Quat value);
  Vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(fromEulerDegrees(degrees)); }
  Vec3 localScale() const noexcept { return localScale_; }
  void setLocalScale(Vec3 value);
  Vec3 lossyScale() const { return isRoot() ? localScale_ : parentedLossyScale(); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());

  Transform* parent() const noexcept;
  void setParent(Transform* newParent, bool keepWorldPlacement = true);
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return inverse(rotation()) * world; }

private:
  friend class World;
  friend class SceneObject;
  void touched();
  template <class V>
  bool unchanged(const V& value, const V& current) const noexcept;
  void refreshPlacement() const;
  Vec3 parentedLossyScale() const;
  bool isRoot() const noexcept;
  static void invalidate(Transform& t, bool self);
  // What a move of a root object reads and writes comes first: with the object's own fields
  // before it, a moved root touches two cache lines.
  SceneObject* owner_;
  mutable bool placementValid_ = false;
  // Some descendant holds a valid cache (an invalidation must walk down).
  mutable bool validBelow_ = false;
  // The last point taken into this transform's space (a cursor or a held object set to the same
  // world point frame after frame); kept only with a valid placement (a root's always is), so a
  // change of this transform or of an ancestor clears it with the placement.
  mutable bool inverseValid_ = false;
  // The object has children (an invalidation need not read the list when it has none).
  bool hasChildren_ = false;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::one();
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  mutable Vec3 inverseFrom_{};
  mutable Vec3 inverseTo_{};
};

// Counts changes that can alter what is on screen (components starting or stopping, objects
// switched on or off, texts and images set), so a text view of the panels can skip the frames
// in which nothing changed. Only ever compared for equality.
class PresentationRevision {
public:
  static std::uint64_t value() noexcept { return value_; }
  static void bump() noexcept { ++value_; }

private:
  static inline std::uint64_t value_ = 0;
};

class Component : public Reflected, public Trackable {
public:
  ~Component() override = default;

  SceneObject& object() const noexcept { return *object_; }
  Transform& transform() const noexcept;
  World& world() const noexcept;
  const TypeInfo* type() const noexcept { return type_; }

  bool enabled() const noexcept { return enabled_; }
  // Sends enabled / disabled synchronously.
  void setEnabled(bool value);
  bool isActiveAndEnabled() const noexcept { return running_; }
  bool isCreated() const noexcept { return created_; }
  std::uint64_t creationSequence() const noexcept { return sequence_; }
  // Whether the class overrides onUpdate / onLateUpdate: the world's passes list only those that do.
  bool hasUpdate() const noexcept { return hasUpdate_; }
  bool hasLateUpdate() const noexcept { return hasLateUpdate_; }

  // Lower runs first in the update passes; ties by creation sequence.
  virtual int updatePriority() const noexcept { return 0; }
  // Extra references a clone must re-point that are not reflected fields.
  virtual void remapRefs(const RefRemap&) {}

  // Lifecycle callbacks; the world calls them.
  virtual void onCreated() {}
  virtual void onEnabled() {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onDisabled() {}
  virtual void onDestroyed() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  // True when handled.
  virtual bool onAnimationEvent(const AnimationEvent&) { return false; }

protected:
  Component() = default;
  // A copy belongs to no object until attached.
  Component(const Component& other)
      : Reflected(other),
        Trackable(other),
        enabled_(other.enabled_),
        hasUpdate_(other.hasUpdate_),
        hasLateUpdate_(other.hasLateUpdate_) {}
  Component& operator=(const Component&) = delete;

private:
  friend class SceneObject;
  friend class World;
  friend class SceneLoader;
  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::uint64_t sequence_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool running_ = false;  // enabled callback delivered, disabled not yet
  bool listed_ = false;   // in the world's update list
  bool destroyed_ = false;
  // Unknown classes (created through a base pointer) are called.
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
};

// Whether T overrides the update callbacks anywhere below Component: an override changes the class
// of the member pointer. Where the name is not plainly reachable (overloaded, hidden), assume it does.
template <class T>
constexpr bool overridesUpdate() {
  if constexpr (requires { &T::onUpdate; })
    return !std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>;
  else
    return true;
}
template <class T>
constexpr bool overridesLateUpdate() {
  if constexpr (requires { &T::onLateUpdate; })
    return !std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>;
  else
    return true;
}

class alignas(64) SceneObject : public Trackable {
public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  InstanceId id() const noexcept { return instanceId(); }
  const std::string& name() const noexcept { return name_; }
  void setName(std::string_view name) { name_.assign(name); }
  int layer() const noexcept { return layer_; }
  // Physics sees the new layer at its next sync.
  void setLayer(int layer) noexcept;
  bool activeSelf() const noexcept { return activeSelf_; }
  bool activeInHierarchy() const noexcept;
  // Created / enabled / disabled callbacks run synchronously, pre-order.
  void setActive(bool value);
  // A dormant tree: no callbacks, updates or physics.
  bool isTemplate() const noexcept { return template_; }
  bool isDestroyed() const noexcept { return destroyed_; }
  // The scene this object belongs to ("" for templates; the kept tree keeps its scene's name).
  const std::string& sceneName() const noexcept;
  int sceneId() const noexcept;
  std::uint64_t creationSequence() const noexcept { return sequence_; }

  Transform& transform() noexcept { return transform_; }
  const Transform& transform() const noexcept { return transform_; }
  SceneObject* parent() const noexcept { return parent_; }
  SceneObject& root() noexcept;
  std::span<SceneObject* const> children() const noexcept { return children_; }
  SceneObject* findChild(std::string_view name) const noexcept;
  // "A/B/C" below this object.
  SceneObject* findPath(std::string_view path) noexcept;
  World& world() const noexcept { return *world_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    ref.Component::hasUpdate_ = overridesUpdate<T>();
    ref.Component::hasLateUpdate_ = overridesLateUpdate<T>();
    attach(std::move(component), findTypeFor(typeid(T)));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> component, const TypeInfo* type = nullptr);
  // First component that is a T, in attachment order; disabled ones included.
  template <class T>
  T* getComponent() const noexcept {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* getComponentInChildren() const noexcept {
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  // By reflected type: the first component that is an instance of it.
  Component* getComponent(const TypeInfo& type) const noexcept;
  std::size_t componentCount() const noexcept { return components_.size(); }
  Component& componentAt(std::size_t index) const noexcept { return *components_[index]; }

private:
  friend class World;
  friend class Transform;
  friend class SceneLoader;
  friend class SceneBuilder;
  friend class PhysicsWorld;
  void attach(std::unique_ptr<Component> component, const TypeInfo* type);
  const TypeInfo* findTypeFor(const std::type_info& type) const noexcept;
  void addChild(SceneObject* child);
  void removeChild(SceneObject* child) noexcept;

  // What a move reads and writes comes first, in two cache lines for a root object: the world,
  // the hierarchy, the layer, the colliders, the transform's flags and own placement.
  World* world_;
  SceneObject* parent_ = nullptr;
  // The colliders of this object in the physics world (linked through the colliders), and whether
  // the object waits in the world's list of moved collider objects.
  Collider* colliders_ = nullptr;
  int layer_ = 0;
  bool colliderQueued_ = false;
  bool activeSelf_ = true;
  bool template_ = false;
  bool destroyed_ = false;
  Transform transform_;
  std::vector<SceneObject*> children_;  // Transform::hasChildren_ tells whether it is empty
  std::string name_;
  int scene_ = 0;
  std::uint64_t sequence_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
  void colliderMoved();
};

inline bool Transform::isRoot() const noexcept { return owner_->parent_ == nullptr; }

inline Transform& Component::transform() const noexcept { return object_->transform(); }
inline World& Component::world() const noexcept { return object_->world(); }

inline Vec3 Transform::position() const {
  if (isRoot()) return localPosition_;
  if (!placementValid_) refreshPlacement();
  return worldPosition_;
}

inline Quat Transform::rotation() const {
  if (isRoot()) return localRotation_;
  if (!placementValid_) refreshPlacement();
  return worldRotation_;
}

// Maps template objects and components to their counterparts in a clone.
class RefRemap {
public:
  void add(const Trackable* from, Trackable* to) { pairs_.emplace(from, to); }
  Trackable* lookup(const Trackable* from) const noexcept {
    auto it = pairs_.find(from);
    return it == pairs_.end() ? nullptr : it->second;
  }
  template <class T>
  void apply(Ref<T>& ref) const {
    T* target = ref.get();
    if (!target) return;
    const Trackable* tracked;
    if constexpr (std::is_base_of_v<Trackable, T>)
      tracked = target;
    else
      tracked = dynamic_cast<const Trackable*>(target);
    if (Trackable* mapped = lookup(tracked)) ref = dynamic_cast<T*>(mapped);
  }

private:
  std::unordered_map<const Trackable*, Trackable*> pairs_;
};

}  // namespace engine
