/*
 * Checks the game's authored data as a whole: names used in one place that must exist in another,
 * and rules on how entries fit together. installGameDataCheckers registers two checkers, which
 * checkData runs on a world after it has loaded the scenes. The second gathers facts from the raw
 * scene and template JSON, then compares them with the managers and lists it gets from that world.
 * Its checks share state and run in a fixed order: task lists record which triggers are fired and
 * which enemies are activated, and objectives and scenes are compared with those records
 * afterwards.
 */
#include "app/GameDataCheck.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "app/DataCheck.hpp"
#include "audio/SoundConst.hpp"
#include "audio/SoundManager.hpp"
#include "core/GameConsts.hpp"
#include "core/SystemConsts.hpp"
#include "engine/Animation.hpp"
#include "engine/Audio.hpp"
#include "engine/Json.hpp"
#include "engine/Reflection.hpp"
#include "engine/Render.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/World.hpp"
#include "enemies/EnemyBase.hpp"
#include "enemies/EnemyEnums.hpp"
#include "enemies/EnemyManager.hpp"
#include "inventory/ItemDropBase.hpp"
#include "inventory/ItemDropManager.hpp"
#include "levels/LevelController_Cinematic.hpp"
#include "levels/LevelManager.hpp"
#include "levels/PlayerDataManager.hpp"
#include "objectives/ObjectiveList.hpp"
#include "objectives/ObjectiveManager.hpp"
#include "player/PlayerEnums.hpp"
#include "scripting/DataAssets.hpp"
#include "scripting/TaskList.hpp"
#include "scripting/TaskManager.hpp"
#include "ui/UIEnums.hpp"
#include "weapons/WeaponEnums.hpp"

