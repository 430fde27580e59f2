/*
 * Applies mute, stop and the per-kind switch to one engine audio source, and skips the call when
 * none is set.
 */
#include "audio/ManagedAudioSourceBase.hpp"

#include "audio/SoundManager.hpp"

namespace ns_Brindle {

// Pure virtual in the header, yet derived destructors still call it, so a body is required.
ManagedAudioSourceBase::~ManagedAudioSourceBase() = default;

void ManagedAudioSourceBase::onCreated() {
  if (!m_AudSrc) m_AudSrc = object().getComponent<engine::AudioSource>();
}

// m_fVolume itself is not changed, so unmuting brings back the earlier level.
void ManagedAudioSourceBase::mute(bool a_bIsMute) {
  if (engine::AudioSource* source = m_AudSrc.get()) source->setVolume(a_bIsMute ? 0.0f : m_fVolume);
}

void ManagedAudioSourceBase::stop() {
  if (engine::AudioSource* source = m_AudSrc.get()) source->stop();
}

float ManagedAudioSourceBase::switchedVolume() const {
  const bool isOn = m_AudSrcType == AUDIO_SRC_TYPES::AUD_SRC_MUSIC ? SoundManager::IsMusicOn() : SoundManager::IsSFXOn();
  return isOn ? m_fVolume : 0.0f;
}

}  // namespace ns_Brindle
