/*
 * Plays catalogue clips on an audio source that belongs to its own object instead of the pool. It
 * looks clips up through SoundManager and, while enabled, follows the switches through the toggle
 * event.
 */
#include "audio/UnpooledAudioSource.hpp"

#include "audio/SoundManager.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"

namespace ns_Brindle {

void UnpooledAudioSource::onEnabled() {
  m_Subscriptions.subscribe<&UnpooledAudioSource::onAudioModeToggled>(GAME_EVENT_TYPE::ON_AUDIO_MODE_TOGGLED, this);
  if (m_bIsPlayOnEnabled) play();
}

void UnpooledAudioSource::onDisabled() {
  m_Subscriptions.unsubscribeAll();
}

void UnpooledAudioSource::play(std::string_view a_strAudClipID, bool a_bIsLoop, float a_fVolume) {
  engine::AudioSource* source = m_AudSrc.get();
  if (!source) {
    world().logError("UnpooledAudioSource::play:: '" + object().name() + "' has no audio source (m_AudSrc)");
    return;
  }
  const AudioData* data = SoundManager::GetAudDataWithID(a_strAudClipID);
  // With an unknown id the loop flag and volume are still applied, but the clip stays as it was
  // and playback is not started.
  if (data) source->setClip(data->m_AudClip);
  source->setLoop(a_bIsLoop);
  m_fVolume = a_fVolume;
  source->setVolume(switchedVolume());
  if (data) source->play();
}

void UnpooledAudioSource::play() {
  const engine::AudioSource* source = m_AudSrc.get();
  // The loop flag is read back from the source, so its current setting is kept.
  play(m_strAudClipID, source ? source->loop() : false, m_fVolume);
}

void UnpooledAudioSource::onAudioModeToggled(const EventHash& a_Args) {
  std::optional<AUDIO_SRC_TYPES> type = a_Args.GetEnum<AUDIO_SRC_TYPES>(GameEventTypeConst::ID_AUDIO_SRC_TYPE);
  std::optional<bool> isOn = a_Args.GetBool(GameEventTypeConst::ID_IS_AUDIO_MODE_ACTIVATED);
  // Ignores events that lack either value or concern the other kind: a music toggle leaves an
  // effect source alone.
  if (!type || !isOn || *type != m_AudSrcType) return;
  const engine::AudioSource* source = m_AudSrc.get();
  if (!source || !source->clip()) return;
  mute(!*isOn);
}

}  // namespace ns_Brindle
