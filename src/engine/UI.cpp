/*
 * Implements the parts of the UI state that need more than a getter: cutting text to a visible
 * prefix, clamping slider values, keeping toggle groups exclusive, and clicking or ray-testing
 * buttons. A button enters the list of the world's UISystem when enabled and leaves it when
 * disabled, and raycast() walks that list asking each button for its hit distance. A toggle finds
 * its rivals through its group, which looks them up in the world on every call, so there is no
 * membership list to keep in step.
 */
#include "engine/UI.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Text.hpp"

namespace engine {

// ---- text -----------------------------------------------------------------------------

std::string UIText::visibleText() const {
  if (visible_ < 0) return text_;
  std::size_t i = 0;
  long left = visible_;
  while (i < text_.size()) {
    int units = 0;
    std::size_t bytes = utf8Character(text_, i, units);
    // With a limit of 2, an "a" followed by an emoji of two units yields just "a": one unit is
    // left, the emoji needs both, and the loop stops before it.
    if (units > left) break;
    left -= units;
    i += bytes;
  }
  return text_.substr(0, i);
}

// ---- slider -----------------------------------------------------------------------------

float UISlider::value() const noexcept {
  // setRange(10, 0) with a stored 12 gives lo 0 and hi 10, so the result is 10. Clamping on every
  // read matters because setRange leaves value_ as it was.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  return clamp(value_, lo, hi);
}

void UISlider::setValue(float value) noexcept {
  // value() clamps the member, so the raw number has to be stored first.
  value_ = value;
  value_ = this->value();
}

// ---- toggles ----------------------------------------------------------------------------

std::vector<UIToggle*> UIToggleGroup::toggles() const {
  std::vector<UIToggle*> out;
  for (UIToggle* t : world().findAll<UIToggle>())
    if (t->group().get() == this) out.push_back(t);
  return out;
}

bool UIToggleGroup::anyOn() const {
  for (UIToggle* t : toggles())
    if (t->isOn()) return true;
  return false;
}

void UIToggle::change(bool value) {
  if (on_ == value) return;
  // Stored before the callbacks run, so a callback that asks isOn() gets the new state.
  on_ = value;
  onValueChanged_.invoke();
}

void UIToggle::setOn(bool value) {
  UIToggleGroup* group = group_.get();
  if (!group) {
    change(value);
    return;
  }
  if (!value) {
    if (!on_) return;
    // Switching off is refused only when this is the last toggle on and the group does not allow
    // all off; a refusal changes nothing and runs no callback.
    bool othersOn = false;
    for (UIToggle* t : group->toggles())
      if (t != this && t->isOn()) othersOn = true;
    if (!othersOn && !group->allowSwitchOff()) return;
    change(false);
    return;
  }
  // The others go off first, so every callback sees at most one toggle of the group on.
  for (UIToggle* t : group->toggles())
    if (t != this) t->change(false);
  change(true);
}

// ---- button -----------------------------------------------------------------------------

bool UIButton::click() {
  if (!isActiveAndEnabled() || !interactable_) return false;
  ++clicks_;
  onClick_.invoke();
  return true;
}

bool UIButton::hitTest(const Ray& ray, float& distance) const {
  if (!isActiveAndEnabled() || !hasHitRect()) return false;
  const Vec3 dir = normalized(ray.direction);
  if (dir == Vec3::zero()) return false;
  const Transform& t = transform();
  const Vec3 center = t.transformPoint(hitCenter_);
  // ex and ey are the half-width and half-height as world vectors, so the rotation and scale of
  // the object are already in them.
  const Vec3 ex = t.transformPoint(hitCenter_ + Vec3{hitSize_.x * 0.5f, 0, 0}) - center;
  const Vec3 ey = t.transformPoint(hitCenter_ + Vec3{0, hitSize_.y * 0.5f, 0}) - center;
  const float exx = dot(ex, ex), eyy = dot(ey, ey);
  // A side scaled down to nothing would make the divisions for u and v blow up.
  if (exx < kEpsilon * kEpsilon || eyy < kEpsilon * kEpsilon) return false;
  const Vec3 normal = cross(ex, ey);
  const float denom = dot(normal, dir);
  if (std::fabs(denom) < kEpsilon * std::sqrt(dot(normal, normal))) return false;  // parallel to the plane
  const float along = dot(normal, center - ray.origin) / denom;
  if (along < 0) return false;
  const Vec3 d = ray.origin + dir * along - center;
  // u and v are measured in half-sizes, so the edges lie at -1 and 1. For an unscaled 2 by 1
  // rectangle, a hit 0.5 right and 0.5 up gives u 0.5 and v 1, which still counts.
  const float u = dot(d, ex) / exx, v = dot(d, ey) / eyy;
  if (std::fabs(u) > 1.0f || std::fabs(v) > 1.0f) return false;
  distance = along;
  return true;
}

void UIButton::onEnabled() {
  auto& list = world().service<UISystem>().buttons_;
  // Binary search keeps the list in creation order even when an old button is enabled again late.
  auto at = std::lower_bound(list.begin(), list.end(), this, [](const UIButton* a, const UIButton* b) {
    return a->creationSequence() < b->creationSequence();
  });
  if (at == list.end() || *at != this) list.insert(at, this);
}

void UIButton::onDisabled() {
  if (auto* system = world().findService<UISystem>()) {
    auto& list = system->buttons_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
  }
}

UIButton* UISystem::raycast(const Ray& ray, float maxDistance, float* distance) const {
  UIButton* best = nullptr;
  float bestDistance = maxDistance;
  for (UIButton* b : buttons_) {
    float d = 0;
    // A button exactly at maxDistance is accepted as the first hit; after that only a strictly
    // nearer one wins, so equal distances go to the older button.
    if (b->hitTest(ray, d) && d <= bestDistance && (!best || d < bestDistance)) {
      best = b;
      bestDistance = d;
    }
  }
  if (best && distance) *distance = bestDistance;
  return best;
}

}  // namespace engine
