#pragma once
#include <string>
#include <vector>

#include "levels/SubLevelData.hpp"

namespace ns_Brindle {

// One level of the catalogue (authored): a scene and its sub-levels in order of play.
struct LevelData {
  std::string m_strLevelName;
  int m_iLevelDataIndex = 0;  // 1-based position in the catalogue, set at initialization
  std::string m_strSceneName;
  std::vector<SubLevelData> m_lstSubLevels;
  std::string m_strLoadNextLevelOnComplete;  // state name after the last sub-level

  const std::string& LevelName() const noexcept { return m_strLevelName; }
  int LevelDataIndex() const noexcept { return m_iLevelDataIndex; }
  const std::string& SceneName() const noexcept { return m_strSceneName; }
  const std::vector<SubLevelData>& SubLevels() const noexcept { return m_lstSubLevels; }
  const std::string& LoadNextLevelOnComplete() const noexcept { return m_strLoadNextLevelOnComplete; }
};

}  // namespace ns_Brindle
