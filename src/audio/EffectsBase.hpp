#pragma once
// A short-lived visual effect from the effects pool. It runs for m_fReturnAfterTime seconds of
// game time after it was taken, then returns itself to the pool.
#include <string_view>

#include "core/IReusable.hpp"
#include "engine/Object.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

class UnpooledAudioSource;

class EffectsBase : public engine::Component, public IReusable {
public:
  EffectsBase() = default;
  // A clone starts with its timer at 0.
  EffectsBase(const EffectsBase& other)
      : engine::Component(other), m_fReturnAfterTime(other.m_fReturnAfterTime), m_UnpooledAudSrc(other.m_UnpooledAudSrc) {}

  // Deactivates the effect.
  void onReturnedToPool() override;
  // Timer to 0, effect active.
  void onRetrievedFromPool() override;

  // Plays a catalogue clip on the effect's own audio source; nothing without one.
  void playAudioID(std::string_view a_strAudioID, float a_fVolume, bool a_bIsLoop);

  void onUpdate() override;

  float m_fReturnAfterTime = 1.0f;
  float m_fCurrentReturnTimer = 0.0f;
  engine::Ref<UnpooledAudioSource> m_UnpooledAudSrc;
};

}  // namespace ns_Brindle
