#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/AbsComponentHandler.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Ref.hpp"
#include "levels/LevelData.hpp"

namespace ns_Brindle {

class EventHash;

// The level catalogue: state names to levels and sub-levels, moves between game states,
// advancing on completed objectives, checkpoints and the saved player state.
// Static operations act on the registered instance.
class LevelManager : public AbsComponentHandler {
public:
  static inline engine::Ref<LevelManager> s_Instance;

  // Moves the game to the named state ("" starts a new game). False when nothing was
  // started (the name is not in the catalogue, or no manager is registered).
  static bool GoToLevel(std::string_view a_strGameLevelName);
  // Splits "<level>_<sub-level>" and finds both in the catalogue.
  static bool GetLevelAndSubLevelDataFromName(std::string_view a_strName, LevelData*& a_LevelData,
                                              SubLevelData*& a_SubLevelData);
  // Once at start-up, after the player data store: the last checkpoint and the saved states.
  static void LoadLevelDataFromPlayerPrefs();

  static const std::string& CurrentLevelName() noexcept;
  static const std::string& CurrentSubLevelName() noexcept;
  static const std::string& LastCheckpointLevel() noexcept;
  // Also writes the checkpoint into player data.
  static void SetLastCheckpointLevel(std::string_view a_strStateName);

  LevelManager() = default;
  LevelManager(const LevelManager&) = default;

  void initialize() override;
  void destroy() override;

  std::string m_strCurrLevelName;
  std::string m_strCurrSubLevelName;
  std::string m_strLastCheckpointLevel;
  std::vector<LevelData> m_lstLevelData;

  bool goToLevel(std::string_view a_strGameLevelName);
  bool getLevelAndSubLevelDataFromName(std::string_view a_strName, LevelData*& a_LevelData,
                                       SubLevelData*& a_SubLevelData);
  void loadLevelDataFromPlayerPrefs();
  void setLastCheckpointLevel(std::string_view a_strStateName);
  void saveToPlayerPrefs(const SubLevelData& a_SubLevel);

private:
  EventSubscriptions m_Subscriptions;
  bool lookUp(std::string_view a_strName, LevelData*& a_LevelData, SubLevelData*& a_SubLevelData, bool a_bLog);
  void applySavedData(const SubLevelSavedData& a_SavedData);
  void fillSavedDataFromGame(SubLevelSavedData& a_SavedData);

  void onObjectiveGroupCompleted(const EventHash& a_Args);
  void onGameStateStarted(const EventHash& a_Args);
  void onGameStateEnded(const EventHash& a_Args);
};

}  // namespace ns_Brindle
