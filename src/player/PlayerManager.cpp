/*
 * Holds the player's health and state and dispatches events when either is set. The static
 * operations forward to the registered instance: without one, the readers return a fallback value
 * and the writers log an error. Damage passes through setHealth first, then leads either to
 * playerKilled or to a pain sound. Pausing is driven by an event that initialize subscribes to, so
 * the object must be initialized before any of this works.
 */
#include "player/PlayerManager.hpp"

#include <algorithm>

#include "audio/SoundConst.hpp"
#include "audio/SoundManager.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Random.hpp"
#include "engine/World.hpp"
#include "player/PlayerController.hpp"

namespace ns_Brindle {

namespace {
// May be null, so every caller tests the result before using it.
PlayerManager* instance() { return PlayerManager::s_Instance.get(); }

// Null when the manager or its controller is missing; GetPosition and GetForward then return their
// fallback vectors.
engine::SceneObject* playerObject() {
  PlayerManager* pm = instance();
  if (!pm) return nullptr;
  PlayerController* pc = pm->m_PlayerController.get();
  return pc ? &pc->object() : nullptr;
}
}  // namespace

// The reference points into m_lstAudClips, so it must not be kept across a change to that list.
const std::string& DAMAGE_TYPE_SOUND::getRandomAudClipID() const {
  // Static, so that the reference returned for an empty list outlives the call.
  static const std::string none;
  if (m_lstAudClips.empty()) return none;
  engine::World* world = engine::World::current();
  const int count = static_cast<int>(m_lstAudClips.size());
  const int index = world ? world->random().rangeInt(0, count) : 0;
  // Keeps the index inside the list whatever was drawn: with 3 clips it stays within 0..2. Without
  // a world the first clip is taken.
  return m_lstAudClips[static_cast<std::size_t>(std::clamp(index, 0, count - 1))];
}

// ---- static operations ------------------------------------------------------------------

PLAYER_STATE PlayerManager::PlayerState() {
  PlayerManager* pm = instance();
  return pm ? pm->m_PlayerState : PLAYER_STATE::NO_INTERACTION;
}

PLAYER_STATE PlayerManager::LastPlayerState() {
  PlayerManager* pm = instance();
  return pm ? pm->m_LastPlayerState : PLAYER_STATE::NO_INTERACTION;
}

// 0 without an instance, which a caller cannot tell from a dead player.
int PlayerManager::HealthMeter() {
  PlayerManager* pm = instance();
  return pm ? pm->m_iHealthMeter : 0;
}

void PlayerManager::SetHealthMeter(int a_iHealth) {
  PlayerManager* pm = instance();
  if (!pm) {
    logError("PlayerManager::SetHealthMeter:: PlayerManager is null, cannot set the health");
    return;
  }
  pm->setHealth(a_iHealth);
}

void PlayerManager::SetPlayerState(PLAYER_STATE a_PlayerState, bool a_bForce) {
  PlayerManager* pm = instance();
  if (!pm) {
    logError("PlayerManager::SetPlayerState:: PlayerManager is null, cannot set the player state");
    return;
  }
  pm->setState(a_PlayerState, a_bForce);
}

void PlayerManager::InflictDamage(int a_iDamage, DAMAGE_INFLICTION_TYPE a_DamageType) {
  PlayerManager* pm = instance();
  if (!pm) {
    logError("PlayerManager::InflictDamage:: PlayerManager is null, cannot inflict damage");
    return;
  }
  pm->inflictDamage(a_iDamage, a_DamageType);
}

engine::Vec3 PlayerManager::GetPosition() {
  engine::SceneObject* o = playerObject();
  return o ? o->transform().position() : engine::Vec3::zero();
}

engine::Vec3 PlayerManager::GetForward() {
  engine::SceneObject* o = playerObject();
  return o ? o->transform().forward() : engine::Vec3::forward();
}

void PlayerManager::SetPosition(engine::Vec3 a_v3Position) {
  PlayerManager* pm = instance();
  PlayerController* pc = pm ? pm->m_PlayerController.get() : nullptr;
  if (!pc) {
    logError("PlayerManager::SetPosition:: no player controller, cannot move the player");
    return;
  }
  pc->teleport(a_v3Position);
}

// ---- lifecycle ----------------------------------------------------------------------------

void PlayerManager::initialize() {
  // An instance that fails to claim the slot stops here, with its controller not initialized and
  // nothing subscribed.
  if (!claimInstance(s_Instance, this)) return;
  if (PlayerController* pc = m_PlayerController.get())
    pc->initialize();
  else
    world().logError("PlayerManager::initialize:: m_PlayerController is not set");
  // Forced, because the state is compared with itself and would otherwise be dropped. Listeners
  // receive the starting state as both old and new, and m_LastPlayerState takes the same value.
  setState(m_PlayerState, true);
  m_Subscriptions.subscribe<&PlayerManager::onGamePausedToggled>(GAME_EVENT_TYPE::ON_GAME_PAUSED_TOGGLED, this);
}

void PlayerManager::destroy() {
  // An instance that never got the slot must not tear down the controller or release the
  // registration.
  if (!holdsInstance(s_Instance, this)) return;
  m_Subscriptions.unsubscribeAll();
  if (PlayerController* pc = m_PlayerController.get()) pc->destroy();
  releaseInstance(s_Instance, this);
}

// ---- behaviour ----------------------------------------------------------------------------

void PlayerManager::setHealth(int a_iHealth) {
  // 130 is stored as 100 and -5 as 0. The event carries the clamped value and is sent even when
  // the health did not change.
  m_iHealthMeter = std::clamp(a_iHealth, 0, MAX_PLAYER_HEALTH);
  EventHash& args = EventManager::GetEventHashtable();
  args.AddInt(GameEventTypeConst::ID_PLAYER_HEALTH, m_iHealthMeter);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_PLAYER_HEALTH_UPDATED, args);
}

