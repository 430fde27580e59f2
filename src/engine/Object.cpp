#include "engine/Object.hpp"

#include <cstring>

#include "engine/World.hpp"

namespace engine {

// ---- Transform -------------------------------------------------------------

void Transform::touched() {
  invalidate(*this, true);
  owner_->world().touchTransforms();
}

// Clears the cache of `t` and of every descendant holding one. A subtree without a valid cache
// below a stale node is skipped; `self` forces the walk from a node that just changed.
void Transform::invalidate(Transform& t, bool self) {
  if (t.owner_->colliders_) t.owner_->colliderMoved();
  const bool descend = self || t.placementValid_ || t.validBelow_;
  t.placementValid_ = false;
  t.validBelow_ = false;
  t.inverseValid_ = false;
  if (!descend || !t.hasChildren_) return;
  for (SceneObject* child : t.owner_->children_) invalidate(child->transform_, false);
}

// Same arithmetic as walking the parent chain on each read, so cached values equal uncached ones
// (for a root: its own placement, which position() and rotation() read directly).
void Transform::refreshPlacement() const {
  Quat q = localRotation_;
  for (SceneObject* p = owner_->parent_; p; p = p->parent_) q = p->transform_.localRotation_ * q;
  worldRotation_ = q;
  worldPosition_ = parent() ? parent()->transformPoint(localPosition_) : localPosition_;
  placementValid_ = true;
  for (SceneObject* p = owner_->parent_; p && !p->transform_.validBelow_; p = p->parent_)
    p->transform_.validBelow_ = true;
}

Transform* Transform::parent() const noexcept {
  return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

namespace {
// Bit for bit: a signed zero or NaN still counts as a change.
template <class V>
bool sameBits(const V& a, const V& b) noexcept {
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}
}  // namespace

// A setter storing what is there already changes nothing: no cache walk, no transform epoch bump
// (a sweep cached on the epoch stays good). An object with colliders of its own still reports the
// set, so physics re-reads a body that may have drifted from its transform.
template <class V>
bool Transform::unchanged(const V& value, const V& current) const noexcept {
  return !owner_->colliders_ && sameBits(value, current);
}

Vec3 Transform::parentedLossyScale() const {
  Vec3 s = localScale_;
  for (SceneObject* p = owner_->parent_; p; p = p->parent_) s = scale(s, p->transform_.localScale_);
  return s;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 p = localPosition_ + localRotation_ * scale(localScale_, local);
  for (SceneObject* a = owner_->parent_; a; a = a->parent_) {
    const Transform& t = a->transform_;
    p = t.localPosition_ + t.localRotation_ * scale(t.localScale_, p);
  }
  return p;
}

static Vec3 safeDivide(Vec3 v, Vec3 s) {
  auto d = [](float a, float b) { return std::fabs(b) < kEpsilon ? 0.0f : a / b; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  if (inverseValid_ && sameBits(world, inverseFrom_)) return inverseTo_;
  Vec3 parentLocal = parent() ? parent()->inverseTransformPoint(world) : world;
  const Vec3 local = safeDivide(inverse(localRotation_) * (parentLocal - localPosition_), localScale_);
  // Kept only beside a valid placement: the chain above is marked for it, so any change there
  // reaches this cache and clears it with the placement.
  if (placementValid_ || isRoot()) {
    inverseFrom_ = world;
    inverseTo_ = local;
    inverseValid_ = true;
  }
  return local;
}

void Transform::setPosition(Vec3 world) {
  const Vec3 value = parent() ? parent()->inverseTransformPoint(world) : world;
  if (unchanged(value, localPosition_)) return;
  localPosition_ = value;
  touched();
}

void Transform::setRotation(Quat world) {
  const Quat value = normalized(parent() ? inverse(parent()->rotation()) * world : world);
  if (unchanged(value, localRotation_)) return;
  localRotation_ = value;
  touched();
}

void Transform::setPositionAndRotation(Vec3 worldPosition, Quat worldRotation) {
  setPosition(worldPosition);
  setRotation(worldRotation);
}

void Transform::setLocalPosition(Vec3 value) {
  if (unchanged(value, localPosition_)) return;
  localPosition_ = value;
  touched();
}
void Transform::setLocalRotation(Quat value) {
  const Quat q = normalized(value);
  if (unchanged(q, localRotation_)) return;
  localRotation_ = q;
  touched();
}
void Transform::setLocalScale(Vec3 value) {
  if (unchanged(value, localScale_)) return;
  localScale_ = value;
  touched();
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - position();
  if (sqrLength(dir) < kEpsilon * kEpsilon) return;
  setRotation(lookRotation(dir, worldUp));
}

void Transform::setParent(Transform* newParent, bool keepWorldPlacement) {
  SceneObject& self = *owner_;
  SceneObject* np = newParent ? &newParent->object() : nullptr;
  if (np == self.parent_) return;
  for (SceneObject* a = np; a; a = a->parent_)
    if (a == &self) return;  // would make a cycle
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  bool wasActive = self.activeInHierarchy();
  int oldScene = self.sceneId();
  if (self.parent_) self.parent_->removeChild(&self);
  self.parent_ = np;
  if (np) np->addChild(&self);
  if (!np) self.scene_ = oldScene;  // a new root stays in the scene it was in
  if (keepWorldPlacement) {
    if (np) {
      localPosition_ = np->transform_.inverseTransformPoint(wp);
      localRotation_ = normalized(inverse(np->transform_.rotation()) * wr);
      localScale_ = safeDivide(ws, np->transform_.lossyScale());
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  touched();
  if (wasActive != self.activeInHierarchy()) self.world().refreshTree(self);
}

// ---- Component -------------------------------------------------------------

void Component::setEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (object_) object_->world().refresh(*this);
}

// ---- SceneObject -----------------------------------------------------------

SceneObject::SceneObject(World& world, std::string name) : world_(&world), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) noexcept {
  if (colliders_ && (layer & 31) != layer_) colliderMoved();
  layer_ = layer & 31;
  if (colliderQueued_) world_->movedColliderLayers_ |= 1u << layer_;
  world_->touchTransforms();
}

void SceneObject::colliderMoved() {
  if (colliderQueued_) return;
  colliderQueued_ = true;
  // The layer its bodies were pushed with; setLayer adds each later one.
  world_->movedColliderLayers_ |= 1u << layer_;
  world_->movedColliderObjects_.push_back(this);
}

bool SceneObject::activeInHierarchy() const noexcept {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return !template_ && !destroyed_;
}

void SceneObject::setActive(bool value) {
  if (activeSelf_ == value) return;
  bool was = activeInHierarchy();
  activeSelf_ = value;
  PresentationRevision::bump();
  if (was != activeInHierarchy()) world_->refreshTree(*this);
}

const std::string& SceneObject::sceneName() const noexcept { return world_->sceneName(sceneId()); }

int SceneObject::sceneId() const noexcept {
  const SceneObject* r = this;
  while (r->parent_) r = r->parent_;
  return r->scene_;
}

SceneObject& SceneObject::root() noexcept {
  SceneObject* r = this;
  while (r->parent_) r = r->parent_;
  return *r;
}

SceneObject* SceneObject::findChild(std::string_view name) const noexcept {
  for (auto* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

SceneObject* SceneObject::findPath(std::string_view path) noexcept {
  SceneObject* at = this;
  while (!path.empty() && at) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    at = at->findChild(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return at;
}

Component* SceneObject::getComponent(const TypeInfo& type) const noexcept {
  for (const auto& c : components_)
    if (type.isInstance(*c)) return c.get();
  return nullptr;
}

const TypeInfo* SceneObject::findTypeFor(const std::type_info& type) const noexcept {
  return world_->types().find(std::type_index(type));
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component, const TypeInfo* type) {
  Component& ref = *component;
  if (!type) type = findTypeFor(typeid(ref));
  attach(std::move(component), type);
  return ref;
}

void SceneObject::attach(std::unique_ptr<Component> component, const TypeInfo* type) {
  Component& c = *component;
  c.object_ = this;
  c.type_ = type;
  // The registered type tells for components its factory made; others keep what they were made with.
  if (type && type->typeIndex() == std::type_index(typeid(c))) {
    c.hasUpdate_ = type->hasUpdate();
    c.hasLateUpdate_ = type->hasLateUpdate();
  }
  components_.push_back(std::move(component));
  world_->componentAttached(c);
}

void SceneObject::addChild(SceneObject* child) {
  children_.push_back(child);
  transform_.hasChildren_ = true;
}

void SceneObject::removeChild(SceneObject* child) noexcept {
  for (auto it = children_.begin(); it != children_.end(); ++it)
    if (*it == child) {
      children_.erase(it);
      transform_.hasChildren_ = !children_.empty();
      return;
    }
}

}  // namespace engine
