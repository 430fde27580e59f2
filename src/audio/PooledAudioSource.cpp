#include "audio/PooledAudioSource.hpp"

#include <string>
#include <utility>

#include "audio/SoundManager.hpp"

namespace ns_Brindle {

void PooledAudioSource::playOn(std::string_view a_strAudioSrcID, const engine::AudioClipPtr& a_AudClip, bool a_bIsLoop,
                               float a_fVolume, AUDIO_SRC_TYPES a_AudSrcType,
                               std::function<void()> a_actionOnComplete) {
  // Renaming only when the name changes keeps a reused voice free of allocations.
  if (object().name() != a_strAudioSrcID) object().setName(a_strAudioSrcID);
  m_strAudioSrcID.assign(a_strAudioSrcID);
  m_AudSrcType = a_AudSrcType;
  m_fVolume = a_fVolume;
  engine::AudioSource* source = m_AudSrc.get();
  if (source) {
    source->setClip(a_AudClip);
    source->setLoop(a_bIsLoop);
    source->setVolume(switchedVolume());
  }
  m_actionOnComplete = std::move(a_actionOnComplete);
  if (source)
    source->play();
  else
    world().logError("PooledAudioSource::playOn:: the voice '" + m_strAudioSrcID +
                     "' has no audio source (m_AudSrc); nothing plays");
}

void PooledAudioSource::onUpdate() {
  engine::AudioSource* source = m_AudSrc.get();
  if (source && source->isPlaying()) return;
  // Back to the pool first, then the completion: it may play on this very voice again.
  std::function<void()> completion = std::move(m_actionOnComplete);
  m_actionOnComplete = nullptr;
  SoundManager::ReturnAudSrcToPool(this);
  if (completion) completion();
}

}  // namespace ns_Brindle
