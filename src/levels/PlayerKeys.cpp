/*
 * Turns a player key into the text used in store keys and logs.
 */
#include "levels/PlayerKeys.hpp"

namespace ns_Brindle {

std::string playerKeyName(PLAYER_KEYS a_Key) {
  std::string_view name = engine::enumName(a_Key);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<int>(a_Key));
}

}  // namespace ns_Brindle
