/*
 * Gives the sender and the listeners of an event one shared set of keys, so a value stored under a
 * key is read back under the same one. The sender fills a table from
 * EventManager::GetEventHashtable, Dispatch hands it to the listeners, and they look values up by
 * key with the getter for that kind of value. As inline statics the keys exist once in the
 * program, however many sources include them. Nothing here ties a key to an event or to a value
 * type, so both sides have to agree on those.
 */
#pragma once
#include "core/EventHashKey.hpp"

namespace ns_Brindle {

// Argument keys of the event tables; compared exactly (interned on first use).
struct GameEventTypeConst {
  static inline const EventHashKey ID_NEW_CONTROLLER_TYPE = "ID_NEW_CONTROLLER_TYPE";
  static inline const EventHashKey ID_OLD_CONTROLLER_TYPE = "ID_OLD_CONTROLLER_TYPE";
  static inline const EventHashKey ID_OLD_CONTROLLER_ANCHOR = "ID_OLD_CONTROLLER_ANCHOR";
  static inline const EventHashKey ID_NEW_CONTROLLER_ANCHOR = "ID_NEW_CONTROLLER_ANCHOR";
  static inline const EventHashKey ID_NEW_WEAPON_CATEGORY_TYPE = "ID_NEW_WEAPON_CATEGORY_TYPE";
  static inline const EventHashKey ID_OLD_WEAPON_CATEGORY_TYPE = "ID_OLD_WEAPON_CATEGORY_TYPE";
  static inline const EventHashKey ID_NEW_WEAPON_TYPE = "ID_NEW_WEAPON_TYPE";
  static inline const EventHashKey ID_OLD_WEAPON_TYPE = "ID_OLD_WEAPON_TYPE";
  static inline const EventHashKey ID_NEW_WEAPON_BASE = "ID_NEW_WEAPON_BASE";
  static inline const EventHashKey ID_OLD_WEAPON_BASE = "ID_OLD_WEAPON_BASE";
  static inline const EventHashKey ID_OLD_SCENE_NAME = "ID_OLD_SCENE_NAME";
  static inline const EventHashKey ID_NEW_SCENE_NAME = "ID_NEW_SCENE_NAME";
  static inline const EventHashKey ID_SEQUENCE_REF = "ID_SEQUENCE_REF";
  // GameManager sends the restart target under this key as text with ON_LEVEL_RESTARTED.
  static inline const EventHashKey ID_LEVEL_TYPE = "ID_LEVEL_TYPE";
  static inline const EventHashKey ID_OBJECTIVE_TYPE = "ID_OBJECTIVE_TYPE";
  static inline const EventHashKey ID_OBJECTIVE_TRIGGER_ID = "ID_OBJECTIVE_TRIGGER_ID";
  // A bool sent with ON_GAME_PAUSED_TOGGLED: the state just entered, true for paused.
  static inline const EventHashKey ID_GAME_PAUSED = "ID_GAME_PAUSED";
  // The caller's force flag, sent beside ID_GAME_PAUSED; GameManager passes it on without acting
  // on it.
  static inline const EventHashKey ID_PAUSE_FORCED = "ID_PAUSE_FORCED";
  static inline const EventHashKey ID_OLD_PLAYER_STATE = "ID_OLD_PLAYER_STATE";
  static inline const EventHashKey ID_NEW_PLAYER_STATE = "ID_NEW_PLAYER_STATE";
  static inline const EventHashKey ID_ITEM_DROP_TYPE = "ID_ITEM_DROP_TYPE";
  // The item drop object of a pick-up; its text differs from its name.
  static inline const EventHashKey ID_ITEM_BASE = "ID_ITEM_DROP_BASE";
  static inline const EventHashKey ID_WEAPON_TYPE = "ID_WEAPON_TYPE";
  static inline const EventHashKey ID_TOTAL_BULLETS = "ID_TOTAL_BULLETS";
  static inline const EventHashKey ID_FIRST_MAG_COUNT = "ID_FIRST_MAG_COUNT";
  static inline const EventHashKey ID_GUN_WEAPON = "ID_GUN_WEAPON";
  static inline const EventHashKey ID_AUDIO_SRC_TYPE = "ID_AUDIO_SRC_TYPE";
  static inline const EventHashKey ID_IS_AUDIO_MODE_ACTIVATED = "ID_IS_AUDIO_MODE_ACTIVATED";
  static inline const EventHashKey ID_GAME_STATE_ID = "ID_GAME_STATE_ID";
  static inline const EventHashKey ID_PLAYER_HEALTH = "ID_PLAYER_HEALTH";
  static inline const EventHashKey ID_ENEMY_BASE = "ID_ENEMY_BASE";
  static inline const EventHashKey ID_FORCED_ENEMY_ALERT = "ID_FORCED_ENEMY_ALERT";
  // Read as an int together with the new count. GameManager takes a missing one as 0; old 0 with
  // new 2 means that an alert has just begun.
  static inline const EventHashKey ID_OLD_ENEMY_ALERT_COUNT = "ID_OLD_ENEMY_ALERT_COUNT";
  static inline const EventHashKey ID_NEW_ENEMY_ALERT_COUNT = "ID_NEW_ENEMY_ALERT_COUNT";
  static inline const EventHashKey ID_OLD_GAME_STATE = "ID_OLD_GAME_STATE";
  // Text that GameManager compares, ignoring case, both when a state starts and when one ends; it
  // also forwards it with ON_GAMEPLAY_BEGIN.
  static inline const EventHashKey ID_NEW_GAME_STATE = "ID_NEW_GAME_STATE";
  static inline const EventHashKey ID_RELOAD_TOGGLED_ON = "ID_RELOAD_TOGGLED_ON";
  static inline const EventHashKey ID_NEW_TOUCHPAD_BTN_PRESSED = "ID_NEW_TOUCHPAD_BTN_PRESSED";
  static inline const EventHashKey ID_OLD_TOUCHPAD_BTN_PRESSED = "ID_OLD_TOUCHPAD_BTN_PRESSED";
  static inline const EventHashKey ID_TOUCHPAD_SWIPE = "ID_TOUCHPAD_SWIPE";
  static inline const EventHashKey ID_DAMAGE_INFLICTED = "ID_DAMAGE_INFLICTED";
  static inline const EventHashKey ID_INVENTORY_TYPE = "ID_INVENTORY_TYPE";
  static inline const EventHashKey ID_INVENTORY_ITEM = "ID_INVENTORY_ITEM";
  static inline const EventHashKey ID_NEW_LEVEL = "ID_NEW_LEVEL";
};

}  // namespace ns_Brindle