namespace app {

using namespace ns_Brindle;

namespace {

using Problems = std::vector<std::string>;

// A missing folder gives an empty list, so callers need no test of their own. The sort keeps the
// order of messages the same from run to run and settles which component counts as the first of
// its type.
std::vector<std::filesystem::path> jsonFilesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return out;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Text as the shortest readable form for a message.
std::string inQuotes(std::string_view text) { return "'" + std::string(text) + "'"; }

// Folds only the letters A to Z and leaves other bytes alone, whatever the locale. Both sides of a
// comparison must go through it.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// What the scene files provide to level scripts, found by walking their JSON.
// A name that a component field gives to something else (a sequence, an enemy), with its place.
struct NamedRef {
  std::string name;
  std::string path;
};

// One per scene file. Registered ids keep their case, because isRegisteredId compares them
// exactly, while the triggers are folded by lower before they are stored.
struct SceneFacts {
  std::string file;
  std::set<std::string> registeredIds;
  std::set<std::string> locationTriggers;  // lower case: triggers compare ignoring case
  std::vector<NamedRef> sequenceRefs;      // sequences the scene's components start
  std::vector<NamedRef> enemyRefs;         // enemy ids the scene's components act on
};

struct DataFacts {
  // The key is the file name without its extension, which is what a level's m_strSceneName is
  // looked up by.
  std::map<std::string, SceneFacts> scenes;  // by scene name
  std::set<std::string> tipIds;
  std::set<std::string> loadingPages;
  // The first component of each type, with its file and JSON path (for messages).
  struct Located {
    std::string file;
    std::string path;
  };
  // Keyed by the type without its namespace prefix, as componentType returns it, so where() must
  // be given that short form.
  std::map<std::string, Located> firstComponent;
  // Problems found while walking scenes and templates (keypad codes, enemy tuning).
  std::vector<std::string> problems;
};

// Fields of scene components that start a task sequence of the level.
constexpr std::string_view kSequenceFields[] = {"m_strTriggerSequenceOnInteract", "m_strSequenceToTrigger",
                                                "m_strTriggerSeqOnEnter", "m_strTaskOnBlast"};
// Fields of scene components that fire an objective trigger.
constexpr std::string_view kTriggerFields[] = {"m_strObjectiveTriggerID", "m_strObjectiveTrigger",
                                               "m_strObjectiveTriggerOnSmash"};

// Strips the game's namespace prefix if it is there, so the full and the short spelling of a type
// compare equal. A missing type, or one that is not text, gives an empty text.
std::string componentType(const engine::Json& c) {
  const engine::Json* t = engine::jsonFind(c, "type");
  if (!t || !t->is_string()) return {};
  std::string type = t->get<std::string>();
  const std::string prefix(SystemConsts::NAMESPACE_BRINDLE);
  if (type.rfind(prefix, 0) == 0) type = type.substr(prefix.size());
  return type;
}

// A missing field, a field of another kind and an empty text all come back as empty, so callers
// treat them alike as "names nothing".
std::string textField(const engine::Json& c, std::string_view key) {
  const engine::Json* v = engine::jsonFind(c, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// A keypad is solved by pressing each key once per attempt (a pressed key stays off until the
// attempt ends), so a code must use distinct digits.
void checkKeypadCode(const engine::Json& c, const std::string& file, const std::string& cp, DataFacts& facts) {
  // Collects the digits in order of entry. Codes 1, 2, 1 build the text 121; the second 1 is
  // refused by the set, which marks the code as repeated, and the message then quotes '121'.
  const engine::Json* entries = engine::jsonFind(c, "m_lstKeypadEntries");
  if (!entries || !entries->is_array()) return;
  std::set<long long> digits;
  std::string code;
  bool repeated = false;
  for (const engine::Json& e : *entries) {
    const engine::Json* d = e.is_object() ? engine::jsonFind(e, "m_iPreSetCode") : nullptr;
    if (!d || !d->is_number_integer()) continue;  // the loader reports a bad entry
    const long long digit = d->get<long long>();
    code += std::to_string(digit);
    // A number outside 0 to 9 is reported at once and still joins the code, so the message about
    // repeats shows the code as authored.
    if (digit < 0 || digit > 9)
      facts.problems.push_back(file + ": " + cp + ".m_lstKeypadEntries: " + std::to_string(digit) + " is not a key of the keypad (0-9)");
    // Once a digit has come back the flag stays set, whatever the later entries hold.
    repeated = !digits.insert(digit).second || repeated;
  }
  if (repeated)
    facts.problems.push_back(file + ": " + cp + ".m_lstKeypadEntries: code " + inQuotes(code) +
                             " repeats a digit, but each key can be pressed only once per attempt");
}

// Enemy tuning that has no sound default: a melee enemy strikes from its damage radius (the
// default reaches across a room), and a mobile enemy without an alert time never calms down.
void checkEnemyTuning(const engine::Json& c, const std::string& type, const std::string& file, const std::string& cp,
                      DataFacts& facts) {
  // Both tests ask only whether the field is present, not whether its value makes sense. The
  // mobile types include the melee ones, so a zombie lacking both fields gives two messages and a
  // shooter at most one.
  const bool melee = type == "EnemyZombie" || type == "EnemySentinel";
  const bool mobile = melee || type == "EnemyShooter";
  if (melee && !engine::jsonFind(c, "m_fMaxDamagePlayerDamageRadius"))
    facts.problems.push_back(file + ": " + cp + ": melee enemy " + type + " must set m_fMaxDamagePlayerDamageRadius (its strike reach)");
  if (mobile && !engine::jsonFind(c, "m_fMaxAlertTime"))
    facts.problems.push_back(file + ": " + cp + ": mobile enemy " + type + " must set m_fMaxAlertTime");
}

// Declared ahead because walkObject and walkObjects call each other: an object walks its list of
// children, and a list walks each of its objects.
void walkObjects(const engine::Json& objects, const std::string& path, const std::string& file, SceneFacts& scene,
                 DataFacts& facts);

// One object and its children; `p` is its JSON path ("" for a template's root).
void walkObject(const engine::Json& o, const std::string& p, const std::string& file, SceneFacts& scene, DataFacts& facts) {
  {
    if (const engine::Json* comps = engine::jsonFind(o, "components"); comps && comps->is_array()) {
      for (std::size_t j = 0; j < comps->size(); ++j) {
        const engine::Json& c = (*comps)[j];
        if (!c.is_object()) continue;
        const std::string type = componentType(c);
        const std::string cp = engine::jsonPathJoin(engine::jsonPathJoin(p, "components"), j);
        // emplace keeps an entry that is already there, so the first component met stays.
        // gatherFacts walks the sorted scenes before the templates, so a template is named only
        // for a type that no scene uses.
        facts.firstComponent.emplace(type, DataFacts::Located{file, cp});
        checkKeypadCode(c, file, cp, facts);
        checkEnemyTuning(c, type, file, cp, facts);
        // Looked up on components of all types, since any of them may carry one of these fields.
        // The JSON path of the field is kept so that checkSceneNames can point at the exact place.
        for (std::string_view f : kSequenceFields)
          if (std::string seq = textField(c, f); !seq.empty())
            scene.sequenceRefs.push_back({seq, engine::jsonPathJoin(cp, f)});
        for (std::string_view f : kTriggerFields)
          if (std::string trig = textField(c, f); !trig.empty()) scene.locationTriggers.insert(lower(trig));
        // On these five types the field is not taken as a reference to an enemy. On any other
        // component it is, and checkSceneNames then wants a TaskEnemy that activates that id.
        if (type != "EnemyZombie" && type != "EnemySentinel" && type != "EnemyShooter" && type != "AutomatedTurret" &&
            type != "ProximityBomb")
          if (std::string enemy = textField(c, "m_strEnemyID"); !enemy.empty())
            scene.enemyRefs.push_back({enemy, engine::jsonPathJoin(cp, "m_strEnemyID")});
        if (type == "RegisteredGameObject") scene.registeredIds.insert(textField(c, "m_strRegisteredID"));
        // This component has no trigger field for the loop above to find. Adding its constant here
        // keeps objectives that wait for the end of the cinematic from being reported as never
        // fired.
        if (type == "LevelController_Cinematic") scene.locationTriggers.insert(lower(LevelController_Cinematic::OBJ_TRIGGER_END_CINEMATIC));
        if (type == "UI_TipEntity") facts.tipIds.insert(textField(c, "m_strTipID"));
        // Only a component that has the field adds a page. With textField each component without
        // it would add an empty text, and a task with an empty Code would then pass as naming a
        // page.
        if (const engine::Json* id = engine::jsonFind(c, "m_strLoadingPanelID"); id && id->is_string())
          facts.loadingPages.insert(id->get<std::string>());
      }
    }
    if (const engine::Json* kids = engine::jsonFind(o, "children")) walkObjects(*kids, engine::jsonPathJoin(p, "children"), file, scene, facts);
  }
}

// Anything but an array is passed over, and so are entries that are not objects. Skipped entries
// still count in the index, so the paths in messages match the file.
void walkObjects(const engine::Json& objects, const std::string& path, const std::string& file, SceneFacts& scene,
                 DataFacts& facts) {
  if (!objects.is_array()) return;
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (objects[i].is_object()) walkObject(objects[i], engine::jsonPathJoin(path, i), file, scene, facts);
}

// Scenes come first because firstComponent keeps the earliest find. A file that does not parse to
// an object adds no facts; only this checker's view of it is lost, as the loop goes on with the
// next file.
DataFacts gatherFacts(const std::filesystem::path& dataRoot) {
  DataFacts facts;
  for (const auto& file : jsonFilesIn(dataRoot / "scenes")) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<engine::Json> parsed = engine::parseJson(text);  // bounded nesting: walkObjects recurses
    if (!parsed || !parsed->is_object()) continue;  // reported by the scene check
    const engine::Json& doc = *parsed;
    // The entry is made even for a scene without objects, so the scene is known but provides
    // nothing. The reference stays valid while more scenes are added, since a map does not move
    // its elements.
    SceneFacts& scene = facts.scenes[file.stem().string()];
    scene.file = file.string();
    if (const engine::Json* objects = engine::jsonFind(doc, "objects")) walkObjects(*objects, "objects", scene.file, scene, facts);
  }
  // Templates: one object tree each; only their own rules (keypads, enemy tuning) apply here.
  for (const auto& file : jsonFilesIn(dataRoot / "templates")) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<engine::Json> parsed = engine::parseJson(text);
    if (!parsed || !parsed->is_object()) continue;
    // Takes the facts that belong to one scene, such as triggers and registered ids, and is thrown
    // away: a template lies in no scene by itself. Tips, loading pages and first components go
    // into the shared facts and are kept.
    SceneFacts ignored;
    walkObject(*parsed, "", file.string(), ignored, facts);
  }
  return facts;
}

// Asset catalogues that scene data reads lazily: read them now so their own errors show even
// when nothing names them.
void checkAssetCatalogues(engine::World& world, const std::filesystem::path& dataRoot, Problems&, int& filesChecked) {
  // The problem list is left unnamed because nothing is added to it here. Errors from these reads
  // show through the world's log, which checkData empties into its own list after each checker.
  std::error_code ec;
  // Only the catalogues that exist are counted as checked files; a missing one is not reported
  // here.
  for (const char* name : {"audio.json", "sprites.json", "materials.json"})
    if (std::filesystem::is_regular_file(dataRoot / name, ec)) ++filesChecked;
  world.assets().find<engine::AudioClip>("");
  world.assets().find<engine::Sprite>("");
  world.assets().find<engine::Material>("");
  for (const auto& file : jsonFilesIn(dataRoot / "animators")) {
    ++filesChecked;
    // Each controller is asked for by its file name without extension, so one that no object uses
    // is read as well.
    world.assets().find<engine::AnimatorControllerDef>(file.stem().string());
  }
}

// Holds the facts, lists and name sets that the checks share. An object is meant for a single run:
// the sets only grow, and a second run would add its findings to those of the first.
class ScriptChecker {
public:
  // The scene and template files are read here, before run starts. The world and the problem list
  // belong to the caller and must outlive the checker.
  ScriptChecker(engine::World& world, const std::filesystem::path& dataRoot, Problems& problems)
      : world_(world), problems_(problems), facts_(gatherFacts(dataRoot)) {}

