/*
 * Gathers the type registration of the engine and of the game's modules into one call that fills a
 * single registry.
 */
#include "core/GameTypes.hpp"

#include "core/CoreTypes.hpp"
#include "core/FlowTypes.hpp"
#include "enemies/EnemiesTypes.hpp"
#include "environment/EnvironmentTypes.hpp"
#include "inventory/InventoryTypes.hpp"
#include "levels/LevelsTypes.hpp"
#include "weapons/WeaponsTypes.hpp"
#include "audio/AudioTypes.hpp"
#include "levels/PlayerDataTypes.hpp"
#include "player/PlayerTypes.hpp"
#include "ui/UITypes.hpp"
#include "scripting/ScriptingTypes.hpp"
#include "objectives/ObjectivesTypes.hpp"

#include "engine/EngineTypes.hpp"

namespace ns_Brindle {

// Each module lists its own types in its own function. A new module needs both its include and its
// call here, or this function leaves its types out of the registry.
void registerGameTypes(engine::TypeRegistry& registry) {
  engine::registerEngineTypes(registry);
  registerCoreTypes(registry);
  registerFlowTypes(registry);
  registerLevelsTypes(registry);
  registerWeaponsTypes(registry);
  registerInventoryTypes(registry);
  registerEnemiesTypes(registry);
  registerEnvironmentTypes(registry);
  registerAudioTypes(registry);
  registerPlayerDataTypes(registry);
  registerPlayerTypes(registry);
  registerUITypes(registry);
  registerScriptingTypes(registry);
  registerObjectivesTypes(registry);
}

}  // namespace ns_Brindle
