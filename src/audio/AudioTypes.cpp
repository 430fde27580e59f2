/*
 * Makes the audio classes known to the engine's type registry by string name, together with the
 * fields and methods that can be reached through it. The strings are separate from the C++
 * identifiers, so renaming a member does not rename its registered entry. Runtime state such as
 * the two pools, the effect timer and a voice's completion is left unregistered.
 */
#include "audio/AudioTypes.hpp"

#include "audio/AudioData.hpp"
#include "audio/EffectsBase.hpp"
#include "audio/EffectsManager.hpp"
#include "audio/ManagedAudioSourceBase.hpp"
#include "audio/PooledAudioSource.hpp"
#include "audio/SoundManager.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "core/AbsComponentHandler.hpp"
#include "engine/Registration.hpp"

namespace ns_Brindle {

void registerAudioTypes(engine::TypeRegistry& registry) {
  using engine::registerType;
  engine::registerRecord<AudioData>(registry, "ns_Brindle.AudioData")
      .field("m_strAudioID", &AudioData::m_strAudioID)
      .field("m_AudClip", &AudioData::m_AudClip);

  // Abstract because its destructor is pure virtual, so only classes derived from it can be
  // instantiated.
  registerType<ManagedAudioSourceBase>(registry, "ns_Brindle.ManagedAudioSourceBase")
      .field("m_AudSrc", &ManagedAudioSourceBase::m_AudSrc)
      .field("m_AudSrcType", &ManagedAudioSourceBase::m_AudSrcType)
      .field("m_fVolume", &ManagedAudioSourceBase::m_fVolume)
      .method("stop", &ManagedAudioSourceBase::stop);
  registerType<PooledAudioSource>(registry, "ns_Brindle.PooledAudioSource").base<ManagedAudioSourceBase>();
  // play has two overloads; the cast picks the one without arguments, which takes clip id, loop
  // flag and volume from the component. A bare &UnpooledAudioSource::play would be ambiguous.
  registerType<UnpooledAudioSource>(registry, "ns_Brindle.UnpooledAudioSource")
      .base<ManagedAudioSourceBase>()
      .field("m_bIsPlayOnEnabled", &UnpooledAudioSource::m_bIsPlayOnEnabled)
      .field("m_strAudClipID", &UnpooledAudioSource::m_strAudClipID)
      .method("play", static_cast<void (UnpooledAudioSource::*)()>(&UnpooledAudioSource::play));

  // Writing the two switch fields directly changes only the bool; the static setters also raise
  // the toggle event and mute or unmute the active voices.
  registerType<SoundManager>(registry, "ns_Brindle.SoundManager")
      .base<AbsComponentHandler>()
      .field("m_bSFXOn", &SoundManager::m_bSFXOn)
      .field("m_bIsMusicOn", &SoundManager::m_bIsMusicOn)
      .field("m_lstAudioData", &SoundManager::m_lstAudioData)
      .field("m_ManagedAudioSrcPrefab", &SoundManager::m_ManagedAudioSrcPrefab)
      .staticMethod("SetIsSFXOn", &SoundManager::SetIsSFXOn)
      .staticMethod("SetIsMusicOn", &SoundManager::SetIsMusicOn);

  registerType<EffectsBase>(registry, "ns_Brindle.EffectsBase")
      .field("m_fReturnAfterTime", &EffectsBase::m_fReturnAfterTime)
      .field("m_UnpooledAudSrc", &EffectsBase::m_UnpooledAudSrc);
  registerType<EffectsManager>(registry, "ns_Brindle.EffectsManager")
      .base<AbsComponentHandler>()
      .field("m_EffectPrefab", &EffectsManager::m_EffectPrefab)
      .method("returnAllToPool", &EffectsManager::returnAllToPool);
}

}  // namespace ns_Brindle
