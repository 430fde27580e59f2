#pragma once
// An audio source that belongs to a scene object (doors, turrets, effects, cinematic text).
// Clips come from the sound manager's catalogue; the source follows its kind's switch.
#include <string>
#include <string_view>

#include "audio/ManagedAudioSourceBase.hpp"
#include "core/HandlerSupport.hpp"

namespace ns_Brindle {

class EventHash;

class UnpooledAudioSource : public ManagedAudioSourceBase {
public:
  UnpooledAudioSource() = default;
  UnpooledAudioSource(const UnpooledAudioSource&) = default;

  // Sets the clip when the catalogue has it; loop flag and volume are updated either way;
  // playback starts only when the clip was found.
  void play(std::string_view a_strAudClipID, bool a_bIsLoop, float a_fVolume);
  // Own clip, the source's current loop flag, own volume.
  void play();

  void onEnabled() override;
  void onDisabled() override;

  bool m_bIsPlayOnEnabled = false;
  std::string m_strAudClipID;

private:
  EventSubscriptions m_Subscriptions;
  void onAudioModeToggled(const EventHash& a_Args);
};

}  // namespace ns_Brindle
