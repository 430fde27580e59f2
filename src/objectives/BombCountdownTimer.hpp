#pragma once
#include <string>

#include "engine/Object.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

class UnpooledAudioSource;

// Counts m_fTotalTime seconds down with a looping tick; at 0 runs m_strTaskOnBlast and switches
// its own object off. Restarts when enabled.
class BombCountdownTimer : public engine::Component {
public:
  void onEnabled() override;
  void onUpdate() override;
  void onDisabled() override;

  float m_fTotalTime = 60.0f;
  float m_fCurrentTimeLeft = 0;
  engine::Ref<UnpooledAudioSource> m_AudSrc;
  std::string m_strAudClipID;
  std::string m_strTaskOnBlast;
};

}  // namespace ns_Brindle
