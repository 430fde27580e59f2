/*
 * Starts or stops a sound through one of two routes chosen by "IsPooled". All parameters are read
 * in onInitialize, and onExecute completes right after the request, so the next task does not wait
 * for the sound to end.
 */
#include "scripting/TaskAudio.hpp"

#include "audio/SoundManager.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "core/GameObjectManager.hpp"

namespace ns_Brindle {

void TaskAudio::onInitialize() {
  m_strAudSrc = getString(KEY_AUD_SRC);
  m_strAudClip = getString(KEY_AUD_CLIP);
  m_bIsStart = getBool(KEY_IS_START, false);
  m_bIsLoop = getBool(KEY_IS_LOOP, false);
  m_fVolume = getFloat(KEY_VOLUME);
  m_SrcType = AUDIO_SRC_TYPES::AUD_SRC_SFX;
  std::string_view srcType = getString(KEY_SRC_TYPE);
  if (!srcType.empty()) {
    // An absent type silently keeps the default set above; only text that is present but
    // unreadable is reported.
    if (auto parsed = getEnum<AUDIO_SRC_TYPES>(KEY_SRC_TYPE))
      m_SrcType = *parsed;
    else
      reportDataError("TaskAudio::onInitialize", "\"SrcType\" '" + std::string(srcType) +
                                                     "' is not an AUDIO_SRC_TYPES name; AUD_SRC_SFX is used");
  }
  m_bIsPooled = getBool(KEY_IS_POOLED, true);
  engine::SceneObject* object = GameObjectManager::GetGameObjectById(getString(KEY_GAME_OBJ_ID));
  // Looked up even for pooled sounds, but used only when "IsPooled" is false. If it is null then,
  // nothing plays and the task still completes.
  m_UnpooledAudSrc = object ? object->getComponent<UnpooledAudioSource>() : nullptr;
}

void TaskAudio::onExecute() {
  if (m_bIsPooled) {
    if (m_bIsStart)
      SoundManager::PlayAudio(m_strAudSrc, m_strAudClip, m_bIsLoop, m_fVolume, m_SrcType, nullptr);
    else
      SoundManager::StopAudioSrcWithID(m_strAudSrc);
  } else if (UnpooledAudioSource* source = m_UnpooledAudSrc.get()) {
    if (m_bIsStart)
      source->play(m_strAudClip, m_bIsLoop, m_fVolume);
    else
      source->stop();
  }
  onComplete();
}

}  // namespace ns_Brindle
