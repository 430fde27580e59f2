/*
 * Runs a countdown that starts in full at each enable, shrinks by the frame time, and ends by
 * running a sequence.
 */
#include "objectives/BombCountdownTimer.hpp"

#include "audio/UnpooledAudioSource.hpp"
#include "engine/World.hpp"
#include "scripting/TaskManager.hpp"

namespace ns_Brindle {

void BombCountdownTimer::onEnabled() {
  m_fCurrentTimeLeft = m_fTotalTime;
  if (UnpooledAudioSource* source = m_AudSrc.get()) source->play(m_strAudClipID, true, 1.0f);
}

void BombCountdownTimer::onUpdate() {
  m_fCurrentTimeLeft -= world().time().deltaTime();
  if (m_fCurrentTimeLeft > 0) return;
  TaskManager::ExecuteSequence(m_strTaskOnBlast);
  if (UnpooledAudioSource* source = m_AudSrc.get()) source->stop();
  // No flag records the blast: the time left stays at or below 0, so switching off is what ends
  // the countdown.
  object().setActive(false);
}

void BombCountdownTimer::onDisabled() {
  if (UnpooledAudioSource* source = m_AudSrc.get()) source->stop();
}

}  // namespace ns_Brindle
