#pragma once
// User-interface elements as state: texts, images, sliders, scroll bars, toggles and buttons.
// Buttons may have a rectangle in their object's plane so a pointer ray can hit and click them.
// Holds: Canvas, UIText, UIImage, UISlider, UIScrollbar, UIToggle, UIToggleGroup, UIButton, UISystem.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CallbackList.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"
#include "engine/Render.hpp"
#include "engine/World.hpp"

namespace engine {

// Marks the root of a user-interface tree (for data and tools; no behaviour).
class Canvas final : public Component {};

class UIText final : public Component {
public:
  const std::string& text() const noexcept { return text_; }
  void setText(std::string value) {  // UTF-8
    if (value == text_) return;
    text_ = std::move(value);
    PresentationRevision::bump();
  }
  Color color() const noexcept { return color_; }
  void setColor(Color value) noexcept {
    if (value == color_) return;
    color_ = value;
    PresentationRevision::bump();
  }
  // Counted in UTF-16 units; -1 (any negative) shows everything.
  int visibleCharacterCount() const noexcept { return visible_ < 0 ? -1 : visible_; }
  void setVisibleCharacterCount(int count) noexcept {
    if ((count < 0 ? -1 : count) == visible_) return;
    visible_ = count < 0 ? -1 : count;
    PresentationRevision::bump();
  }
  // The shown prefix; a character is shown only when all of its units fit.
  std::string visibleText() const;

private:
  friend void registerPresentationTypes(TypeRegistry&);
  std::string text_;
  Color color_ = Color::white();
  int visible_ = -1;
};

class UIImage final : public Component {
public:
  const SpritePtr& sprite() const noexcept { return sprite_; }
  void setSprite(SpritePtr sprite) {  // null clears
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    PresentationRevision::bump();
  }
  Color color() const noexcept { return color_; }
  void setColor(Color value) noexcept {
    if (value == color_) return;
    color_ = value;
    PresentationRevision::bump();
  }
  float fillAmount() const noexcept { return clamp01(fill_); }
  void setFillAmount(float value) noexcept {
    if (clamp01(value) == fill_) return;
    fill_ = clamp01(value);
    PresentationRevision::bump();
  }

private:
  friend void registerPresentationTypes(TypeRegistry&);
  SpritePtr sprite_;
  Color color_ = Color::white();
  float fill_ = 1;
};

class UISlider final : public Component {
public:
  // The bounds may come in either order.
  void setRange(float min, float max) noexcept {
    min_ = min;
    max_ = max;
  }
  float minValue() const noexcept { return min_; }
  float maxValue() const noexcept { return max_; }
  float value() const noexcept;  // clamped into the range
  void setValue(float value) noexcept;
  // 0 at the minimum, 1 at the maximum.
  float normalizedValue() const noexcept { return inverseLerp(min_, max_, value()); }

private:
  friend void registerPresentationTypes(TypeRegistry&);
  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
};

class UIScrollbar final : public Component {
public:
  float value() const noexcept { return clamp01(value_); }
  void setValue(float value) noexcept { value_ = clamp01(value); }

private:
  friend void registerPresentationTypes(TypeRegistry&);
  float value_ = 0;
};

class UIToggleGroup;

class UIToggle final : public Component {
public:
  bool isOn() const noexcept { return on_; }
  // In a group, switching on switches the group's other toggles off; a group that does not
  // allow all off keeps its last toggle on. onValueChanged runs for every actual change.
  void setOn(bool value);
  Ref<UIToggleGroup> group() const noexcept { return group_; }
  void setGroup(Ref<UIToggleGroup> group) { group_ = std::move(group); }
  CallbackList& onValueChanged() noexcept { return onValueChanged_; }

private:
  friend void registerPresentationTypes(TypeRegistry&);
  void change(bool value);
  bool on_ = false;
  Ref<UIToggleGroup> group_;
  CallbackList onValueChanged_;
};

class UIToggleGroup final : public Component {
public:
  bool allowSwitchOff() const noexcept { return allowSwitchOff_; }
  void setAllowSwitchOff(bool value) noexcept { allowSwitchOff_ = value; }
  // Live toggles of this group, in creation order.
  std::vector<UIToggle*> toggles() const;
  bool anyOn() const;

private:
  friend void registerPresentationTypes(TypeRegistry&);
  bool allowSwitchOff_ = false;
};

class UIButton final : public Component {
public:
  struct SpriteState {
    SpritePtr highlighted, pressed, selected, disabled;
  };

  CallbackList& onClick() noexcept { return onClick_; }
  // What a pointer click does: runs onClick when active, enabled and interactable.
  // Returns whether it ran.
  bool click();
  std::uint32_t clickCount() const noexcept { return clicks_; }
  bool interactable() const noexcept { return interactable_; }
  void setInteractable(bool value) noexcept { interactable_ = value; }
  const SpriteState& spriteState() const noexcept { return sprites_; }
  void setSpriteState(SpriteState state) { sprites_ = std::move(state); }
  Ref<UIImage> targetImage() const noexcept { return target_; }
  void setTargetImage(Ref<UIImage> image) { target_ = std::move(image); }

  // The hit rectangle lies in the object's local x/y plane (facing along its forward axis),
  // centred on `localCenter`, `size` in local units; a zero size has none.
  void setHitRect(Vec3 localCenter, Vec2 size) noexcept {
    hitCenter_ = localCenter;
    hitSize_ = size;
  }
  bool hasHitRect() const noexcept { return hitSize_.x > 0 && hitSize_.y > 0; }
  // True when the ray crosses the rectangle (from either side) at a distance >= 0 along the
  // ray, measured in world units. Buttons that are not active and enabled are never hit.
  bool hitTest(const Ray& ray, float& distance) const;

  void onEnabled() override;
  void onDisabled() override;

private:
  friend void registerPresentationTypes(TypeRegistry&);
  CallbackList onClick_;
  bool interactable_ = true;
  SpriteState sprites_;
  Ref<UIImage> target_;
  Vec3 hitCenter_{};
  Vec2 hitSize_{};
  std::uint32_t clicks_ = 0;
};

// Keeps the active and enabled buttons for the pointer module.
class UISystem final : public WorldService {
public:
  explicit UISystem(World&) {}
  void step(Phase) override {}

  const std::vector<UIButton*>& buttons() const noexcept { return buttons_; }
  // The nearest button with a hit rectangle along the ray within maxDistance, or null.
  UIButton* raycast(const Ray& ray, float maxDistance, float* distance = nullptr) const;

private:
  friend class UIButton;
  std::vector<UIButton*> buttons_;  // creation order
};

}  // namespace engine
