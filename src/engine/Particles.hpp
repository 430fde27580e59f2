#pragma once
// Particle effects as state: playing from play() until stop() or, unless looping, until their
// duration of scaled time has passed. Plays are counted for tests.
// Holds: ParticleEffect.
#include <cstdint>

#include "engine/Animation.hpp"

namespace engine {

class ParticleEffect final : public AnimatedComponent {
public:
  ParticleEffect() = default;
  // Settings are copied; the clone is stopped and has no plays counted.
  ParticleEffect(const ParticleEffect& other)
      : AnimatedComponent(other), duration_(other.duration_), loop_(other.loop_), playOnEnable_(other.playOnEnable_) {}

  void setDuration(float seconds, bool loop) noexcept {
    duration_ = seconds < 0 ? 0 : seconds;
    loop_ = loop;
  }
  float duration() const noexcept { return duration_; }
  bool loop() const noexcept { return loop_; }
  void setPlayOnEnable(bool value) noexcept { playOnEnable_ = value; }
  // Restarts from age 0. Effects on inactive objects or disabled do not play.
  void play(bool withChildren = true);
  void stop(bool withChildren = true);
  bool isPlaying() const noexcept { return playing_; }
  double age() const noexcept { return age_; }
  std::uint32_t playCount() const noexcept { return plays_; }

  void onEnabled() override;
  void onDisabled() override;  // deactivation stops the effect
  void animate(double scaledDelta) override;

private:
  friend void registerPresentationTypes(TypeRegistry&);
  void playSelf();
  float duration_ = 1;
  bool loop_ = false;
  bool playOnEnable_ = false;
  bool playing_ = false;
  double age_ = 0;
  std::uint32_t plays_ = 0;
};

}  // namespace engine