  // The order of the calls matters. collectCatalogue fills the name sets that the later checks
  // look into; checkTaskList fills the triggers and enemies that checkObjectiveList and
  // checkSceneNames read; checkObjectiveList fills the groups that checkStatesCanEnd reads. Moving
  // a reader ahead of its writer would report names that are in fact there.
  void run(int& filesChecked) {
    filesChecked += static_cast<int>(jsonFilesIn(world_.dataRoot() / DataAssets::RESOURCES_FOLDER / TaskManager::TASK_LIST_ASSETS_PATH).size());
    filesChecked += static_cast<int>(
        jsonFilesIn(world_.dataRoot() / DataAssets::RESOURCES_FOLDER / ObjectiveManager::OBJECTIVE_LIST_ASSETS_PATH).size());
    taskLists_ = TaskList::LoadAll(world_);
    objectiveLists_ = ObjectiveList::LoadAll(world_);
    for (TaskList& list : taskLists_) list.initialize();
    for (ObjectiveList& list : objectiveLists_) list.initialize();

    collectCatalogue();
    checkCatalogue();
    checkPlayerData();
    checkAudio();
    checkLevelsHaveTaskLists();
    // All the task lists must be done before the first objective list, because a trigger fired
    // from the common list counts for each level.
    for (const TaskList& list : taskLists_) checkTaskList(list);
    for (const ObjectiveList& list : objectiveLists_) checkObjectiveList(list);
    checkStatesCanEnd();
    checkSceneNames();
    checkListShapes();
    // Keypad and tuning problems were found while the facts were gathered in the constructor. They
    // join the caller's list last, after the checks above.
    problems_.insert(problems_.end(), facts_.problems.begin(), facts_.problems.end());
  }

private:
  // Builds the "file: path: message" form of DataCheckResult. An empty path stands for the
  // document itself and is written as (root).
  void problem(const std::string& file, const std::string& path, const std::string& message) {
    problems_.push_back(file + ": " + (path.empty() ? std::string("(root)") : path) + ": " + message);
  }

  // Gives the place to blame for a manager's data. When no file holds a component of the type, the
  // message points to the Init scene, with an empty path.
  DataFacts::Located where(const std::string& type) const {
    auto it = facts_.firstComponent.find(type);
    return it == facts_.firstComponent.end() ? DataFacts::Located{"scenes/Init.json", ""} : it->second;
  }

  // ---- the level catalogue ----
  void collectCatalogue() {
    // The managers are looked up in the live world, not in the JSON, so their fields are as the
    // loader filled them. The first of each kind is used, and the pointer stays null when there is
    // none.
    auto managers = world_.findAll<LevelManager>();
    if (!managers.empty()) levels_ = managers.front();
    auto data = world_.findAll<PlayerDataManager>();
    if (!data.empty()) playerData_ = data.front();
    auto sounds = world_.findAll<SoundManager>();
    if (!sounds.empty()) sound_ = sounds.front();
    if (!levels_) return;
    for (const LevelData& level : levels_->m_lstLevelData) {
      levelNames_.insert(level.m_strLevelName);
      for (const SubLevelData& sub : level.m_lstSubLevels) {
        // Level L1 with sub-level Start gives the state L1_Start. The exact name goes into states_
        // with its level, the folded one into statesLower_, because some checks match case and
        // others do not.
        const std::string state = level.m_strLevelName + "_" + sub.m_strSubLevelName;
        states_[state] = level.m_strLevelName;
        statesLower_.insert(lower(state));
      }
    }
    if (auto drops = world_.findAll<ItemDropManager>(); !drops.empty()) {
      // Tells "no manager found" from "a manager without pools". In the first case
      // checkGameplayTask does not test item types at all; in the second it reports each type a
      // task activates.
      itemPoolsKnown_ = true;
      for (const auto& drop : drops.front()->m_lstItemDropObjects)
        if (const ItemDropBase* d = drop.get()) itemPools_.insert(d->getItemType());
    }
    if (auto enemies = world_.findAll<EnemyManager>(); !enemies.empty()) {
      // Works as itemPoolsKnown_ does: enemy types are tested against the pools only when a
      // manager was there to list them. Null entries in its list are passed over.
      enemyPoolsKnown_ = true;
      for (const auto& templ : enemies.front()->m_lstEnemyTemplates)
        if (const EnemyBase* e = templ.get()) enemyPools_.insert(e->m_EnemyType);
    }
    if (sound_)
      for (const AudioData& clip : sound_->m_lstAudioData) clipIds_.insert(clip.m_strAudioID);
  }

  // Ignores case, unlike the lookups in states_. Sequence hooks and objective groups use states_
  // itself, because those names are matched exactly.
  bool isState(std::string_view name) const { return statesLower_.count(lower(name)) > 0; }

  void checkCatalogue() {
    const auto at = where("LevelManager");
    if (!levels_) {
      problem(at.file, "", "no LevelManager: the game has no level catalogue");
      return;
    }
    // Level names are compared without case, so L1 and l1 count as the same level.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < levels_->m_lstLevelData.size(); ++i) {
      const LevelData& level = levels_->m_lstLevelData[i];
      const std::string lp = engine::jsonPathJoin(engine::jsonPathJoin(at.path, "m_lstLevelData"), i);
      // The underscore joins the two halves of a state name, so neither half may contain one.
      // Level A_B with sub-level C and level A with sub-level B_C would both give the state A_B_C.
      if (level.m_strLevelName.empty() || level.m_strLevelName.find('_') != std::string::npos)
        problem(at.file, lp + ".m_strLevelName", "level name " + inQuotes(level.m_strLevelName) + " is empty or contains '_'");
      if (!seen.insert(lower(level.m_strLevelName)).second)
        problem(at.file, lp + ".m_strLevelName", "a second level named " + inQuotes(level.m_strLevelName));
      // An empty scene name is not excused here, while an empty m_strLoadNextLevelOnComplete just
      // below is allowed and means that no state is named.
      if (!world_.hasScene(level.m_strSceneName))
        problem(at.file, lp + ".m_strSceneName", "no scene file for " + inQuotes(level.m_strSceneName));
      if (!level.m_strLoadNextLevelOnComplete.empty() && !isState(level.m_strLoadNextLevelOnComplete))
        problem(at.file, lp + ".m_strLoadNextLevelOnComplete",
                inQuotes(level.m_strLoadNextLevelOnComplete) + " is not a state of the catalogue");
      // Made anew for each level: two levels may both have a sub-level Start, since the level name
      // keeps their states apart.
      std::set<std::string> subs;
      for (std::size_t j = 0; j < level.m_lstSubLevels.size(); ++j) {
        const SubLevelData& sub = level.m_lstSubLevels[j];
        const std::string sp = engine::jsonPathJoin(engine::jsonPathJoin(lp, "m_lstSubLevels"), j);
        if (sub.m_strSubLevelName.empty() || sub.m_strSubLevelName.find('_') != std::string::npos)
          problem(at.file, sp + ".m_strSubLevelName",
                  "sub-level name " + inQuotes(sub.m_strSubLevelName) + " is empty or contains '_'");
        if (!subs.insert(lower(sub.m_strSubLevelName)).second)
          problem(at.file, sp + ".m_strSubLevelName", "a second sub-level named " + inQuotes(sub.m_strSubLevelName));
        if (sub.m_SubLevelSaveEntryType != PLAYER_KEYS::_VELDRUN_NONE) {
          // The entry must pass three tests: it exists, it holds text, and it is saved into the
          // device data. Failing any of them gives the same message.
          const PlayerDataEntry* e = entryFor(sub.m_SubLevelSaveEntryType);
          if (!e || e->m_EntryType != EntryType::EntryType_STRING || !e->m_bIsSavedIntoDeviceData)
            problem(at.file, sp + ".m_SubLevelSaveEntryType",
                    "save key " + inQuotes(engine::enumName(sub.m_SubLevelSaveEntryType)) +
                        " has no persistent text entry in the player data");
          if (!sub.m_bIsCheckpointLevel)
            problem(at.file, sp + ".m_SubLevelSaveEntryType", "a save key on a sub-level that is not a checkpoint is never written");
        } else if (sub.m_bIsCheckpointLevel &&
                   sub.m_LoadDataType == SUB_LEVEL_SAVE_LOAD_DATA_TYPE::LOAD_FROM_PREVIOUS_LEVEL) {
          problem(at.file, sp + ".m_SubLevelSaveEntryType",
                  "a checkpoint that takes the previous sub-level's state needs a save key, or a restart loses that state");
        }
        // Advancing applies the sub-level's state: authored data there would wipe what the
        // player picked up in the sub-levels before.
        if (j > 0 && sub.m_LoadDataType != SUB_LEVEL_SAVE_LOAD_DATA_TYPE::LOAD_FROM_PREVIOUS_LEVEL)
          problem(at.file, sp + ".m_LoadDataType",
                  "sub-level " + inQuotes(sub.m_strSubLevelName) +
                      " is reached by advancing and must take the previous sub-level's state (LOAD_FROM_PREVIOUS_LEVEL)");
        const std::string& clip = sub.m_strLvlSpecificAmbientAudioClipID;
        if (!clip.empty() && sound_ && !clipIds_.count(clip))
          problem(at.file, sp + ".m_strLvlSpecificAmbientAudioClipID", "clip " + inQuotes(clip) + " is not in the sound catalogue");
        // Asking for new audio needs a clip to play. This test does not depend on a sound manager,
        // while the one above needs its catalogue to compare with.
        if (clip.empty() && sub.m_AmbientAudPlayCriteria == AUDIO_PLAY_CRITERIA::PLAY_NEW_AUDIO)
          problem(at.file, sp + ".m_strLvlSpecificAmbientAudioClipID", "PLAY_NEW_AUDIO without a clip");
      }
    }
    // These names are constants in the code, so renaming such a state in the data alone breaks the
    // match. Case is ignored here, and each missing state gets its own message.
    for (std::string_view state : {GameConsts::STATE_NAME_HOME, GameConsts::STATE_NAME_NEW_GAME, GameConsts::STATE_NAME_TRAINING,
                                   GameConsts::STATE_NAME_FIRST_LEVEL, GameConsts::STATE_NAME_LAST_LEVEL,
                                   GameConsts::STATE_NAME_TESTING1_LEVEL})
      if (!isState(state)) problem(at.file, at.path + ".m_lstLevelData", "the game needs the state " + inQuotes(state));
  }

