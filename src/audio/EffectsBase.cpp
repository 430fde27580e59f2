/*
 * Restarts, shows and times one pooled effect, which hands itself back through EffectsManager once
 * its lifetime is up.
 */
#include "audio/EffectsBase.hpp"

#include "audio/EffectsManager.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

void EffectsBase::onReturnedToPool() { object().setActive(false); }

void EffectsBase::onRetrievedFromPool() {
  m_fCurrentReturnTimer = 0.0f;
  object().setActive(true);
}

void EffectsBase::playAudioID(std::string_view a_strAudioID, float a_fVolume, bool a_bIsLoop) {
  if (UnpooledAudioSource* source = m_UnpooledAudSrc.get()) source->play(a_strAudioID, a_bIsLoop, a_fVolume);
}

void EffectsBase::onUpdate() {
  m_fCurrentReturnTimer += world().time().deltaTime();
  // With a lifetime of 1.0 and frames of 0.25 s, the fourth update reaches 1.0 and returns the
  // effect.
  if (m_fCurrentReturnTimer >= m_fReturnAfterTime) EffectsManager::returnEffectToPool(this);
}

}  // namespace ns_Brindle
