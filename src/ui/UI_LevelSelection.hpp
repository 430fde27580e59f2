#pragma once
#include "engine/Object.hpp"

namespace ns_Brindle {

// The home screen's level choices. Each shows the loading page first and hides it again when
// the target does not exist, so a failed choice never leaves the screen blocked.
class UI_LevelSelection : public engine::Component {
public:
  UI_LevelSelection() = default;
  UI_LevelSelection(const UI_LevelSelection&) = default;

  void onNewLevelOptionSelected();
  void onContinueLevelOptionSelected();
  void onTrainingOptionSelected();
  void onFirstLevelOptionSelected();
  void onTesting1LevelOptionSelected();
};

}  // namespace ns_Brindle
