#pragma once
#include <vector>

#include "core/GameManager.hpp"
#include "engine/Ref.hpp"
#include "ui/PanelObjective.hpp"
#include "ui/PauseManagedStateBase.hpp"

namespace ns_Brindle {

// Lists the current objective group; selecting resumes.
class LevelObjectivePauseState : public PauseManagedStateBase {
public:
  LevelObjectivePauseState() = default;
  LevelObjectivePauseState(const LevelObjectivePauseState&) = default;

  void onSelectPressed(std::function<void()>) override { GameManager::PauseGame(false, false); }
  void onStateEnter(const std::string& a_strOldState) override;
  void onEnabled() override { refreshObjectives(); }

  // Rows follow the group's objectives in order; only listed objectives show.
  void refreshObjectives();

  std::vector<engine::Ref<PanelObjective>> m_lstPanelObjectives;
};

}  // namespace ns_Brindle
