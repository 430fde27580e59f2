/*
 * Resolves state names against the level catalogue and drives the game from one state to the next.
 * A completed objective group picks the following state, captures the live player into that
 * state's catalogue entry if it asks for it, stores checkpoints, and then goToLevel applies the
 * entry and starts the transition. The state events come back from the state machine: the ended
 * handler returns reusables, the started handler sets position, player state and ambient sound.
 * The catalogue is shared by all of this, and initialize must number it first, because advancing
 * relies on the 1-based indices.
 */
#include "levels/LevelManager.hpp"

#include "audio/SoundConst.hpp"
#include "audio/SoundManager.hpp"
#include "core/EventManager.hpp"
#include "core/GameConsts.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameLog.hpp"
#include "core/GameManager.hpp"
#include "core/GameStateMachine.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"
#include "inventory/InventoryManager.hpp"
#include "levels/PlayerDataManager.hpp"
#include "player/PlayerManager.hpp"
#include "weapons/WeaponManager.hpp"

namespace ns_Brindle {

namespace {

// The static getters return references, so they need a string with static lifetime to refer to
// when no manager is registered.
const std::string kEmpty;

LevelManager* instanceFor(std::string_view a_strOperation) {
  return ns_Brindle::instanceFor<LevelManager>("LevelManager", a_strOperation);
}

// "<level>_<sub-level>": split at every underscore, the first two parts name the level and the
// sub-level. False without an underscore.
bool splitStateName(std::string_view a_strName, std::string_view& a_strLevel, std::string_view& a_strSubLevel) {
  // "A_B_C" gives "A" and "B", and the third part is dropped. With only one underscore the inner
  // find returns npos and substr keeps the whole rest. Both results are views into a_strName and
  // live no longer than its text.
  const std::size_t underscore = a_strName.find('_');
  if (underscore == std::string_view::npos) return false;
  a_strLevel = a_strName.substr(0, underscore);
  const std::string_view rest = a_strName.substr(underscore + 1);
  a_strSubLevel = rest.substr(0, rest.find('_'));
  return true;
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------

void LevelManager::initialize() {
  // A manager that fails to claim the instance stops before subscribing, so it does not react to
  // events alongside the registered one.
  if (!claimInstance(s_Instance, this)) return;
  m_Subscriptions.subscribe<&LevelManager::onObjectiveGroupCompleted>(GAME_EVENT_TYPE::ON_OBJECTIVE_GROUP_COMPLETED, this);
  m_Subscriptions.subscribe<&LevelManager::onGameStateStarted>(GAME_EVENT_TYPE::ON_GAME_STATE_STARTED, this);
  m_Subscriptions.subscribe<&LevelManager::onGameStateEnded>(GAME_EVENT_TYPE::ON_GAME_STATE_ENDED, this);

  // Positions are stored 1-based: the last of three sub-levels gets 3, equal to the list size,
  // which is how onObjectiveGroupCompleted recognises the end of a level.
  for (std::size_t i = 0; i < m_lstLevelData.size(); ++i) {
    LevelData& level = m_lstLevelData[i];
    level.m_iLevelDataIndex = static_cast<int>(i) + 1;
    // State names split at the first underscore: a level name with one can never be reached.
    if (level.m_strLevelName.find('_') != std::string::npos)
      world().logError("LevelManager::initialize:: m_lstLevelData[" + std::to_string(i) + "].m_strLevelName '" +
                       level.m_strLevelName + "' contains '_'; it cannot be reached");
    for (std::size_t j = 0; j < level.m_lstSubLevels.size(); ++j) {
      SubLevelData& sub = level.m_lstSubLevels[j];
      sub.SetSubLevelDataIndex(static_cast<int>(j) + 1);
      if (sub.m_strSubLevelName.find('_') != std::string::npos)
        world().logError("LevelManager::initialize:: m_lstLevelData[" + std::to_string(i) + "].m_lstSubLevels[" +
                         std::to_string(j) + "].m_strSubLevelName '" + sub.m_strSubLevelName +
                         "' contains '_'; it cannot be reached");
    }
  }
}

void LevelManager::destroy() {
  // Mirrors initialize: a manager that does not hold the instance has nothing to unsubscribe.
  if (!releaseInstance(s_Instance, this)) return;
  m_Subscriptions.unsubscribeAll();
}

// ---- static operations ------------------------------------------------------------------------

bool LevelManager::GoToLevel(std::string_view a_strGameLevelName) {
  LevelManager* lm = instanceFor("GoToLevel");
  return lm && lm->goToLevel(a_strGameLevelName);
}

bool LevelManager::GetLevelAndSubLevelDataFromName(std::string_view a_strName, LevelData*& a_LevelData,
                                                   SubLevelData*& a_SubLevelData) {
  // Cleared before the instance check, so the caller gets null pointers even when no manager is
  // registered.
  a_LevelData = nullptr;
  a_SubLevelData = nullptr;
  LevelManager* lm = instanceFor("GetLevelAndSubLevelDataFromName");
  return lm && lm->getLevelAndSubLevelDataFromName(a_strName, a_LevelData, a_SubLevelData);
}

void LevelManager::LoadLevelDataFromPlayerPrefs() {
  if (LevelManager* lm = instanceFor("LoadLevelDataFromPlayerPrefs")) lm->loadLevelDataFromPlayerPrefs();
}

// Reads the instance directly and falls back to the empty string. The result refers to the
// manager's own member, so its text changes with the next goToLevel; copy it to keep the old name.
const std::string& LevelManager::CurrentLevelName() noexcept {
  LevelManager* lm = s_Instance.get();
  return lm ? lm->m_strCurrLevelName : kEmpty;
}

const std::string& LevelManager::CurrentSubLevelName() noexcept {
  LevelManager* lm = s_Instance.get();
  return lm ? lm->m_strCurrSubLevelName : kEmpty;
}

const std::string& LevelManager::LastCheckpointLevel() noexcept {
  LevelManager* lm = s_Instance.get();
  return lm ? lm->m_strLastCheckpointLevel : kEmpty;
}

void LevelManager::SetLastCheckpointLevel(std::string_view a_strStateName) {
  if (LevelManager* lm = instanceFor("SetLastCheckpointLevel")) lm->setLastCheckpointLevel(a_strStateName);
}

// ---- lookup --------------------------------------------------------------------------------------

bool LevelManager::getLevelAndSubLevelDataFromName(std::string_view a_strName, LevelData*& a_LevelData,
                                                   SubLevelData*& a_SubLevelData) {
  return lookUp(a_strName, a_LevelData, a_SubLevelData, true);
}

// Matches both parts without regard to case and sets the outputs only when both are found, so a
// known level with an unknown sub-level still leaves two null pointers. a_bLog controls the two
// not-found messages; a name without an underscore fails without a message either way.
bool LevelManager::lookUp(std::string_view a_strName, LevelData*& a_LevelData, SubLevelData*& a_SubLevelData,
                          bool a_bLog) {
  a_LevelData = nullptr;
  a_SubLevelData = nullptr;
  std::string_view levelName, subLevelName;
  if (!splitStateName(a_strName, levelName, subLevelName)) return false;

  LevelData* level = nullptr;
  for (LevelData& candidate : m_lstLevelData)
    if (engine::equalsIgnoreCase(candidate.m_strLevelName, levelName)) level = &candidate;  // the last match wins
  if (!level) {
    if (a_bLog)
      world().logError("LevelManager::GoToLevel:: The current level data with name '" + std::string(levelName) +
                       "' could not be found");
    return false;
  }

  SubLevelData* subLevel = nullptr;
  // As with levels, the loop runs to the end, so the last of several equal names is taken.
  for (SubLevelData& candidate : level->m_lstSubLevels)
    if (engine::equalsIgnoreCase(candidate.m_strSubLevelName, subLevelName)) subLevel = &candidate;
  if (!subLevel) {
    if (a_bLog)
      world().logError("LevelManager::GoToLevel:: The current sub level data with name '" + std::string(subLevelName) +
                       "' could not be found");
    return false;
  }

  a_LevelData = level;
  a_SubLevelData = subLevel;
  return true;
}

// ---- moving between states -------------------------------------------------------------------------

bool LevelManager::goToLevel(std::string_view a_strGameLevelName) {
  // An owned copy, because the argument may be a view of one of this manager's own strings, such
  // as the last checkpoint, which can change while the move is under way.
  const std::string name(a_strGameLevelName.empty() ? GameConsts::STATE_NAME_NEW_GAME : a_strGameLevelName);

  LevelData* level = nullptr;
  SubLevelData* subLevel = nullptr;
  if (!lookUp(name, level, subLevel, true)) return false;

  // Must be compared before the next line overwrites the current level name; afterwards it would
  // be true every time.
  const bool isSameLevel = engine::equalsIgnoreCase(level->m_strLevelName, m_strCurrLevelName);
  m_strCurrLevelName = level->m_strLevelName;
  m_strCurrSubLevelName = subLevel->m_strSubLevelName;

  // The catalogue does not change after initialization, so the pointers stay valid; the
  // copies guard against a listener that reaches back into this manager.
  const SubLevelSavedData saved = subLevel->m_SavedData;
  const std::string sceneName = level->m_strSceneName;
  const std::string levelName = isSameLevel ? std::string() : level->m_strLevelName;
  // Health, weapons and items are set before the transition starts, so the new state begins with
  // them in place.
  applySavedData(saved);

  // The state name goes on in the caller's spelling, not the catalogue's, which is why state names
  // are compared without regard to case throughout. The level name is empty when the level stays
  // the same.
  GameStateMachine::Transition(name, sceneName, levelName);
  return true;
}

// The counterpart of fillSavedDataFromGame. Both cover health, weapons and items; a part added to
// the saved data has to be handled in each, or it is lost between sub-levels.
void LevelManager::applySavedData(const SubLevelSavedData& a_SavedData) {
  PlayerManager::SetHealthMeter(a_SavedData.m_iPlayerHealth);
  WeaponManager::SetCurrentWeaponInventory(a_SavedData.m_WeaponInventory);
  InventoryManager::SetInventoryDataAsCurrent(a_SavedData.m_ItemInventory);
}

// Writes through the reference into the caller's record. onObjectiveGroupCompleted passes the next
// sub-level's catalogue entry, so the captured state replaces the authored one there for as long
// as the manager lives.
void LevelManager::fillSavedDataFromGame(SubLevelSavedData& a_SavedData) {
  WeaponInventoryStructure& weapons = a_SavedData.m_WeaponInventory;
  WeaponManager::RetrieveWeaponInfo(weapons.m_MeleeWeaponInfo);
  WeaponManager::RetrieveWeaponInfo(weapons.m_PrimaryWeaponInfo);
  WeaponManager::RetrieveWeaponInfo(weapons.m_SecondaryWeaponInfo);
  weapons.m_CurrentWeaponCateogoryType = WeaponManager::CurrentWeaponCategoryType();
  a_SavedData.m_iPlayerHealth = PlayerManager::HealthMeter();
  InventoryManager::SetInventoryInfo(a_SavedData.m_ItemInventory);
}

// ---- checkpoints and saving -------------------------------------------------------------------------

void LevelManager::setLastCheckpointLevel(std::string_view a_strStateName) {
  // An empty name means no checkpoint; it is written to player data as well, and loading treats it
  // like a missing entry. The name is not checked against the catalogue here.
  m_strLastCheckpointLevel.assign(a_strStateName);
  PlayerDataManager::SetString(PLAYER_KEYS::_VELDRUN_CHECKPOINT_LEVEL, m_strLastCheckpointLevel);
}

// Stores the whole saved state as JSON text under the sub-level's own key. The caller has to rule
// out _VELDRUN_NONE first.
void LevelManager::saveToPlayerPrefs(const SubLevelData& a_SubLevel) {
  PlayerDataManager::SetString(a_SubLevel.m_SubLevelSaveEntryType, a_SubLevel.m_SavedData.toJsonText());
}

void LevelManager::loadLevelDataFromPlayerPrefs() {
  const std::string checkpoint = PlayerDataManager::GetString(PLAYER_KEYS::_VELDRUN_CHECKPOINT_LEVEL).value_or("");
  LevelData* level = nullptr;
  SubLevelData* subLevel = nullptr;
  // The lookup is silent because an unknown name is not an error at this point. Only a name that
  // is found but not marked as a checkpoint is rejected, and then just the member is cleared; the
  // stored value is left alone.
  if (!checkpoint.empty() && lookUp(checkpoint, level, subLevel, false) && subLevel && !subLevel->m_bIsCheckpointLevel) {
    world().logError("LevelManager::LoadLevelDataFromPlayerPrefs:: The stored checkpoint '" + checkpoint +
                     "' is not a checkpoint level; it is ignored");
    m_strLastCheckpointLevel.clear();
  } else if (checkpoint.empty()) {
    m_strLastCheckpointLevel.clear();  // nothing to store (a stored value of another type stays as it is)
  } else {
    // Kept even when the catalogue no longer has it: continuing then logs the lookup and stays home.
    setLastCheckpointLevel(checkpoint);
  }

  for (LevelData& lvl : m_lstLevelData) {
    for (SubLevelData& sub : lvl.m_lstSubLevels) {
      // Only checkpoints that take their state from the previous level are restored. A sub-level
      // with pre-registered data keeps its authored state whatever is stored.
      if (!sub.m_bIsCheckpointLevel || sub.m_LoadDataType != SUB_LEVEL_SAVE_LOAD_DATA_TYPE::LOAD_FROM_PREVIOUS_LEVEL)
        continue;
      if (sub.m_SubLevelSaveEntryType == PLAYER_KEYS::_VELDRUN_NONE) continue;
      const std::string text = PlayerDataManager::GetString(sub.m_SubLevelSaveEntryType).value_or("");
      // No entry yet, as before the player first reaches this checkpoint: the authored state
      // stands in without a message.
      if (text.empty()) continue;
      const std::string keyName(engine::enumName(sub.m_SubLevelSaveEntryType));
      std::string why;
      std::optional<SubLevelSavedData> parsed = SubLevelSavedData::fromJsonText(text, &why);
      if (!parsed) {
        world().logError("LevelManager::LoadLevelDataFromPlayerPrefs:: The saved state under '" + keyName + "' of '" +
                         lvl.m_strLevelName + "_" + sub.m_strSubLevelName + "' could not be read (" + why +
                         "); the authored state is kept");
        continue;
      }
      // A state saved with no health would give a player who cannot die.
      if (parsed->m_iPlayerHealth <= 0) {
        world().logError("LevelManager::LoadLevelDataFromPlayerPrefs:: The saved state under '" + keyName + "' of '" +
                         lvl.m_strLevelName + "_" + sub.m_strSubLevelName + "' has a player health of " +
                         std::to_string(parsed->m_iPlayerHealth) + "; the authored state is kept");
        continue;
      }
      // Replaces the record as a whole, and only after parsing and the health check have passed,
      // so a rejected text cannot leave a mix of stored and authored values. A later goToLevel to
      // this sub-level then applies the stored state.
      sub.SetSavedData(*parsed);
    }
  }
}

// ---- reactions -----------------------------------------------------------------------------------------

void LevelManager::onObjectiveGroupCompleted(const EventHash& a_Args) {
  const std::string completed(a_Args.GetText(GameEventTypeConst::ID_OLD_GAME_STATE));

  // While a death restart is pending the section is replayed; a checkpoint now would store a
  // dead player.
  if (GameManager::IsDeathRestartPending()) {
    world().logInfo("LevelManager::onObjectiveGroupCompleted:: The player was killed; the completion of '" +
                    completed + "' is ignored");
    return;
  }
  // A group of a state that has been left (a trigger from the old scene during a load).
  if (!engine::equalsIgnoreCase(completed, GameStateMachine::GetCurrentState())) {
    world().logInfo("LevelManager::onObjectiveGroupCompleted:: '" + completed + "' is not the current state '" +
                    GameStateMachine::GetCurrentState() + "'; the completion is ignored");
    return;
  }

  LevelData* level = nullptr;
  SubLevelData* subLevel = nullptr;
  if (!lookUp(completed, level, subLevel, true)) {
    world().logError("LevelManager::getLevelAndSubLevelDataFromName:: Error retrieving level name :: '" + completed +
                     "'");
    return;
  }

  std::string next;
  LevelData* nextLevel = nullptr;
  SubLevelData* nextSubLevel = nullptr;
  const auto subLevelCount = static_cast<int>(level->m_lstSubLevels.size());
  // The last sub-level hands over to the level's configured next state, or to the home state when
  // that name does not resolve.
  if (subLevel->m_iSubLevelDataIndex == subLevelCount) {
    if (lookUp(level->m_strLoadNextLevelOnComplete, nextLevel, nextSubLevel, true))
      next = level->m_strLoadNextLevelOnComplete;
    else
      next = std::string(GameConsts::STATE_NAME_HOME);
    if (engine::equalsIgnoreCase(completed, GameConsts::STATE_NAME_LAST_LEVEL)) {
      // Cleared before the event goes out, so a listener asking for the last checkpoint already
      // gets an empty name.
      setLastCheckpointLevel("");
      EventHash& args = EventManager::GetEventHashtable();
      args.AddText(GameEventTypeConst::ID_GAME_STATE_ID, completed);
      EventManager::Dispatch(GAME_EVENT_TYPE::ON_GAME_COMPLETED, args);
    }
  } else {
    // The completed sub-level's 1-based index is also the 0-based index of the one after it:
    // completing number 1 of 3 reads element 1, the second. The branch above has taken the case
    // where this would run past the end.
    const SubLevelData& following = level->m_lstSubLevels[static_cast<std::size_t>(subLevel->m_iSubLevelDataIndex)];
    next = level->m_strLevelName + "_" + following.m_strSubLevelName;
    // The built name has to survive the split again. Level "A" with sub-level "B_C" gives "A_B_C",
    // which is looked up as "A" and "B"; if that is not found, the game goes home.
    if (!lookUp(next, nextLevel, nextSubLevel, true)) next = std::string(GameConsts::STATE_NAME_HOME);
  }

  // Looked up afresh because next may have become the home state, while a failed lookup leaves the
  // pointers null.
  if (lookUp(next, nextLevel, nextSubLevel, true)) {
    // The capture has to come before both the save and goToLevel: the first writes this record to
    // player data, the second applies it to the player.
    if (nextSubLevel->m_LoadDataType == SUB_LEVEL_SAVE_LOAD_DATA_TYPE::LOAD_FROM_PREVIOUS_LEVEL)
      fillSavedDataFromGame(nextSubLevel->m_SavedData);
    if (nextSubLevel->m_bIsCheckpointLevel) {
      // The state goes first: a stop between the two writes must not leave a checkpoint without its state.
      if (nextSubLevel->m_SubLevelSaveEntryType != PLAYER_KEYS::_VELDRUN_NONE) saveToPlayerPrefs(*nextSubLevel);
      // The checkpoint is the state about to start, not the one just completed, so continuing does
      // not replay the finished section.
      setLastCheckpointLevel(next);
    }
  }
  goToLevel(next);
}

void LevelManager::onGameStateStarted(const EventHash& a_Args) {
  const std::string newState(a_Args.GetText(GameEventTypeConst::ID_NEW_GAME_STATE));
  const std::string oldState(a_Args.GetText(GameEventTypeConst::ID_OLD_GAME_STATE));
  // A nested transition has moved on already; acting now would undo the newer state's set-up.
  if (!engine::equalsIgnoreCase(newState, GameStateMachine::GetCurrentState())) return;

  LevelData* level = nullptr;
  SubLevelData* subLevel = nullptr;
  if (!lookUp(newState, level, subLevel, true)) return;
  LevelData* oldLevel = nullptr;
  SubLevelData* oldSubLevel = nullptr;
  // A failed lookup of the old state does not stop the handler; it only means the player's place
  // is not kept.
  const bool oldFound = lookUp(oldState, oldLevel, oldSubLevel, true);

  // Moving on to the next sub-level keeps the player where the previous one ended.
  const bool keepPlace = !subLevel->m_bUsePlayerPosition && oldFound &&
                         oldLevel->m_iLevelDataIndex == level->m_iLevelDataIndex &&
                         subLevel->m_iSubLevelDataIndex == oldSubLevel->m_iSubLevelDataIndex + 1;
  // Copies: the calls below announce events whose listeners may move the game on.
  const engine::Vec3 position = subLevel->m_v3PlayerPosition;
  const PLAYER_STATE stateOnStart = subLevel->m_PlayerStateOnStart;
  const AUDIO_PLAY_CRITERIA criteria = subLevel->m_AmbientAudPlayCriteria;
  const std::string clip = subLevel->m_strLvlSpecificAmbientAudioClipID;

  // Going from sub-level 2 to 3 of one level leaves the player in place unless 3 asks for its own
  // position. Restarting 3, jumping from 1 to 3 or arriving from another level sets the position.
  if (!keepPlace) PlayerManager::SetPosition(position);
  PlayerManager::SetPlayerState(stateOnStart, false);

  // Records the clip as current before playing it, since CONTINUE_LAST_AUDIO_IF_SAME compares
  // against that record in later states. The old ambient sound is stopped before the new one
  // starts on the same source.
  auto playNew = [&clip] {
    GameManager::SetCurrentLvlAmbientAudio(clip);
    SoundManager::StopAudioSrcWithID(SoundConst::AUD_SRC_AMBIENT);
    SoundManager::PlayAudio(SoundConst::AUD_SRC_AMBIENT, clip, true, 1.0f, AUDIO_SRC_TYPES::AUD_SRC_MUSIC);
  };
  switch (criteria) {
    case AUDIO_PLAY_CRITERIA::DONT_PLAY_AUDIO:
      // Forgetting the clip matters: otherwise a later CONTINUE_LAST_AUDIO_IF_SAME with that clip
      // would count it as still playing and leave the game silent.
      GameManager::SetCurrentLvlAmbientAudio("");
      SoundManager::StopAudioSrcWithID(SoundConst::AUD_SRC_AMBIENT);
      break;
    // Starts the clip from anew even when it is the current one.
    case AUDIO_PLAY_CRITERIA::PLAY_NEW_AUDIO:
      playNew();
      break;
    case AUDIO_PLAY_CRITERIA::CONTINUE_LAST_AUDIO_IF_SAME:
      if (!engine::equalsIgnoreCase(GameManager::CurrentLvlAmbientAudio(), clip)) playNew();
      break;
    // Leaves both the sound and the recorded clip as they are.
    case AUDIO_PLAY_CRITERIA::CONTINUE_LAST_AUDIO:
      break;
  }
}

void LevelManager::onGameStateEnded(const EventHash& a_Args) {
  const std::string newState(a_Args.GetText(GameEventTypeConst::ID_NEW_GAME_STATE));
  const std::string oldState(a_Args.GetText(GameEventTypeConst::ID_OLD_GAME_STATE));
  LevelData* oldLevel = nullptr;
  SubLevelData* oldSubLevel = nullptr;
  const bool oldFound = lookUp(oldState, oldLevel, oldSubLevel, true);
  LevelData* level = nullptr;
  SubLevelData* subLevel = nullptr;
  // Without a known new state there is no checkpoint flag or level to judge by, so nothing is
  // returned.
  if (!lookUp(newState, level, subLevel, true)) return;

  // Reusables are returned on entering a checkpoint or another level; a move to an ordinary
  // sub-level of the same level keeps them. oldFound is tested first because oldLevel is null
  // after a failed lookup, in which case the checkpoint flag alone decides.
  if (subLevel->m_bIsCheckpointLevel || (oldFound && oldLevel->m_iLevelDataIndex != level->m_iLevelDataIndex))
    GameManager::ReturnAllReusables();
}

}  // namespace ns_Brindle
