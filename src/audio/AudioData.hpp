#pragma once
// One entry of the sound manager's clip catalogue (scene data).
#include <string>

#include "engine/Audio.hpp"

namespace ns_Brindle {

struct AudioData {
  std::string m_strAudioID;
  engine::AudioClipPtr m_AudClip;

  const std::string& AudioID() const noexcept { return m_strAudioID; }
  const engine::AudioClipPtr& AudClip() const noexcept { return m_AudClip; }
};

}  // namespace ns_Brindle
