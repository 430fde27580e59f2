/*
 * Holds the strings that tie code to sounds: voice names for SoundManager's pool and clip ids for
 * its catalogue. The two fail differently. A clip id missing from the catalogue logs an error and
 * plays nothing, while an unknown voice name just takes another voice from the pool, so a misspelt
 * one is easily overlooked.
 */
#pragma once
// Voice names (audio sources) and clip identifiers the code refers to. Compared exactly.
#include <string_view>

namespace ns_Brindle {

// Both groups have the same type, so swapping the voice and clip arguments of PlayAudio still
// compiles and shows up only at run time.
struct SoundConst {
  // ---- voices ----
  static constexpr std::string_view AUD_SRC_PLAYER_FOOTSTEPS = "AudSrc_PlayerFootsteps";
  static constexpr std::string_view AUD_SRC_PLAYER_1 = "AudSrc_Player_1";
  static constexpr std::string_view AUD_SRC_PLAYER_2 = "AudSrc_Player_2";
  // Level ambient and alert music.
  static constexpr std::string_view AUD_SRC_AMBIENT = "AudSrc_AmbientDefault";
  // Two names give two voices, so a clip on one can overlap a clip on the other; under a single
  // name the second would cut the first.
  static constexpr std::string_view AUD_SRC_GUN_FIRE = "AudSrc_GunFire";
  static constexpr std::string_view AUD_SRC_GUN_FIRE_1 = "AudSrc_GunFire1";
  static constexpr std::string_view AUD_SRC_GUN_RELOAD = "AudSrc_GunReload";
  static constexpr std::string_view AUD_SRC_ITEM_PICKUP = "AudSrc_ItemPickedUp";
  static constexpr std::string_view AUD_SRC_TURRET_LEVER = "AudSrc_TurretLever";
  static constexpr std::string_view AUD_SRC_TURRET_TRIG_ACTIVATE = "AudSrc_TurretTriggerActivate";
  // This value and the next lack the "AudSrc_" prefix of the others.
  static constexpr std::string_view AUD_SRC_CURSOR_CLICK = "AudSrcClick";
  static constexpr std::string_view AUD_SRC_PLAYER_HELMET = "Helmet";

  // ---- clips ----
  static constexpr std::string_view AUD_CLIP_CURSOR_CLICK = "CursorClick";
  static constexpr std::string_view AUD_CLIP_ITEM_PICKUP = "AudClip_ItemPickUp";
  static constexpr std::string_view AUD_CLIP_HELMET_PICKUP = "HelmetPickUp";
  static constexpr std::string_view AUD_CLIP_ALERT_AMBIENT = "AudClip_AlertAmbient";
  // This id and the next are separate catalogue entries; neither stands in for the other.
  static constexpr std::string_view AUD_CLIP_AMBIENT = "AmbientAudio";
  static constexpr std::string_view AUD_CLIP_DEFAULT_AMBIENT_AUDIO = "DefaultAmbient";
  static constexpr std::string_view AUD_CLIP_TURRET_FIRE = "AudClip_TurretFire";
  static constexpr std::string_view AUD_CLIP_TURRET_LEVER = "AudClip_TurretLever";
  static constexpr std::string_view AUD_CLIP_TURRET_TRIG_ACTIVATE = "AudClip_TurretTriggerActivate";
  static constexpr std::string_view AUD_CLIP_DOOR_OPEN = "AudClip_DoorOpen";
  static constexpr std::string_view AUD_CLIP_DOOR_CLOSE = "AudClip_DoorClose";
  static constexpr std::string_view AUD_CLIP_DRAWER_OPEN = "AudClip_DrawerOpen";
  static constexpr std::string_view AUD_CLIP_KEYPAD_CLICK = "AudClip_KeypadClick";
  static constexpr std::string_view AUD_CLIP_KEYPAD_WRONG_CODE = "AudClip_KeypadWrongCode";
  static constexpr std::string_view AUD_CLIP_KEYPAD_CORRECT_CODE = "AudClip_KeypadCorrectCode";
  static constexpr std::string_view AUD_CLIP_PROXIMITY_BOMB_ARMED = "ProximityBombArmed";
  static constexpr std::string_view AUD_CLIP_PROXIMITY_BOMB_BLAST = "ProximityBombBlast";
  // The catalogue entry has to match the value, which does not contain "Concrete".
  static constexpr std::string_view AUD_CLIP_PLAYER_CONCRETE_FOOTSTEPS = "AudClip_PlayerFootsteps";
};

}  // namespace ns_Brindle
