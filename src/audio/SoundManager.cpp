/*
 * Plays catalogue clips on pooled voices and keeps the sound effects and music switches. A play
 * request goes from the static entry point to the registered instance, which finds the clip, then
 * a voice, and lets the voice start itself. Voices come back through ReturnAudSrcToPool, either on
 * a stop request or from their own update once the clip has ended. The static functions depend on
 * s_Instance, which is claimed in initialize and released in destroy.
 */
#include "audio/SoundManager.hpp"

#include <string>
#include <utility>

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

// The pool is a unique_ptr and cannot be copied, so the members are listed by hand. A new
// configuration field has to be added here too, or copies fall back to its default.
SoundManager::SoundManager(const SoundManager& other)
    : AbsComponentHandler(other),
      m_bSFXOn(other.m_bSFXOn),
      m_bIsMusicOn(other.m_bIsMusicOn),
      m_lstAudioData(other.m_lstAudioData),
      m_ManagedAudioSrcPrefab(other.m_ManagedAudioSrcPrefab) {}

SoundManager::~SoundManager() = default;

// ---- lifecycle ------------------------------------------------------------------------

void SoundManager::initialize() {
  if (!claimInstance(s_Instance, this)) return;

  // These checks only report; bad entries stay in the list. findAudData returns the first match,
  // so with ids "a", "b", "a" the entry at index 2 gets the address of index 0, which is not its
  // own, and is reported as a duplicate.
  for (std::size_t i = 0; i < m_lstAudioData.size(); ++i) {
    const AudioData& data = m_lstAudioData[i];
    const std::string where = "SoundManager::initialize:: m_lstAudioData[" + std::to_string(i) + "]";
    if (data.m_strAudioID.empty())
      logError(where + ": empty m_strAudioID; the entry can never be played");
    else if (findAudData(data.m_strAudioID) != &data)
      logError(where + ": duplicate m_strAudioID '" + data.m_strAudioID + "'; the first entry is used");
    else if (!data.m_AudClip)
      logError(where + ": no clip (m_AudClip) for '" + data.m_strAudioID + "'");
  }

  if (m_AudioSrcPool) return;  // kept from an earlier registration of this manager
  PooledAudioSource* prefab = m_ManagedAudioSrcPrefab.get();
  if (!prefab) {
    logError("SoundManager::initialize:: no voice template (m_ManagedAudioSrcPrefab); pooled sounds cannot play");
    return;
  }
  m_AudioSrcPool = std::make_unique<ManagedAudioSrcPool>(prefab, &object(), AUDIO_SRC_POOL_START_SIZE);
}

void SoundManager::destroy() {
  if (!holdsInstance(s_Instance, this)) return;
  if (m_AudioSrcPool) {
    // Voices are silenced in this loop but handed back only after it, so that the active list is
    // not altered while it is being walked. Dropping the completions first keeps callbacks from
    // running during teardown.
    for (PooledAudioSource* voice : m_AudioSrcPool->getActiveList()) {
      voice->clearCompletion();
      voice->stop();
    }
    m_AudioSrcPool->returnAll();
  }
  releaseInstance(s_Instance, this);
}

// ---- catalogue and voices -------------------------------------------------------------------

const AudioData* SoundManager::findAudData(std::string_view a_strAudioID) const noexcept {
  // Without this test an empty request would match a catalogue entry whose id was left empty.
  if (a_strAudioID.empty()) return nullptr;
  for (const AudioData& data : m_lstAudioData)
    if (data.m_strAudioID == a_strAudioID) return &data;
  return nullptr;
}

// The result points into m_lstAudioData, so it must not be kept across a change to that list or
// beyond the manager's life.
const AudioData* SoundManager::GetAudDataWithID(std::string_view a_strAudioID) {
  SoundManager* self = s_Instance.get();
  return self ? self->findAudData(a_strAudioID) : nullptr;
}

PooledAudioSource* SoundManager::getCurrentlyPlayingAudSrc(std::string_view a_strAudioSrcId) {
  if (!m_AudioSrcPool) return nullptr;
  for (PooledAudioSource* voice : m_AudioSrcPool->getActiveList())
    if (voice->m_strAudioSrcID == a_strAudioSrcId) return voice;
  return nullptr;
}

// ---- play and stop --------------------------------------------------------------------------

void SoundManager::PlayAudio(std::string_view a_strAudioSrcId, std::string_view a_strAudioID, bool a_bIsLoop,
                             float a_fVolume, AUDIO_SRC_TYPES a_AudSrcType, std::function<void()> a_actionOnComplete) {
  SoundManager* self = s_Instance.get();
  if (!self) {
    logError("SoundManager::PlayAudio:: SoundManager is null, cannot play audio with id : '" + std::string(a_strAudioID) +
             "'");
    return;
  }
  self->playAudio(a_strAudioSrcId, a_strAudioID, a_bIsLoop, a_fVolume, a_AudSrcType, std::move(a_actionOnComplete));
}