  // Returns the first entry with the key, or null when there is no such entry or no
  // PlayerDataManager. The pointer leads into the manager's own list.
  const PlayerDataEntry* entryFor(PLAYER_KEYS key) const {
    if (!playerData_) return nullptr;
    for (const PlayerDataEntry& e : playerData_->m_lstPlayerDataEntries)
      if (e.m_PlayerKeyType == key) return &e;
    return nullptr;
  }

  void checkPlayerData() {
    const auto at = where("PlayerDataManager");
    if (!playerData_) {
      problem(at.file, "", "no PlayerDataManager: nothing can be saved");
      return;
    }
    struct Need {
      PLAYER_KEYS key;
      EntryType type;
    };
    // The checkpoint must be stored as text and the number of completed games as an integer. An
    // entry of the right key but the wrong type, or one that is not saved to the device, is
    // reported like a missing one.
    for (Need n : {Need{PLAYER_KEYS::_VELDRUN_CHECKPOINT_LEVEL, EntryType::EntryType_STRING},
                   Need{PLAYER_KEYS::_VELDRUN_GAMES_COMPLETED, EntryType::EntryType_INT}}) {
      const PlayerDataEntry* e = entryFor(n.key);
      if (!e || e->m_EntryType != n.type || !e->m_bIsSavedIntoDeviceData)
        problem(at.file, at.path + ".m_lstPlayerDataEntries",
                "the game needs a persistent " + std::string(engine::enumName(n.type)) + " entry " +
                    inQuotes(engine::enumName(n.key)));
    }
  }

  void checkAudio() {
    const auto at = where("SoundManager");
    if (!sound_) {
      problem(at.file, "", "no SoundManager: no sound can play");
      return;
    }
    // Clip ids are compared with their case, unlike level names, so Click and click are two
    // entries here.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < sound_->m_lstAudioData.size(); ++i) {
      const AudioData& a = sound_->m_lstAudioData[i];
      const std::string p = engine::jsonPathJoin(engine::jsonPathJoin(at.path, "m_lstAudioData"), i);
      if (!seen.insert(a.m_strAudioID).second) problem(at.file, p + ".m_strAudioID", "a second entry " + inQuotes(a.m_strAudioID));
      if (!a.m_AudClip) problem(at.file, p + ".m_AudClip", "entry " + inQuotes(a.m_strAudioID) + " has no clip");
    }
    // Clips the code plays by name.
    for (std::string_view id : {SoundConst::AUD_CLIP_CURSOR_CLICK, SoundConst::AUD_CLIP_ITEM_PICKUP, SoundConst::AUD_CLIP_HELMET_PICKUP,
                                SoundConst::AUD_CLIP_ALERT_AMBIENT, SoundConst::AUD_CLIP_AMBIENT,
                                SoundConst::AUD_CLIP_DEFAULT_AMBIENT_AUDIO, SoundConst::AUD_CLIP_TURRET_FIRE,
                                SoundConst::AUD_CLIP_TURRET_LEVER, SoundConst::AUD_CLIP_TURRET_TRIG_ACTIVATE,
                                SoundConst::AUD_CLIP_DOOR_OPEN, SoundConst::AUD_CLIP_DOOR_CLOSE, SoundConst::AUD_CLIP_DRAWER_OPEN,
                                SoundConst::AUD_CLIP_KEYPAD_CLICK, SoundConst::AUD_CLIP_KEYPAD_WRONG_CODE,
                                SoundConst::AUD_CLIP_KEYPAD_CORRECT_CODE, SoundConst::AUD_CLIP_PROXIMITY_BOMB_ARMED,
                                SoundConst::AUD_CLIP_PROXIMITY_BOMB_BLAST, SoundConst::AUD_CLIP_PLAYER_CONCRETE_FOOTSTEPS})
      if (!clipIds_.count(std::string(id)))
        problem(at.file, at.path + ".m_lstAudioData", "the code plays " + inQuotes(id) + ", which is not in the catalogue");
  }

  // ---- task lists ----
  bool isCommon(const std::string& name) const { return name == TaskManager::TASK_LIST_NAME_COMMON; }

