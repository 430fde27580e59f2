/*
 * Chooses the idle animation by a random draw: 1 to 8 plain, 9 and 10 agony.
 */
#include "enemies/EnemyZombie.hpp"

#include "engine/Random.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

std::string_view EnemyZombie::idleTrigger() {
  const int draw = world().random().rangeInt(1, 11);  // 1 to 10
  return draw <= 8 ? ANIM_TRIGGER_IDLE : ANIM_TRIGGER_IDLE_AGONY;
}

}  // namespace ns_Brindle
