/*
 * Reads the names a script may use from the data folder and tests a parsed script against them.
 * catalogueNeeds tells which parts a script consults, readGameCatalogue reads those parts, and
 * checkScript compares each line with the result. The reader loads scenes in check-only mode into
 * its own world and shuts that down before it returns. In the checks an empty text means that a
 * line has no problem.
 */
#include "app/GameCatalogue.hpp"

#include <algorithm>
#include <set>

#include "core/GameConsts.hpp"
#include "core/RegisteredGameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Reflection.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"
#include "inventory/InventoryEnums.hpp"
#include "levels/LevelManager.hpp"
#include "scripting/TaskList.hpp"
#include "weapons/WeaponEnums.hpp"

namespace app {

using namespace ns_Brindle;

namespace {

bool containsIgnoringCase(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return engine::equalsIgnoreCase(n, name); });
}

// A missing folder gives an empty list, because the error code keeps the iterator's constructor
// from throwing. The sort fixes the order of the scenes, and with it which level catalogue is met
// first.
std::vector<std::filesystem::path> sceneFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// A state is spelled as level, underscore, sub-level: level L1 with sub-level Start gives
// L1_Start, the form that isState compares with.
void readCatalogue(const LevelManager& levels, GameCatalogue& c) {
  c.hasLevelCatalogue = true;
  for (const LevelData& level : levels.m_lstLevelData) {
    c.levels.push_back(level.m_strLevelName);
    for (const SubLevelData& sub : level.m_lstSubLevels) c.states.push_back(level.m_strLevelName + "_" + sub.m_strSubLevelName);
  }
}

// An overloaded name has no single argument count to show, and checkCall refuses both overloaded
// and instance methods, so neither is listed. The sort must come before unique, which drops only
// equal neighbours.
void readMethods(GameCatalogue& c) {
  for (const engine::TypeInfo* type : engine::TypeRegistry::global().all())
    for (const auto& [name, overloads] : type->methodTable())
      if (overloads.size() == 1 && overloads.front().isStatic)
        c.methods.push_back(type->shortName() + "." + name + "(" + std::to_string(overloads.front().arity) + ")");
  std::sort(c.methods.begin(), c.methods.end());
  c.methods.erase(std::unique(c.methods.begin(), c.methods.end()), c.methods.end());
}

}  // namespace

bool GameCatalogue::isState(std::string_view name) const { return containsIgnoringCase(states, name); }
bool GameCatalogue::isLevel(std::string_view name) const { return containsIgnoringCase(levels, name); }

GameCatalogue readGameCatalogue(const std::filesystem::path& dataRoot, unsigned parts) {
  GameCatalogue c;
  c.states.emplace_back(GameConsts::STATE_NAME_INIT);
  if (parts & kCatalogueMethods) readMethods(c);
  // Methods come from the type registry alone, so a request for nothing else ends here without
  // building a world.
  if (!(parts & (kCatalogueStates | kCatalogueObjects | kCatalogueSequences))) return c;
  engine::WorldConfig config;
  config.dataRoot = dataRoot;
  config.log = std::make_shared<engine::LogCapture>();  // data problems are check-data's to report
  engine::World world(config);
  // One world takes all the scenes, so findAll may return objects of scenes loaded earlier.
  // Remembering the pointers ties each object to the scene after whose load it first appeared.
  std::set<const RegisteredGameObject*> seen;
  const bool wantObjects = (parts & kCatalogueObjects) != 0;
  for (const auto& file : sceneFiles(dataRoot / "scenes")) {
    // Without the objects, the scenes are read only until the first level catalogue.
    if (!wantObjects && (c.hasLevelCatalogue || !(parts & kCatalogueStates))) break;
    engine::SceneLoader loader(world);
    loader.setCheckOnly(true);
    const std::string scene = file.stem().string();
    loader.loadSceneFile(file, scene);
    if (wantObjects)
      for (const RegisteredGameObject* r : world.findAll<RegisteredGameObject>())
        if (seen.insert(r).second && !r->m_strRegisteredID.empty()) c.objects.emplace_back(r->m_strRegisteredID, scene);
    if (!c.hasLevelCatalogue)
      if (auto managers = world.findAll<LevelManager>(); !managers.empty()) readCatalogue(*managers.front(), c);
  }
  // Sequences need the world but no scene: when they alone are wanted, the loop above stops at its
  // first file.
  if (parts & kCatalogueSequences)
    for (const TaskList& list : TaskList::LoadAll(world))
      for (const ScriptableSequence& seq : list.m_lstSequences) c.sequences.emplace_back(list.m_strName, seq.m_strSequenceID);
  world.shutdown();
  return c;
}

// ---- script checks ----------------------------------------------------------------------------

