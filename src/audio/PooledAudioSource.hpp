#pragma once
// A voice of the sound manager's pool. While handed out it plays under a voice name and goes
// back to the pool by itself in the first frame after its clip has ended.
#include <functional>
#include <string>
#include <string_view>

#include "audio/ManagedAudioSourceBase.hpp"
#include "core/IReusable.hpp"

namespace ns_Brindle {

class PooledAudioSource : public ManagedAudioSourceBase, public IReusable {
public:
  PooledAudioSource() = default;
  // A clone has no voice name and no completion.
  PooledAudioSource(const PooledAudioSource& other) : ManagedAudioSourceBase(other) {}

  const std::string& AudioSrcID() const noexcept { return m_strAudioSrcID; }
  void SetAudioSrcID(std::string_view a_strAudioSrcID) { m_strAudioSrcID.assign(a_strAudioSrcID); }

  void onReturnedToPool() override {}
  void onRetrievedFromPool() override {}

  // Names the object after the voice, sets clip, loop and volume (0 while the kind's switch is
  // off), keeps the completion (dropping an earlier one unrun) and starts playback.
  void playOn(std::string_view a_strAudioSrcID, const engine::AudioClipPtr& a_AudClip, bool a_bIsLoop, float a_fVolume,
              AUDIO_SRC_TYPES a_AudSrcType, std::function<void()> a_actionOnComplete);
  // Forgets the completion without running it.
  void clearCompletion() noexcept { m_actionOnComplete = nullptr; }

  void onUpdate() override;

  std::string m_strAudioSrcID;
  std::function<void()> m_actionOnComplete;
};

}  // namespace ns_Brindle
