#pragma once
// Plays catalogue clips on named voices taken from a pool, and holds the effects and music
// switches. A voice name plays one clip at a time: a new clip on a busy voice cuts the old one.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "audio/AudioData.hpp"
#include "audio/AudioSrcTypes.hpp"
#include "audio/ManagedAudioSrcPool.hpp"
#include "audio/PooledAudioSource.hpp"
#include "core/AbsComponentHandler.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

class SoundManager : public AbsComponentHandler {
public:
  static inline engine::Ref<SoundManager> s_Instance;
  static constexpr int AUDIO_SRC_POOL_START_SIZE = 10;

  SoundManager() = default;
  // A copy keeps the configuration, not the pool.
  SoundManager(const SoundManager& other);
  ~SoundManager() override;

  // ---- static operations (act on the registered instance) ----
  // Plays a catalogue clip on the named voice (reusing the voice already playing under that
  // name). An unknown clip id logs an error and takes no voice.
  static void PlayAudio(std::string_view a_strAudioSrcId, std::string_view a_strAudioID, bool a_bIsLoop,
                        float a_fVolume, AUDIO_SRC_TYPES a_AudSrcType,
                        std::function<void()> a_actionOnComplete = nullptr);
  // Stops the voice and returns it to the pool; its completion is not run.
  static void StopAudioSrcWithID(std::string_view a_strAudioSrcId);
  static void ReturnAudSrcToPool(PooledAudioSource* a_AudSrc);
  // First catalogue entry with exactly that id, or null.
  static const AudioData* GetAudDataWithID(std::string_view a_strAudioID);

  // The switches. Without a sound manager they read as on.
  static bool IsSFXOn();
  static void SetIsSFXOn(bool a_bIsOn);
  static bool IsMusicOn();
  static void SetIsMusicOn(bool a_bIsOn);

  // ---- instance ----
  // The first handed-out voice (in hand-out order) playing under exactly that name.
  PooledAudioSource* getCurrentlyPlayingAudSrc(std::string_view a_strAudioSrcId);
  void toggleMuteAllActive(bool a_bIsMute, AUDIO_SRC_TYPES a_AudSrcType);
  ManagedAudioSrcPool* AudioSrcPool() noexcept { return m_AudioSrcPool.get(); }

  void initialize() override;
  void destroy() override;

  // ---- scene configuration ----
  bool m_bSFXOn = true;
  bool m_bIsMusicOn = true;
  std::vector<AudioData> m_lstAudioData;
  engine::Ref<PooledAudioSource> m_ManagedAudioSrcPrefab;

  std::unique_ptr<ManagedAudioSrcPool> m_AudioSrcPool;

private:
  void playAudio(std::string_view a_strAudioSrcId, std::string_view a_strAudioID, bool a_bIsLoop, float a_fVolume,
                 AUDIO_SRC_TYPES a_AudSrcType, std::function<void()>&& a_actionOnComplete);
  const AudioData* findAudData(std::string_view a_strAudioID) const noexcept;
  void setSwitch(AUDIO_SRC_TYPES a_AudSrcType, bool a_bIsOn);
};

}  // namespace ns_Brindle