namespace {

// Operations whose argument names a state, a level or a sequence.
enum class Names { State, Level, Sequence };
// Describes the first argument of a call only. The call is spelled with the short class name, as
// shortCall returns it.
struct NamedArgument {
  std::string_view call;
  Names names;
};
constexpr NamedArgument kNamedArguments[] = {
    {"LevelManager.GoToLevel", Names::State},
    {"LevelManager.SetLastCheckpointLevel", Names::State},
    {"ObjectiveManager.SetObjectiveList", Names::Level},
    {"TaskManager.ExecuteSequence", Names::Sequence},
};

// Keeps the text from the last dot on and puts the short class name before it, so a class named in
// full still matches kNamedArguments. The text must contain a dot.
std::string shortCall(const std::string& text, const engine::TypeInfo& type) {
  return type.shortName() + text.substr(text.rfind('.'));
}

// Stops at the first thing wrong: class, method, argument count, then what the first argument
// names. Each step needs the result of the one before.
std::string checkCall(const ScriptLine& l, const GameCatalogue& c, const engine::TypeRegistry& types) {
  const auto dot = l.text.rfind('.');
  const std::string cls = l.text.substr(0, dot), method = l.text.substr(dot + 1);
  const engine::TypeInfo* type = types.findByName(cls);
  if (!type) return "unknown class \"" + cls + "\" (veldrun list methods)";
  const engine::MethodInfo* m = type->findMethod(method);
  if (!m || !m->isStatic)
    return "\"" + l.text + "\" is not a registered public static method" + (type->isOverloaded(method) ? " (overloaded)" : "") +
           " (veldrun list methods)";
  if (m->arity != l.args.size())
    return "\"" + l.text + "\" takes " + std::to_string(m->arity) + " argument(s), " + std::to_string(l.args.size()) + " given";
  const std::string call = shortCall(l.text, *type);
  for (const NamedArgument& n : kNamedArguments) {
    if (n.call != call || l.args.empty()) continue;
    const std::string& arg = l.args.front();
    // Without a level catalogue nearly every name would look wrong, so the state and level tests
    // are then skipped.
    if (n.names == Names::State && c.hasLevelCatalogue && !c.isState(arg))
      return "\"" + arg + "\" is not a state (veldrun list states)";
    if (n.names == Names::Level && c.hasLevelCatalogue && !c.isLevel(arg))
      return "\"" + arg + "\" is not a level (veldrun list levels)";
    // Sequence ids are compared exactly, unlike states and levels. The catalogue must have been
    // read with kCatalogueSequences, or each id is refused.
    if (n.names == Names::Sequence &&
        std::none_of(c.sequences.begin(), c.sequences.end(), [&](const auto& s) { return s.second == arg; }))
      return "\"" + arg + "\" is not a sequence of any task list (veldrun list sequences)";
  }
  return {};
}

// The message for a bad name lists the choices joined by bars, as in A|B|C.
template <class E>
std::string checkEnum(const std::string& text, const char* what) {
  if (engine::parseEnum<E>(text)) return {};
  std::string names;
  for (const auto& [value, name] : engine::EnumNames<E>::values) names.append(names.empty() ? "" : "|").append(name);
  return "\"" + text + "\" is not " + what + " (" + names + ")";
}

std::string checkLine(const ScriptLine& l, const GameCatalogue& c, const engine::TypeRegistry& types) {
  switch (l.command) {
    case Command::Call: return checkCall(l, c, types);
    case Command::UntilState:
    case Command::ExpectState:
      if (c.hasLevelCatalogue && !c.isState(l.text)) return "\"" + l.text + "\" is not a state (veldrun list states)";
      return {};
    case Command::ExpectWeapon: {
      std::string e = checkEnum<WEAPON_CATEGORY_TYPE>(l.text, "a weapon category");
      return e.empty() ? checkEnum<WEAPON_TYPE>(l.value, "a weapon type") : e;
    }
    case Command::ExpectItem: return checkEnum<INVENTORY_ITEM_ID>(l.text, "an inventory item");
    default: return {};
  }
}

}  // namespace

// Must ask for at least what checkCall and checkLine consult. Only method names are compared here,
// so a method of the same name in another class may load a part for nothing, but no needed part is
// left out.
unsigned catalogueNeeds(const InputScript& script) {
  unsigned parts = 0;
  for (const ScriptLine& l : script.lines()) {
    if (l.command == Command::UntilState || l.command == Command::ExpectState) parts |= kCatalogueStates;
    if (l.command != Command::Call || l.args.empty()) continue;
    // The class may be named in full or short; the operation decides (as checkCall compares).
    const std::string_view method = std::string_view(l.text).substr(l.text.rfind('.') + 1);
    for (const NamedArgument& n : kNamedArguments)
      if (n.call.substr(n.call.rfind('.') + 1) == method)
        parts |= n.names == Names::Sequence ? kCatalogueSequences : kCatalogueStates;
  }
  return parts;
}

std::vector<std::string> checkScript(const InputScript& script, const GameCatalogue& catalogue,
                                     const engine::TypeRegistry& types) {
  std::vector<std::string> problems;
  for (const ScriptLine& l : script.lines())
    if (std::string p = checkLine(l, catalogue, types); !p.empty()) problems.push_back(std::string("line ").append(std::to_string(l.line)).append(": ").append(p));
  return problems;
}

}  // namespace app
