/*
 * Defines the enemy enums with fixed numbers and gives each a table of value names for the
 * engine's reflection. A new value needs a row in its table and a larger array size there.
 */
#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "engine/Reflection.hpp"

namespace ns_Brindle {

enum class ENEMY_TYPE : int { SENTINEL = 0, AUTOMATED_TURRET = 1, PROXIMITY_BOMB = 2, ZOMBIE = 3, SHOOTER = 4 };

enum class ENEMY_ATTACK_TYPE : int { MELEE = 0, STATIC = 1, RANGED = 2 };

// The numbers are no ranking: DEAD (4) lies between ALERT (3) and SUFFER (5).
enum class ENEMY_STATE : int { NONE = 0, IDLE = 1, PATROL = 2, ALERT = 3, DEAD = 4, SUFFER = 5, DAMAGE_INFLICTED = 6 };

// Passed along with each hit; EnemyBase::inflictDamage does not weigh damage by it, but hands it
// to onDamageInflictedNotKilled.
enum class ENEMY_HIT_COLLISION : int {
  HIT_COLLISION_DEFAULT = 0,
  HIT_COLLISION_HEAD = 1,
  HIT_COLLISION_TORSO = 2,
  HIT_COLLISION_LEFT_SHOULDER = 3,
  HIT_COLLISION_RIGHT_SHOULDER = 4,
  HIT_COLLISION_LEFT_ARM = 5,
  HIT_COLLISION_RIGHT_ARM = 6,
  HIT_COLLISION_LEFT_THIGH = 7,
  HIT_COLLISION_RIGHT_THIGH = 8,
  HIT_COLLISION_LEFT_CALF = 9,
  HIT_COLLISION_RIGHT_CALF = 10,
};

// The states in which an enemy counts as alerted (and sends the alert events).
constexpr bool IsAlertedState(ENEMY_STATE a_State) noexcept {
  // The states are named one by one because a range test such as "ALERT or higher" would also take
  // in DEAD.
  return a_State == ENEMY_STATE::ALERT || a_State == ENEMY_STATE::SUFFER || a_State == ENEMY_STATE::DAMAGE_INFLICTED;
}

}  // namespace ns_Brindle

// Stands outside ns_Brindle because a specialisation of an engine template cannot be declared
// inside an unrelated namespace.
template <>
struct engine::EnumNames<ns_Brindle::ENEMY_TYPE> {
  using E = ns_Brindle::ENEMY_TYPE;
  // The size must match the rows: one row too many fails to compile, while one too few leaves a
  // pair with value 0, SENTINEL, and an empty name.
  static constexpr std::array<std::pair<E, std::string_view>, 5> values{{
      {E::SENTINEL, "SENTINEL"},
      {E::AUTOMATED_TURRET, "AUTOMATED_TURRET"},
      {E::PROXIMITY_BOMB, "PROXIMITY_BOMB"},
      {E::ZOMBIE, "ZOMBIE"},
      {E::SHOOTER, "SHOOTER"},
  }};
};

template <>
struct engine::EnumNames<ns_Brindle::ENEMY_ATTACK_TYPE> {
  using E = ns_Brindle::ENEMY_ATTACK_TYPE;
  static constexpr std::array<std::pair<E, std::string_view>, 3> values{{
      {E::MELEE, "MELEE"},
      {E::STATIC, "STATIC"},
      {E::RANGED, "RANGED"},
  }};
};

template <>
struct engine::EnumNames<ns_Brindle::ENEMY_STATE> {
  using E = ns_Brindle::ENEMY_STATE;
  // Seven rows for the values 0 to 6, in the order of the enum.
  static constexpr std::array<std::pair<E, std::string_view>, 7> values{{
      {E::NONE, "NONE"},
      {E::IDLE, "IDLE"},
      {E::PATROL, "PATROL"},
      {E::ALERT, "ALERT"},
      {E::DEAD, "DEAD"},
      {E::SUFFER, "SUFFER"},
      {E::DAMAGE_INFLICTED, "DAMAGE_INFLICTED"},
  }};
};

template <>
struct engine::EnumNames<ns_Brindle::ENEMY_HIT_COLLISION> {
  using E = ns_Brindle::ENEMY_HIT_COLLISION;
  // Names keep the full HIT_COLLISION_ prefix, so text such as "HEAD" alone equals none of them.
  static constexpr std::array<std::pair<E, std::string_view>, 11> values{{
      {E::HIT_COLLISION_DEFAULT, "HIT_COLLISION_DEFAULT"},
      {E::HIT_COLLISION_HEAD, "HIT_COLLISION_HEAD"},
      {E::HIT_COLLISION_TORSO, "HIT_COLLISION_TORSO"},
      {E::HIT_COLLISION_LEFT_SHOULDER, "HIT_COLLISION_LEFT_SHOULDER"},
      {E::HIT_COLLISION_RIGHT_SHOULDER, "HIT_COLLISION_RIGHT_SHOULDER"},
      {E::HIT_COLLISION_LEFT_ARM, "HIT_COLLISION_LEFT_ARM"},
      {E::HIT_COLLISION_RIGHT_ARM, "HIT_COLLISION_RIGHT_ARM"},
      {E::HIT_COLLISION_LEFT_THIGH, "HIT_COLLISION_LEFT_THIGH"},
      {E::HIT_COLLISION_RIGHT_THIGH, "HIT_COLLISION_RIGHT_THIGH"},
      {E::HIT_COLLISION_LEFT_CALF, "HIT_COLLISION_LEFT_CALF"},
      {E::HIT_COLLISION_RIGHT_CALF, "HIT_COLLISION_RIGHT_CALF"},
  }};
};
