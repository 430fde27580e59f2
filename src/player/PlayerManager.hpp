#pragma once
// The player's state and health: the single entry for damage, state changes and their events.
#include <string>
#include <string_view>
#include <vector>

#include "core/AbsComponentHandler.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "player/PlayerEnums.hpp"

namespace ns_Brindle {

class EventHash;
class PlayerController;

// Pain sounds of one damage type (scene configuration).
struct DAMAGE_TYPE_SOUND {
  DAMAGE_INFLICTION_TYPE m_DamageInflictionType = DAMAGE_INFLICTION_TYPE::DEFAULT;
  std::vector<std::string> m_lstAudClips;

  DAMAGE_INFLICTION_TYPE DamageInflictionType() const noexcept { return m_DamageInflictionType; }
  // "" when there are no clips; otherwise one drawn uniformly from the world's random numbers.
  // One of the clips at random (empty when there are none); a reference, so a hit allocates nothing.
  const std::string& getRandomAudClipID() const;
};

class PlayerManager : public AbsComponentHandler {
public:
  static inline engine::Ref<PlayerManager> s_Instance;
  static constexpr int MAX_PLAYER_HEALTH = 100;

  // ---- static operations (act on the registered instance) ----
  static PLAYER_STATE PlayerState();
  static PLAYER_STATE LastPlayerState();
  static int HealthMeter();
  // Clamps to 0..MAX_PLAYER_HEALTH, stores and announces ON_PLAYER_HEALTH_UPDATED. Never kills.
  static void SetHealthMeter(int a_iHealth);
  static void SetPlayerState(PLAYER_STATE a_PlayerState, bool a_bForce);
  static void InflictDamage(int a_iDamage, DAMAGE_INFLICTION_TYPE a_DamageType);
  // World position / forward of the player controller's object (zero when there is none).
  static engine::Vec3 GetPosition();
  static engine::Vec3 GetForward();
  // Teleport: the character collider is off while the object is moved.
  static void SetPosition(engine::Vec3 a_v3Position);

  void initialize() override;
  void destroy() override;

  // ---- scene configuration ----
  engine::Ref<PlayerController> m_PlayerController;
  PLAYER_STATE m_PlayerState = PLAYER_STATE::NO_INTERACTION;
  PLAYER_STATE m_LastPlayerState = PLAYER_STATE::NO_INTERACTION;
  int m_iHealthMeter = MAX_PLAYER_HEALTH;
  std::vector<DAMAGE_TYPE_SOUND> m_lstDamageTypeSounds;
  int m_iAudSrcIndex = 0;

private:
  EventSubscriptions m_Subscriptions;
  void setHealth(int a_iHealth);
  void setState(PLAYER_STATE a_PlayerState, bool a_bForce);
  void inflictDamage(int a_iDamage, DAMAGE_INFLICTION_TYPE a_DamageType);
  void playerKilled();
  void playPainSound(std::string_view a_strAudioSrcId, const std::string& a_strClipId);
  void onGamePausedToggled(const EventHash& a_Args);

  // The state in force when the pause arrived (restored on resume only if still paused).
  PLAYER_STATE m_StateBeforePause = PLAYER_STATE::NO_INTERACTION;
  bool m_bHasStateBeforePause = false;
};

}  // namespace ns_Brindle
