/*
 * Tracks whether a particle effect is playing, how old it is and how often it was started; nothing
 * is simulated or drawn here.
 */
#include "engine/Particles.hpp"

namespace engine {

namespace {
// Pre-order over the subtree, this object first.
template <class F>
void forEachEffect(SceneObject& root, const F& f) {
  for (std::size_t i = 0; i < root.componentCount(); ++i)
    if (auto* e = dynamic_cast<ParticleEffect*>(&root.componentAt(i))) f(*e);
  for (std::size_t i = 0; i < root.children().size(); ++i) forEachEffect(*root.children()[i], f);
}
}  // namespace

void ParticleEffect::playSelf() {
  // A subtree play() reaches inactive effects too; they stay unstarted and uncounted here.
  if (!isActiveAndEnabled()) return;
  playing_ = true;
  age_ = 0;
  ++plays_;
}

void ParticleEffect::play(bool withChildren) {
  if (!withChildren) {
    playSelf();
    return;
  }
  forEachEffect(object(), [](ParticleEffect& e) { e.playSelf(); });
}

void ParticleEffect::stop(bool withChildren) {
  if (!withChildren) {
    playing_ = false;
    return;
  }
  forEachEffect(object(), [](ParticleEffect& e) { e.playing_ = false; });
}

void ParticleEffect::onEnabled() {
  AnimatedComponent::onEnabled();
  if (playOnEnable_) playSelf();
}

void ParticleEffect::onDisabled() {
  playing_ = false;
  AnimatedComponent::onDisabled();
}

void ParticleEffect::animate(double scaledDelta) {
  if (!playing_) return;
  age_ += scaledDelta;
  // With a duration of 1, steps of 0.4 give ages 0.4, 0.8 and 1.2; the third ends the effect, and
  // the age stays there.
  if (!loop_ && age_ >= duration_) playing_ = false;
}

}  // namespace engine