// Setting the current state again does nothing unless forced; a forced repeat also overwrites
// m_LastPlayerState with the current state.
void PlayerManager::setState(PLAYER_STATE a_PlayerState, bool a_bForce) {
  if (a_PlayerState == m_PlayerState && !a_bForce) return;
  const PLAYER_STATE old = m_PlayerState;
  m_LastPlayerState = old;
  // Stored before the dispatch, so a listener that calls PlayerState() already sees the new state.
  m_PlayerState = a_PlayerState;
  EventHash& args = EventManager::GetEventHashtable();
  args.AddEnum(GameEventTypeConst::ID_OLD_PLAYER_STATE, old);
  args.AddEnum(GameEventTypeConst::ID_NEW_PLAYER_STATE, a_PlayerState);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_PLAYER_STATE_CHANGED, args);
}

// With health 30, a hit of 50 wants -20 and stores 0, while the damage event still reports 50.
// Negative damage heals, up to MAX_PLAYER_HEALTH.
void PlayerManager::inflictDamage(int a_iDamage, DAMAGE_INFLICTION_TYPE a_DamageType) {
  const int before = m_iHealthMeter;
  // In 64 bits so that extreme damage values cannot overflow before the clamp.
  const long long wanted = static_cast<long long>(before) - static_cast<long long>(a_iDamage);
  setHealth(static_cast<int>(std::clamp<long long>(wanted, 0, MAX_PLAYER_HEALTH)));

  EventHash& args = EventManager::GetEventHashtable();
  args.AddInt(GameEventTypeConst::ID_DAMAGE_INFLICTED, a_iDamage);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_DAMAGE_INFLICTED_ON_PLAYER, args);

  // Only the step from above zero to zero kills, so hits on a dead player do not announce the
  // death again. The meter is read afresh because a listener of the events above may have changed
  // it.
  if (before > 0 && m_iHealthMeter <= 0) playerKilled();
  if (m_iHealthMeter <= 0) return;  // a killing blow plays no pain sound

  const std::string* clip = nullptr;
  for (const DAMAGE_TYPE_SOUND& entry : m_lstDamageTypeSounds) {
    // The first entry of the matching type wins; later entries of the same type are not reached.
    if (entry.m_DamageInflictionType != a_DamageType) continue;
    clip = &entry.getRandomAudClipID();
    break;
  }
  // Flips between 0 and 1 before the clip is checked, so a surviving hit without a sound also
  // advances it. Starting from 0, the first hit uses AUD_SRC_PLAYER_2 and the next
  // AUD_SRC_PLAYER_1.
  m_iAudSrcIndex = (m_iAudSrcIndex + 1) % 2;
  if (!clip || clip->empty()) return;
  const std::string_view source = m_iAudSrcIndex == 1 ? SoundConst::AUD_SRC_PLAYER_2 : SoundConst::AUD_SRC_PLAYER_1;
  playPainSound(source, *clip);
}

// The state changes first, so its event goes out before ON_PLAYER_KILLED.
void PlayerManager::playerKilled() {
  setState(PLAYER_STATE::IN_GAME_PARALYSED, false);
  EventHash& args = EventManager::GetEventHashtable();
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_PLAYER_KILLED, args);
}

void PlayerManager::playPainSound(std::string_view a_strAudioSrcId, const std::string& a_strClipId) {
  SoundManager::PlayAudio(a_strAudioSrcId, a_strClipId, false, 1.0f, AUDIO_SRC_TYPES::AUD_SRC_SFX);
}

void PlayerManager::onGamePausedToggled(const EventHash& a_Args) {
  const std::optional<bool> paused = a_Args.GetBool(GameEventTypeConst::ID_GAME_PAUSED);
  if (!paused) return;
  if (*paused) {
    // Remember what was in force so that the resume restores it, not whatever came last.
    if (m_PlayerState != PLAYER_STATE::IN_GAME_PAUSED) {
      // Skipped on a repeated pause event; otherwise IN_GAME_PAUSED itself would be saved and the
      // resume would stay paused.
      m_StateBeforePause = m_PlayerState;
      m_bHasStateBeforePause = true;
    }
    setState(PLAYER_STATE::IN_GAME_PAUSED, false);
    return;
  }
  // Cleared even if the next line returns, so a stale saved state cannot be restored by a later
  // resume.
  const bool hadState = std::exchange(m_bHasStateBeforePause, false);
  // A state set while paused (a death, a task, the next sub-level) wins over the old one.
  if (m_PlayerState != PLAYER_STATE::IN_GAME_PAUSED) return;
  // m_LastPlayerState serves when IN_GAME_PAUSED was set directly, without a pause event that
  // saved a state.
  setState(hadState ? m_StateBeforePause : m_LastPlayerState, false);
}

}  // namespace ns_Brindle
