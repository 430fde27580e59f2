/*
 * Picks the destination anew at each call, so lines follow the current world as it comes and goes;
 * the length is passed explicitly because a view need not end in a null.
 */
#include "core/GameLog.hpp"

#include <cstdio>

#include "engine/World.hpp"

namespace ns_Brindle {

void logInfo(std::string_view text) {
  if (engine::World* world = engine::World::current())
    world->logInfo(text);
  else
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void logError(std::string_view text) {
  if (engine::World* world = engine::World::current())
    world->logError(text);
  else
    std::fprintf(stderr, "ERROR %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace ns_Brindle
