/*
 * Gives the type registry the names by which the presentation components can be reached, and gives
 * a world the loaders for their assets. Each entry ties a string such as "engine.UIText" to a C++
 * type, then ties field and method names to member pointers. The strings are separate from the C++
 * names, so renaming a member leaves its registered name as it was. The two functions share no
 * state: one works on a registry, the other on a world.
 */
#include "engine/PresentationTypes.hpp"

#include "engine/Animation.hpp"
#include "engine/Audio.hpp"
#include "engine/Particles.hpp"
#include "engine/Registration.hpp"
#include "engine/Render.hpp"
#include "engine/UI.hpp"

namespace engine {

// Animator is the first type registered and stands for the whole set: if the registry already has
// it, nothing below runs. A type added here is therefore covered by the same test.
void registerPresentationTypes(TypeRegistry& registry) {
  // Registering methods twice would make each of them look overloaded.
  if (registry.find<Animator>()) return;
  // Animation
  registerType<Animator>(registry, "engine.Animator").field("controller", &Animator::controller_);
  // A plain record for one entry of a timeline, registered just before the component whose cues
  // field follows.
  registerRecord<Timeline::Cue>(registry, "engine.TimelineCue")
      .field("time", &Timeline::Cue::time)
      .field("callbacks", &Timeline::Cue::callbacks);
  registerType<Timeline>(registry, "engine.Timeline")
      .field("cues", &Timeline::cues_)
      .field("playOnEnable", &Timeline::playOnEnable_)
      .field("duration", &Timeline::duration_)
      .method("play", &Timeline::play)
      .method("stop", &Timeline::stop);
  registerType<SimpleAnimation>(registry, "engine.SimpleAnimation")
      .field("length", &SimpleAnimation::length_)
      .field("playOnEnable", &SimpleAnimation::playOnEnable_)
      .method("play", &SimpleAnimation::play);

  // Particles
  registerType<ParticleEffect>(registry, "engine.ParticleEffect")
      .field("duration", &ParticleEffect::duration_)
      .field("loop", &ParticleEffect::loop_)
      .field("playOnEnable", &ParticleEffect::playOnEnable_)
      .method("play", &ParticleEffect::play)
      .method("stop", &ParticleEffect::stop);

  // Rendering
  registerType<MeshRenderer>(registry, "engine.MeshRenderer").field("materials", &MeshRenderer::shared_);
  // Fields here name data members directly and no methods are registered.
  registerType<SpriteRenderer>(registry, "engine.SpriteRenderer")
      .field("sprite", &SpriteRenderer::sprite_)
      .field("color", &SpriteRenderer::color_);
  registerType<LineRenderer>(registry, "engine.LineRenderer").field("positions", &LineRenderer::positions_);

  // Audio
  registerType<AudioSource>(registry, "engine.AudioSource")
      .field("clip", &AudioSource::clip_)
      .field("loop", &AudioSource::loop_)
      .field("volume", &AudioSource::volume_)
      .field("mute", &AudioSource::mute_)
      .field("playOnEnable", &AudioSource::playOnEnable_)
      .method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop);

  // User interface
  registerType<Canvas>(registry, "engine.Canvas");
  // The name visibleCharacters stands for the member visible_, and setText is registered beside
  // the plain text field.
  registerType<UIText>(registry, "engine.UIText")
      .field("text", &UIText::text_)
      .field("color", &UIText::color_)
      .field("visibleCharacters", &UIText::visible_)
      .method("setText", &UIText::setText);
  registerType<UIImage>(registry, "engine.UIImage")
      .field("sprite", &UIImage::sprite_)
      .field("color", &UIImage::color_)
      .field("fillAmount", &UIImage::fill_);
  registerType<UISlider>(registry, "engine.UISlider")
      .field("minValue", &UISlider::min_)
      .field("maxValue", &UISlider::max_)
      .field("value", &UISlider::value_);
  registerType<UIScrollbar>(registry, "engine.UIScrollbar").field("value", &UIScrollbar::value_);
  registerType<UIToggleGroup>(registry, "engine.UIToggleGroup").field("allowSwitchOff", &UIToggleGroup::allowSwitchOff_);
  // isOn names the data member on_ itself, while setOn names the member function, so the two are
  // separate entries.
  registerType<UIToggle>(registry, "engine.UIToggle")
      .field("isOn", &UIToggle::on_)
      .field("group", &UIToggle::group_)
      .field("onValueChanged", &UIToggle::onValueChanged_)
      .method("setOn", &UIToggle::setOn);
  // Registered ahead of UIButton, whose spriteState field is bound to sprites_.
  registerRecord<UIButton::SpriteState>(registry, "engine.ButtonSpriteState")
      .field("highlighted", &UIButton::SpriteState::highlighted)
      .field("pressed", &UIButton::SpriteState::pressed)
      .field("selected", &UIButton::SpriteState::selected)
      .field("disabled", &UIButton::SpriteState::disabled);
  registerType<UIButton>(registry, "engine.UIButton")
      .field("onClick", &UIButton::onClick_)
      .field("interactable", &UIButton::interactable_)
      .field("spriteState", &UIButton::sprites_)
      .field("targetImage", &UIButton::target_)
      .field("hitCenter", &UIButton::hitCenter_)
      .field("hitSize", &UIButton::hitSize_)
      .method("click", &UIButton::click);
}

// Has no guard like the one in registerPresentationTypes: each call runs all three installers on
// the given world.
void installPresentationAssets(World& world) {
  installAnimatorLoader(world);
  installRenderAssetLoaders(world);
  installAudioClipLoader(world);
}

}  // namespace engine