void SoundManager::playAudio(std::string_view a_strAudioSrcId, std::string_view a_strAudioID, bool a_bIsLoop,
                             float a_fVolume, AUDIO_SRC_TYPES a_AudSrcType,
                             std::function<void()>&& a_actionOnComplete) {
  // The clip is looked up before the voice, so an unknown id does not cut off what the named voice
  // is playing.
  const AudioData* data = findAudData(a_strAudioID);
  if (!data) {
    world().logError("SoundManager::PlayAudio:: Cannot Play Audio Data with id : '" + std::string(a_strAudioID) + "'");
    return;
  }
  // A voice already out under this name is used again: if "AudSrc_GunFire" is still active, a
  // second request restarts that same voice and the first request's completion is dropped. Only
  // without such a voice is one taken from the pool.
  PooledAudioSource* voice = getCurrentlyPlayingAudSrc(a_strAudioSrcId);
  if (!voice && m_AudioSrcPool) voice = m_AudioSrcPool->getObjectForVoice(a_strAudioSrcId);
  if (!voice) {
    world().logError("SoundManager::PlayAudio:: no voice available to play '" + std::string(a_strAudioID) + "' on '" +
                     std::string(a_strAudioSrcId) + "'");
    return;
  }
  voice->object().setActive(true);
  voice->playOn(a_strAudioSrcId, data->m_AudClip, a_bIsLoop, a_fVolume, a_AudSrcType, std::move(a_actionOnComplete));
}

void SoundManager::StopAudioSrcWithID(std::string_view a_strAudioSrcId) {
  SoundManager* self = s_Instance.get();
  if (!self) {
    logError("SoundManager::StopAudioSrcWithID:: SoundManager is null, cannot stop audio with ID:" +
             std::string(a_strAudioSrcId));
    return;
  }
  PooledAudioSource* voice = self->getCurrentlyPlayingAudSrc(a_strAudioSrcId);
  if (!voice) {
    self->world().logInfo({"Soundmanager::StopAudioSrcWithID:: Cannot find audio source with ID: '", a_strAudioSrcId, "'"});
    return;
  }
  ReturnAudSrcToPool(voice);
}

void SoundManager::ReturnAudSrcToPool(PooledAudioSource* a_AudSrc) {
  if (!a_AudSrc) return;
  // A clip that ends by itself still gets its completion, because PooledAudioSource::onUpdate
  // moves it out before calling here.
  a_AudSrc->clearCompletion();
  a_AudSrc->stop();
  SoundManager* self = s_Instance.get();
  if (!self || !self->m_AudioSrcPool) {
    // An orphaned voice still goes quiet and stops polling.
    logError("SoundManager::ReturnAudSrcToPool:: SoundManager is null, cannot return audio source '" +
             a_AudSrc->m_strAudioSrcID + "' to its pool");
    a_AudSrc->object().setActive(false);
    return;
  }
  self->m_AudioSrcPool->returnToPool(a_AudSrc);
}

// ---- switches -------------------------------------------------------------------------------

bool SoundManager::IsSFXOn() {
  const SoundManager* self = s_Instance.get();
  return self ? self->m_bSFXOn : true;
}

bool SoundManager::IsMusicOn() {
  const SoundManager* self = s_Instance.get();
  return self ? self->m_bIsMusicOn : true;
}

void SoundManager::SetIsSFXOn(bool a_bIsOn) {
  if (SoundManager* self = s_Instance.get())
    self->setSwitch(AUDIO_SRC_TYPES::AUD_SRC_SFX, a_bIsOn);
  else
    logError("SoundManager::IsSFXOn:: SoundManager is null, cannot switch sound effects");
}

void SoundManager::SetIsMusicOn(bool a_bIsOn) {
  if (SoundManager* self = s_Instance.get())
    self->setSwitch(AUDIO_SRC_TYPES::AUD_SRC_MUSIC, a_bIsOn);
  else
    logError("SoundManager::IsMusicOn:: SoundManager is null, cannot switch music");
}

// Sources follow a switch by two routes: unpooled ones listen for the event, while pooled voices
// are muted directly in the last step.
void SoundManager::setSwitch(AUDIO_SRC_TYPES a_AudSrcType, bool a_bIsOn) {
  bool& value = a_AudSrcType == AUDIO_SRC_TYPES::AUD_SRC_MUSIC ? m_bIsMusicOn : m_bSFXOn;
  const bool old = value;
  // Stored before the event goes out, so a listener that asks IsSFXOn or IsMusicOn already gets
  // the new value.
  value = a_bIsOn;
  if (old != a_bIsOn) {
    EventHash& args = EventManager::GetEventHashtable();
    args.AddEnum(GameEventTypeConst::ID_AUDIO_SRC_TYPE, a_AudSrcType);
    args.AddBool(GameEventTypeConst::ID_IS_AUDIO_MODE_ACTIVATED, a_bIsOn);
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_AUDIO_MODE_TOGGLED, args);
  }
  // Runs even when the value did not change, which brings the active voices back in line with the
  // switch.
  toggleMuteAllActive(!a_bIsOn, a_AudSrcType);
}

// Muted voices go on playing at volume 0. One whose clip ends meanwhile still returns to the pool
// and runs its completion.
void SoundManager::toggleMuteAllActive(bool a_bIsMute, AUDIO_SRC_TYPES a_AudSrcType) {
  if (!m_AudioSrcPool) return;
  for (PooledAudioSource* voice : m_AudioSrcPool->getActiveList())
    if (voice->m_AudSrcType == a_AudSrcType) voice->mute(a_bIsMute);
}

}  // namespace ns_Brindle
