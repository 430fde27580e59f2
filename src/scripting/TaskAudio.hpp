#pragma once
#include <string_view>

#include "audio/AudioSrcTypes.hpp"
#include "engine/Ref.hpp"
#include "scripting/TaskBase.hpp"

namespace ns_Brindle {

class UnpooledAudioSource;

// Plays or stops a sound: on a pooled voice of the sound manager, or on a scene object's
// unpooled source. Never waits for the sound.
class TaskAudio : public TaskBase {
public:
  void onInitialize() override;
  void onExecute() override;

  static constexpr std::string_view KEY_AUD_SRC = "AudSrc";
  static constexpr std::string_view KEY_AUD_CLIP = "AudClip";
  static constexpr std::string_view KEY_IS_START = "IsStart";
  static constexpr std::string_view KEY_IS_LOOP = "IsLoop";
  static constexpr std::string_view KEY_VOLUME = "Volume";
  static constexpr std::string_view KEY_SRC_TYPE = "SrcType";
  static constexpr std::string_view KEY_IS_POOLED = "IsPooled";
  static constexpr std::string_view KEY_GAME_OBJ_ID = "GameObjID";

  std::string_view m_strAudSrc;
  std::string_view m_strAudClip;
  bool m_bIsStart = false;
  bool m_bIsLoop = false;
  float m_fVolume = 0;
  AUDIO_SRC_TYPES m_SrcType = AUDIO_SRC_TYPES::AUD_SRC_SFX;
  bool m_bIsPooled = true;
  engine::Ref<UnpooledAudioSource> m_UnpooledAudSrc;
};

}  // namespace ns_Brindle
