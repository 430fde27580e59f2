#pragma once
// A game-side wrapper around one engine audio source: its kind (effect or music) and the
// volume it plays at while its kind's switch is on.
#include "audio/AudioSrcTypes.hpp"
#include "engine/Audio.hpp"
#include "engine/Object.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

class ManagedAudioSourceBase : public engine::Component {
public:
  ~ManagedAudioSourceBase() override = 0;

  // Volume 0 while muted, else m_fVolume.
  virtual void mute(bool a_bIsMute);
  virtual void stop();

  // Without an authored m_AudSrc, the audio source on the same object is used.
  void onCreated() override;

  engine::AudioSource* AudSrc() const noexcept { return m_AudSrc.get(); }
  AUDIO_SRC_TYPES AudSrcType() const noexcept { return m_AudSrcType; }
  float Volume() const noexcept { return m_fVolume; }
  void SetVolume(float a_fVolume) noexcept { m_fVolume = a_fVolume; }

  engine::Ref<engine::AudioSource> m_AudSrc;
  AUDIO_SRC_TYPES m_AudSrcType = AUDIO_SRC_TYPES::AUD_SRC_SFX;
  float m_fVolume = 1.0f;

protected:
  ManagedAudioSourceBase() = default;
  ManagedAudioSourceBase(const ManagedAudioSourceBase&) = default;
  // The volume for this source's kind under the current switch: m_fVolume or 0.
  float switchedVolume() const;
};

}  // namespace ns_Brindle
