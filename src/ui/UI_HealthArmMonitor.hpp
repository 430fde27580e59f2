#pragma once
#include <vector>

#include "engine/Ref.hpp"
#include "engine/UI.hpp"
#include "ui/AbsUISingleton.hpp"

namespace ns_Brindle {

// The hearts on the player's arm, driven by the helmet item.
class UI_HealthArmMonitor : public AbsUISingleton {
public:
  static constexpr int HEALTH_PER_HEART = 25;

  // Hearts shown for a health: 0 for 0 or less, else 1 per started 25 points, at most 4.
  static int HeartsForHealth(int a_iPlayerHealth) noexcept;

  void updateInterface(int a_iPlayerHealth);

  void initialize() override {}
  void destroy() override {}
  void appendTextView(std::string& a_strOut) const override;

  // Number of heart images shown now (inspection, text view).
  int shownHeartCount() const;

  std::vector<engine::Ref<engine::UIImage>> m_lstHeartImages;
};

}  // namespace ns_Brindle
