/*
 * Chooses the type registry the pools use, turns C++ types into their registered names and passes
 * pool errors to the game log.
 */
#include "core/ObjectPool.hpp"

#include "core/GameLog.hpp"
#include "engine/World.hpp"

namespace ns_Brindle::pool_detail {

engine::TypeRegistry& types() {
  if (engine::World* world = engine::World::current()) return world->types();
  return engine::TypeRegistry::global();
}

std::string registeredName(std::type_index type) {
  const engine::TypeInfo* info = types().find(type);
  return info ? info->fullName() : std::string();
}

void reportError(std::string_view text) { logError(text); }

}  // namespace ns_Brindle::pool_detail