  // Every level of the catalogue runs its states' hooks from its own list: without one the game
  // stalls in its first state with nothing said at load.
  void checkLevelsHaveTaskLists() {
    // A missing folder is reported once and ends the check. Going on would repeat the same cause
    // for each level of the catalogue.
    const std::filesystem::path folder = world_.dataRoot() / DataAssets::RESOURCES_FOLDER / TaskManager::TASK_LIST_ASSETS_PATH;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
      problem(folder.string(), "", "no task list folder: no level has a script");
      return;
    }
    if (!levels_) return;
    const auto at = where("LevelManager");
    for (std::size_t i = 0; i < levels_->m_lstLevelData.size(); ++i) {
      const std::string& level = levels_->m_lstLevelData[i].m_strLevelName;
      // An empty level name is already reported by checkCatalogue. The name of the list must equal
      // the level's exactly, including case.
      if (level.empty() || taskListFor(level)) continue;
      problem(at.file, engine::jsonPathJoin(engine::jsonPathJoin(at.path, "m_lstLevelData"), i) + ".m_strLevelName",
              "level " + inQuotes(level) + " has no task list (no m_strName " + inQuotes(level) + " in " +
                  std::string(DataAssets::RESOURCES_FOLDER) + "/" + std::string(TaskManager::TASK_LIST_ASSETS_PATH) + ")");
    }
  }

  // The pointer leads into taskLists_, which must not grow or shrink while it is in use; run fills
  // that vector once, before the checks. The first list of the name wins.
  const TaskList* taskListFor(std::string_view name) const {
    for (const TaskList& l : taskLists_)
      if (l.m_strName == name) return &l;
    return nullptr;
  }

  // A sequence id that a list of the level (or the common list) defines.
  bool hasSequence(const std::string& level, std::string_view id) const {
    // Either list is enough, and either may be missing. A sequence in another level's list does
    // not count.
    const TaskList* own = taskListFor(level);
    const TaskList* common = taskListFor(TaskManager::TASK_LIST_NAME_COMMON);
    return (own && own->find(id)) || (common && common->find(id));
  }

  static bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
  }

  // Returns the first value with the key. A missing attribute and an empty one look the same, so a
  // caller that must tell them apart has to search the attributes itself, as checkFunctionCall
  // does. The view is valid only while the task lives.
  static std::string_view attribute(const ScriptableTask& task, std::string_view key) {
    for (const auto& a : task.m_lstTaskAttributes)
      if (a.m_strKey == key) return a.m_strValue;
    return {};
  }

  // Null when there is no catalogue, when no level has the name, or when the level's scene gave no
  // facts. Callers must test for it.
  const SceneFacts* sceneOfLevel(const std::string& level) const {
    if (!levels_) return nullptr;
    for (const LevelData& l : levels_->m_lstLevelData)
      if (l.m_strLevelName == level) {
        auto it = facts_.scenes.find(l.m_strSceneName);
        return it == facts_.scenes.end() ? nullptr : &it->second;
      }
    return nullptr;
  }

  // Ids of the Init scene count for all lists. Beyond those, a level's list may use only the ids
  // of its own scene, while the common list may use an id from any scene, as it is tied to no
  // single level.
  bool isRegisteredId(const std::string& level, std::string_view id) const {
    auto has = [&](const SceneFacts* s) { return s && s->registeredIds.count(std::string(id)); };
    auto init = facts_.scenes.find(std::string(SystemConsts::SCENE_NAME_INIT_SCENE));
    if (init != facts_.scenes.end() && has(&init->second)) return true;
    if (isCommon(level)) {
      for (const auto& [name, scene] : facts_.scenes)
        if (has(&scene)) return true;
      return false;
    }
    return has(sceneOfLevel(level));
  }

  // Checks the sequence ids, which double as hooks by their ending, and then hands each task to
  // checkTask. That call also records triggers and enemies, so it must be reached even for a
  // sequence with a bad id.
  void checkTaskList(const TaskList& list) {
    const std::string& file = list.m_strAssetFile;
    const std::string& name = list.m_strName;
    if (!isCommon(name) && levels_ && !levelNames_.count(name))
      problem(file, "m_strName", "task list " + inQuotes(name) + " belongs to no level of the catalogue");
    for (std::size_t s = 0; s < list.m_lstSequences.size(); ++s) {
      const ScriptableSequence& seq = list.m_lstSequences[s];
      const std::string sp = engine::jsonPathJoin("m_lstSequences", s);
      const std::string& id = seq.m_strSequenceID;
      const bool onBegin = endsWith(id, TaskManager::TASK_POSTFIX_ON_BEGIN);
      const bool onEnd = endsWith(id, TaskManager::TASK_POSTFIX_ON_END);
      const bool onListStart = endsWith(id, TaskManager::TASK_POSTFIX_ON_LIST_START);
      const bool onListEnd = endsWith(id, TaskManager::TASK_POSTFIX_ON_LIST_END);
      if (onBegin || onEnd) {
        // Cutting the ending off the id leaves the state's name: if the ending were _End,
        // L1_Start_End would leave L1_Start.
        const std::string state = id.substr(0, id.size() - (onBegin ? TaskManager::TASK_POSTFIX_ON_BEGIN.size()
                                                                     : TaskManager::TASK_POSTFIX_ON_END.size()));
        auto it = states_.find(state);
        // The common list may hook a state of any level, a level's list only its own states.
        // Without a catalogue there is nothing to compare with and the test is skipped.
        if (levels_ && (it == states_.end() || (!isCommon(name) && it->second != name)))
          problem(file, sp + ".m_strSequenceID", "hook " + inQuotes(id) + " names no state of level " + inQuotes(name) +
                                                      " (state names are matched exactly)");
      }
      if ((onListStart || onListEnd) && !isCommon(name)) {
        // For the hooks of a whole list the part before the ending is the list's name, not a
        // state. The common list is exempt from this rule.
        const std::string owner = id.substr(0, id.size() - (onListStart ? TaskManager::TASK_POSTFIX_ON_LIST_START.size()
                                                                         : TaskManager::TASK_POSTFIX_ON_LIST_END.size()));
        if (owner != name) problem(file, sp + ".m_strSequenceID", "hook " + inQuotes(id) + " is not named after its list " + inQuotes(name));
      }
      // A state's first tasks must wait for the scene's own listeners of the state start.
      if (onBegin && (seq.m_lstTasks.empty() || seq.m_lstTasks.front().m_strTaskType != "TaskWait" ||
                      attribute(seq.m_lstTasks.front(), "WaitTime") != "0"))
        problem(file, sp + ".m_lstTasks", inQuotes(id) + " must start with a TaskWait of \"0\"");
      for (std::size_t t = 0; t < seq.m_lstTasks.size(); ++t) {
        const ScriptableTask& task = seq.m_lstTasks[t];
        const std::string tp = engine::jsonPathJoin(engine::jsonPathJoin(sp, "m_lstTasks"), t);
        // Looks at every task of the sequence, not just the first, so each wait gets a message of
        // its own.
        if ((onEnd || onListEnd) && task.m_strTaskType == "TaskWait")
          problem(file, tp, inQuotes(id) + " is stopped by the next state change: it must not wait");
        checkTask(list, task, file, tp);
      }
    }
  }

  // Does two jobs: it reports bad attributes, and it records what the task will fire or spawn for
  // the checks that follow. The task type decides which attributes are looked at, and a type not
  // named here passes without a message.
  void checkTask(const TaskList& list, const ScriptableTask& task, const std::string& file, const std::string& tp) {
    const std::string& type = task.m_strTaskType;
    const std::string level = list.m_strName;
    // checkGameplayTask gets no list name, so the current one is left here for it to file item
    // triggers under.
    levelOf_ = level;
    // An empty id passes, because not all tasks need an object. Where one is required the caller
    // tests for empty first, as the Door and Smashable codes do.
    auto checkId = [&](std::string_view key) {
      std::string_view id = attribute(task, key);
      if (!id.empty() && !isRegisteredId(level, id))
        problem(file, tp, std::string(key) + " " + inQuotes(id) + " is not a registered object of the level's scene or of Init");
    };
    if (type == "TaskGameObject" || type == "TaskSetTransform" || type == "TaskAnimation") checkId("GameObject_ID");
    // Recorded before the rest of the task is tested, so a TaskEnemy with another mistake still
    // counts as activating its enemy and does not cause a second message in checkSceneNames.
    if (type == "TaskEnemy" && attribute(task, "Code") == "Activate")
      spawnedEnemies_[level].insert(lower(attribute(task, "Enemy_ID")));
    if (type == "TaskSetTransform") checkId("ParentGameObject_ID");
    if (type == "TaskAudio") {
      std::string_view clip = attribute(task, "AudClip");
      if (!clip.empty() && sound_ && !clipIds_.count(std::string(clip)))
        problem(file, tp, "clip " + inQuotes(clip) + " is not in the sound catalogue");
      checkId("GameObjID");
    }
    if (type == "TaskUserInterface") {
      std::string_view ui = attribute(task, "UI");
      // The panel type decides how Code is read, so nothing more can be checked once it is
      // unknown.
      const std::optional<UI_TYPE> parsed = engine::parseEnum<UI_TYPE>(ui);
      if (!parsed) {
        problem(file, tp, "UI " + inQuotes(ui) + " is not a panel type");
        return;
      }
      const UI_TYPE uiType = *parsed;
      std::string_view command = attribute(task, "Command");
      if (command != "Show" && command != "Hide") problem(file, tp, "Command " + inQuotes(command) + " is neither Show nor Hide");
      std::string_view code = attribute(task, "Code");
      // Code matters only when the panel is shown; a Hide may leave it out. Tips and loading pages
      // are the two panel types whose codes are looked up.
      if (command == "Show" && uiType == UI_TYPE::TRAINING_TIPS && !facts_.tipIds.count(std::string(code)))
        problem(file, tp, "tip " + inQuotes(code) + " is not a tip of the tips panel");
      if (command == "Show" && uiType == UI_TYPE::LOADING_PANEL && !facts_.loadingPages.count(std::string(code)))
        problem(file, tp, "loading page " + inQuotes(code) + " is not a page of the loading panel");
    }
    if (type == "TaskFunctionCall") checkFunctionCall(level, task, file, tp);
    if (type == "TaskTriggerObjective") {
      std::string_view trigger = attribute(task, "TriggerID");
      if (trigger.empty()) problem(file, tp, "TriggerID is empty");
      else firedTriggers_[level].insert(lower(trigger));
    }
    if (type == "TaskPlayer" || type == "TaskWeapon" || type == "TaskItem" || type == "TaskEnemy" ||
        type == "TaskEnvironmentInteraction")
      checkGameplayTask(task, file, tp, checkId);
  }

  // A name under `key` that is not empty must name an enumerator of E.
  template <class E>
  bool checkEnum(const ScriptableTask& task, std::string_view key, std::string_view enumName, const std::string& file,
                 const std::string& tp) {
    // An empty text counts as good and returns true. A caller that goes on to parse the value must
    // therefore refuse an empty text itself, before this call.
    std::string_view text = attribute(task, key);
    if (text.empty() || engine::parseEnum<E>(text)) return true;
    problem(file, tp, std::string(key) + " " + inQuotes(text) + " is not a name of " + std::string(enumName));
    return false;
  }

  // Handles the five types checkTask sends here. Code is tested first, as it decides which other
  // attributes are needed; a wrong code ends the check with a single message.
  template <class CheckId>
  void checkGameplayTask(const ScriptableTask& task, const std::string& file, const std::string& tp, CheckId& checkId) {
    const std::string& type = task.m_strTaskType;
    const std::string_view code = attribute(task, "Code");
    auto isCode = [&](std::initializer_list<std::string_view> codes) {
      return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    // Returns nothing, like the method around it, so "return badCode()" reports and leaves in one
    // statement. The same form is used with problem below.
    auto badCode = [&] { problem(file, tp, "Code " + inQuotes(code) + " is not a code of " + type); };
    if (type == "TaskPlayer") {
      if (!isCode({"SetPlayerState", "SetPlayerHealth", "InflictDamage"})) return badCode();
      checkEnum<PLAYER_STATE>(task, "PlayerState", "PLAYER_STATE", file, tp);
    } else if (type == "TaskWeapon") {
      if (!isCode({"SetCurrentCategory", "SetCategoryWeapon", "SetBulletCount"})) return badCode();
      checkEnum<WEAPON_CATEGORY_TYPE>(task, "CategoryType", "WEAPON_CATEGORY_TYPE", file, tp);
      checkEnum<WEAPON_TYPE>(task, "WeaponType", "WEAPON_TYPE", file, tp);
    } else if (type == "TaskItem") {
      if (!isCode({"Activate", "Deactivate", "ReturnAll", "Interaction"})) return badCode();
      // ReturnAll names no item type, so it must leave before the type is asked for.
      if (code == "ReturnAll") return;
      std::string_view itemType = attribute(task, "ItemType");
      if (itemType.empty()) return problem(file, tp, "Code " + inQuotes(code) + " needs an ItemType");
      if (!checkEnum<ITEM_TYPE>(task, "ItemType", "ITEM_TYPE", file, tp)) return;
      // Deactivate and Interaction need only a valid type. Pools, parent and trigger matter when
      // an item is activated.
      if (code != "Activate") return;
      // The parse has a value here, since an empty text and an unknown name have both returned
      // above. Moving this line up would dereference an empty optional.
      const ITEM_TYPE parsed = *engine::parseEnum<ITEM_TYPE>(itemType);
      if (itemPoolsKnown_ && !itemPools_.count(parsed))
        problem(file, tp, "item type " + inQuotes(itemType) + " has no drop pool in the item drop manager");
      checkId("ParentID");
      // The trigger belongs to the item the task activates, so it counts as fired by the script of
      // the list in levelOf_.
      if (std::string_view trigger = attribute(task, "ObjectiveTrigger"); !trigger.empty())
        firedTriggers_[levelOf_].insert(lower(trigger));
    } else if (type == "TaskEnemy") {
      if (!isCode({"Activate", "Deactivate", "ReturnAll"})) return badCode();
      // As with items, ReturnAll leaves before a type is asked for, and only Activate goes on to
      // the pool and turret tests.
      if (code == "ReturnAll") return;
      std::string_view enemyType = attribute(task, "EnemyType");
      if (enemyType.empty()) return problem(file, tp, "Code " + inQuotes(code) + " needs an EnemyType");
      if (!checkEnum<ENEMY_TYPE>(task, "EnemyType", "ENEMY_TYPE", file, tp)) return;
      if (code != "Activate") return;
      const ENEMY_TYPE parsed = *engine::parseEnum<ENEMY_TYPE>(enemyType);
      if (enemyPoolsKnown_ && !enemyPools_.count(parsed))
        problem(file, tp, "enemy type " + inQuotes(enemyType) + " has no enemy pool in the enemy manager");
      if (parsed == ENEMY_TYPE::AUTOMATED_TURRET) {
        std::string_view params = attribute(task, "Params");
        // Exactly one semicolon makes two pieces: 'a;b' passes, while 'a' has none and 'a;b;c' has
        // two, so both are reported. What the pieces hold is not looked at.
        if (params.empty() || std::count(params.begin(), params.end(), ';') != 1)
          problem(file, tp, "a turret needs Params as two pieces 'left;right', got " + inQuotes(params));
      }
    } else {
      // Only TaskEnvironmentInteraction is left for this branch. Its object id is required, so the
      // empty case is refused before checkId, which would let it pass.
      if (!isCode({"Door", "Smashable"})) return badCode();
      if (attribute(task, "GameObject_ID").empty()) return problem(file, tp, "GameObject_ID is empty");
      checkId("GameObject_ID");
    }
  }

  // Checks a call by names: class, method, argument count, then the object to call it on. An
  // unknown class or method ends the check, because the later tests need the method's details; the
  // others are all reported.
  void checkFunctionCall(const std::string& level, const ScriptableTask& task, const std::string& file,
                         const std::string& tp) {
    const std::string cls(attribute(task, "ClassName"));
    const std::string fn(attribute(task, "FunctionName"));
    // The attribute holds the class name without its namespace, so the prefix is put before it for
    // the lookup.
    const engine::TypeInfo* type = world_.types().find(std::string(SystemConsts::NAMESPACE_BRINDLE) + cls);
    if (!type) {
      problem(file, tp, "class " + inQuotes(cls) + " does not exist");
      return;
    }
    // Null stands for two cases, an overloaded name and no public method of that name.
    // isOverloaded is asked afterwards to choose the message.
    const engine::MethodInfo* method = type->findMethod(fn);
    if (!method) {
      problem(file, tp, type->isOverloaded(fn) ? "method " + inQuotes(cls + "." + fn) + " is overloaded"
                                               : "no public method " + inQuotes(fn) + " in class " + inQuotes(cls));
      return;
    }
    std::vector<std::string> params;
    std::string_view text = attribute(task, "Parameters");
    bool hasParams = false;
    // attribute() cannot tell a missing Parameters from an empty one, and the two differ: a
    // missing one gives no arguments, an empty one gives a single empty argument.
    for (const auto& a : task.m_lstTaskAttributes) hasParams = hasParams || a.m_strKey == "Parameters";
    if (hasParams) {
      std::size_t start = 0;
      while (true) {
        // Cuts at each comma and keeps empty pieces. The text "5,,x" is cut at 1 and 2 and gives
        // "5", "" and "x", three arguments. Spaces are not trimmed, and the last piece runs to the
        // end of the text.
        std::size_t comma = text.find(',', start);
        params.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
      }
    }
    if (params.size() != method->arity)
      problem(file, tp, inQuotes(cls + "." + fn) + " takes " + std::to_string(method->arity) + " argument(s), " +
                            std::to_string(params.size()) + " given");
    std::string_view object = attribute(task, "GameObject_ID");
    // A static method can do without an object. If one is named all the same, the next test still
    // wants it to be a registered object.
    if (object.empty() && !method->isStatic)
      problem(file, tp, inQuotes(cls + "." + fn) + " needs an instance, and no GameObject_ID is given");
    if (!object.empty() && !isRegisteredId(level, object))
      problem(file, tp, "GameObject_ID " + inQuotes(object) + " is not a registered object of the level's scene or of Init");
    // A call to this method fires a trigger just as TaskTriggerObjective does, so its argument is
    // recorded too. With another number of arguments the call is already reported and fires
    // nothing here.
    if (cls == "ObjectiveManager" && fn == "TriggerObjective" && params.size() == 1)
      firedTriggers_[level].insert(lower(params.front()));
  }

  // ---- objective lists ----
  void checkObjectiveList(const ObjectiveList& list) {
    // Runs after all the task lists, because it reads the triggers they recorded. It also fills
    // groups_ for checkStatesCanEnd.
    const std::string& file = list.m_strAssetFile;
    const std::string& name = list.m_strName;
    if (levels_ && !levelNames_.count(name))
      problem(file, "m_strName", "objective list " + inQuotes(name) + " belongs to no level of the catalogue");
    const SceneFacts* scene = sceneOfLevel(name);
    for (std::size_t g = 0; g < list.m_lstObjectiveGroup.size(); ++g) {
      const ScriptableObjectiveGroup& group = list.m_lstObjectiveGroup[g];
      const std::string gp = engine::jsonPathJoin("m_lstObjectiveGroup", g);
      auto state = states_.find(group.m_strID);
      // The state must exist and belong to this very level. A group that fails is not added to
      // groups_, so a state whose group id is misspelled is reported by checkStatesCanEnd as well.
      if (levels_ && (state == states_.end() || state->second != name))
        problem(file, gp + ".m_strID", "group " + inQuotes(group.m_strID) + " is not a state of level " + inQuotes(name) +
                                           " (group ids are matched exactly)");
      else
        groups_.insert(group.m_strID);
      for (std::size_t o = 0; o < group.m_lstScriptibeObjective.size(); ++o) {
        const ScriptableObjective& objective = group.m_lstScriptibeObjective[o];
        const std::string op = engine::jsonPathJoin(engine::jsonPathJoin(gp, "m_lstScriptibeObjective"), o);
        std::string sequence, trigger;
        // If a key appears twice the last value is used, whereas attribute() returns the first one
        // for tasks.
        for (const auto& a : objective.m_lstAttributes) {
          if (a.m_strKey == "SequenceOnComplete") sequence = a.m_strValue;
          if (a.m_strKey == "TriggerID") trigger = a.m_strValue;
        }
        if (!sequence.empty() && !hasSequence(name, sequence))
          problem(file, op, "SequenceOnComplete " + inQuotes(sequence) + " is in neither the level's task list nor " +
                                std::string(TaskManager::TASK_LIST_NAME_COMMON));
        // The authoring copy: a designer reads it as what runs.
        if (const std::string& copy = objective.m_strSeqOnComplete; !copy.empty() && !hasSequence(name, copy))
          problem(file, op + ".m_strSeqOnComplete", inQuotes(copy) + " is in neither the level's task list nor " +
                                                        std::string(TaskManager::TASK_LIST_NAME_COMMON));
        if (objective.m_strType == "ObjectiveTrigger") {
          const std::string t = lower(trigger);
          // The scene's triggers and the scripts' triggers were both stored in lower case, so the
          // folded text can be looked up in each. A level without a known scene has only its
          // scripts to fire it.
          const bool fromScene = scene && scene->locationTriggers.count(t);
          const bool fromScript = firedTriggers_[name].count(t) || firedTriggers_[std::string(TaskManager::TASK_LIST_NAME_COMMON)].count(t);
          if (trigger.empty())
            problem(file, op, "an ObjectiveTrigger without a TriggerID never completes");
          else if (!fromScene && !fromScript)
            problem(file, op, "nothing fires the trigger " + inQuotes(trigger) +
                                  " (no location trigger in the level's scene, no ObjectiveManager.TriggerObjective call)");
        }
      }
    }
  }

  // Names that scene components give to sequences and enemies must exist for each level that
  // plays the scene.
  void checkSceneNames() {
    if (!levels_) return;
    // A scene played by two levels is compared with each of them, and a name may be good for one
    // and missing in the other. A scene that no level plays gives no messages.
    for (const auto& [sceneName, scene] : facts_.scenes) {
      for (const LevelData& level : levels_->m_lstLevelData) {
        if (level.m_strSceneName != sceneName) continue;
        const std::string& name = level.m_strLevelName;
        for (const NamedRef& r : scene.sequenceRefs)
          if (!hasSequence(name, r.name))
            problem(scene.file, r.path, "sequence " + inQuotes(r.name) + " is in neither the task list of " + inQuotes(name) +
                                            " nor " + std::string(TaskManager::TASK_LIST_NAME_COMMON));
        // Only enemies activated by the level's own task list count here; the common list is not
        // consulted, though it is for sequences above.
        for (const NamedRef& r : scene.enemyRefs)
          if (!spawnedEnemies_[name].count(lower(r.name)))
            problem(scene.file, r.path, "no TaskEnemy of " + inQuotes(name) + " activates the enemy " + inQuotes(r.name));
      }
    }
  }

  // Counts that say how much of a list is used, and the "TaskType"/"Type" attributes that name
  // the record's kind, must agree with the records: a smaller count silently drops the rest.
  void checkListShapes() {
    // The files are parsed again because the question is about the raw records: a loaded list does
    // not show the entries that its count left out. A file that does not parse is passed over.
    const std::filesystem::path resources = world_.dataRoot() / DataAssets::RESOURCES_FOLDER;
    for (const auto* folder : {&TaskManager::TASK_LIST_ASSETS_PATH, &ObjectiveManager::OBJECTIVE_LIST_ASSETS_PATH})
      for (const auto& file : jsonFilesIn(resources / *folder)) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::optional<engine::Json> parsed = engine::parseJson(text);
        if (parsed) checkShape(*parsed, "", file.string());
      }
  }

  // Walks the whole document without knowing its layout. Arrays and objects are entered, plain
  // values end the walk, and the path grows with each step so that a message names the exact
  // record.
  void checkShape(const engine::Json& record, const std::string& path, const std::string& file) {
    if (record.is_array()) {
      for (std::size_t i = 0; i < record.size(); ++i) checkShape(record[i], engine::jsonPathJoin(path, i), file);
      return;
    }
    if (!record.is_object()) return;
    struct Pair {
      std::string_view count, list;
    };
    // m_iAttributeCount stands here twice because tasks and objectives name their attribute lists
    // differently. A record lacking either half of a pair is not tested for that pair.
    for (Pair pair : {Pair{"m_iSequenceCount", "m_lstSequences"}, Pair{"m_iTaskCount", "m_lstTasks"},
                      Pair{"m_iAttributeCount", "m_lstTaskAttributes"}, Pair{"m_iObjectiveGroupCount", "m_lstObjectiveGroup"},
                      Pair{"m_iObjectiveCount", "m_lstScriptibeObjective"}, Pair{"m_iAttributeCount", "m_lstAttributes"}}) {
      // A count of 2 over a list of 5 gives "leaves out 3 of the 5 entries". The sign is tested
      // before the cast, because a negative count would turn into a huge unsigned number.
      const engine::Json* count = engine::jsonFind(record, pair.count);
      const engine::Json* list = engine::jsonFind(record, pair.list);
      // A count beyond the list is reported by the loader.
      if (count && list && count->is_number_integer() && list->is_array() && count->get<long long>() >= 0 &&
          static_cast<std::size_t>(count->get<long long>()) < list->size())
        problem(file, engine::jsonPathJoin(path, pair.count),
                "count " + std::to_string(count->get<long long>()) + " leaves out " +
                    std::to_string(list->size() - static_cast<std::size_t>(count->get<long long>())) + " of the " +
                    std::to_string(list->size()) + " entries of " + std::string(pair.list));
    }
    // Objectives name their kind twice; the task loader compares "TaskType" itself.
    const engine::Json* attrs = engine::jsonFind(record, "m_lstAttributes");
    // Only records with both an attribute list and m_strType are compared, which passes over
    // tasks. An objective without a "Type" attribute gives no message.
    if (attrs && attrs->is_array() && engine::jsonFind(record, "m_strType")) {
      const std::string kind = textField(record, "m_strType");
      for (const engine::Json& a : *attrs)
        if (a.is_object() && textField(a, "m_strKey") == "Type" && textField(a, "m_strValue") != kind)
          problem(file, engine::jsonPathJoin(path, "m_lstAttributes"),
                  "the \"Type\" attribute " + inQuotes(textField(a, "m_strValue")) + " differs from the kind " + inQuotes(kind));
    }
    // Goes into all the members, not just the lists named above, so nested records are reached at
    // any depth.
    for (const auto& [key, value] : record.items()) checkShape(value, engine::jsonPathJoin(path, key), file);
  }

  // Every state but home must be able to end through its group.
  void checkStatesCanEnd() {
    if (!levels_) return;
    const auto at = where("LevelManager");
    for (const auto& [state, level] : states_) {
      // Home is left out because it needs no objective group to end. groups_ must be complete by
      // now, so the objective lists have to be checked first.
      if (state == GameConsts::STATE_NAME_HOME || groups_.count(state)) continue;
      problem(at.file, at.path + ".m_lstLevelData", "state " + inQuotes(state) + " has no objective group, so it never completes");
    }
  }

  engine::World& world_;
  Problems& problems_;
  DataFacts facts_;
  std::vector<TaskList> taskLists_;
  std::vector<ObjectiveList> objectiveLists_;
  // These three point at components owned by the world and stay null when none was found. Each
  // check that uses one tests it first.
  LevelManager* levels_ = nullptr;
  PlayerDataManager* playerData_ = nullptr;
  SoundManager* sound_ = nullptr;
  std::set<std::string> levelNames_;
  std::map<std::string, std::string> states_;  // state -> level
  // Lower-case twins of the keys of states_, filled together with them; a change to one must be
  // made to the other.
  std::set<std::string> statesLower_;
  std::set<std::string> clipIds_;
  // States that have an objective group accepted by checkObjectiveList.
  std::set<std::string> groups_;
  std::map<std::string, std::set<std::string>> firedTriggers_;  // level -> lower-case trigger ids
  std::map<std::string, std::set<std::string>> spawnedEnemies_;  // level -> lower-case enemy ids
  // Set by checkTask for each task and read in checkGameplayTask, so it is valid only during that
  // call.
  std::string levelOf_;  // the list of the task being checked
  // False means that no manager was found, and the set below is then not consulted. The same holds
  // for the enemy pair.
  bool itemPoolsKnown_ = false;
  std::set<ITEM_TYPE> itemPools_;
  bool enemyPoolsKnown_ = false;
  std::set<ENEMY_TYPE> enemyPools_;
};

}  // namespace

// addDataChecker appends without looking for repeats, so a second installation would run both
// checkers twice and double each message. It has to be called before checkData, which runs just
// the checkers registered by then.
void installGameDataCheckers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  addDataChecker(checkAssetCatalogues);
  addDataChecker([](engine::World& world, const std::filesystem::path& dataRoot, Problems& problems, int& filesChecked) {
    // A new ScriptChecker is made for each run, so no names or triggers carry over from one data
    // folder to the next.
    ScriptChecker(world, dataRoot, problems).run(filesChecked);
  });
}

}  // namespace app
