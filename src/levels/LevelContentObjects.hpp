/*
 * Pairs a state's name with references to scene objects, as a plain record that
 * LevelSpecificController looks up by name, ignoring case.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/Object.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

// The scene objects shown in one state.
struct LevelSpecificGameObjects {
  const std::string& LevelID() const noexcept { return m_strLevelID; }
  const std::vector<engine::Ref<engine::SceneObject>>& LstActiveGameObj() const noexcept { return m_lstActiveGameObjects; }

  std::string m_strLevelID;
  std::vector<engine::Ref<engine::SceneObject>> m_lstActiveGameObjects;
};

}  // namespace ns_Brindle
