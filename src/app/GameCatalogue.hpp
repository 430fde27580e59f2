#pragma once
// What a script can name, read from the data without running the game: the states and levels
// of the level catalogue, the registered objects of each scene, the public static methods and
// the task sequences. Scripts are checked against it before they run.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/InputScript.hpp"

namespace engine {
class TypeRegistry;
}

namespace app {

struct GameCatalogue {
  std::vector<std::string> states;                             // "INIT", then the catalogue's order
  std::vector<std::string> levels;
  std::vector<std::pair<std::string, std::string>> objects;    // registered id, scene
  std::vector<std::string> methods;                            // "Class.Method(N)"
  std::vector<std::pair<std::string, std::string>> sequences;  // task list, sequence id
  bool hasLevelCatalogue = false;

  bool isState(std::string_view name) const;  // case ignored, as the game compares
  bool isLevel(std::string_view name) const;
};

// What a catalogue is read for: each part loads scenes or lists, so a script check reads only
// the parts its lines consult (a script that names no state loads no scene).
enum CatalogueParts : unsigned {
  kCatalogueStates = 1,     // states and levels (the level catalogue)
  kCatalogueObjects = 2,    // the registered objects of every scene
  kCatalogueSequences = 4,  // the task sequences
  kCatalogueMethods = 8,    // the public static methods
  kCatalogueAll = 15,
};

// The game's types must be registered.
GameCatalogue readGameCatalogue(const std::filesystem::path& dataRoot, unsigned parts = kCatalogueAll);

// The parts checkScript consults for this script.
unsigned catalogueNeeds(const InputScript& script);

// One "line N: ..." message per line that names what the game does not have: call targets
// (class, public static method, argument count, the state or level an argument names), states,
// weapon categories and types, inventory items.
std::vector<std::string> checkScript(const InputScript& script, const GameCatalogue& catalogue,
                                     const engine::TypeRegistry& types);

}  // namespace app
