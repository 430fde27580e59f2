/*
 * Turns health into a number of hearts and switches the images on from the front of the list.
 */
#include "ui/UI_HealthArmMonitor.hpp"

#include "engine/Math.hpp"
#include "engine/Text.hpp"

namespace ns_Brindle {

int UI_HealthArmMonitor::HeartsForHealth(int a_iPlayerHealth) noexcept {
  // The limit of 99 keeps 100 at four hearts, since 100 / 25 + 1 would be 5. A health of 24 gives
  // one heart and 25 gives two; zero needs its own case because 0 / 25 + 1 is 1.
  const int health = engine::clampInt(a_iPlayerHealth, 0, 99);
  return health == 0 ? 0 : health / HEALTH_PER_HEART + 1;
}

void UI_HealthArmMonitor::updateInterface(int a_iPlayerHealth) {
  const int hearts = HeartsForHealth(a_iPlayerHealth);
  for (std::size_t i = 0; i < m_lstHeartImages.size(); ++i)
    if (engine::UIImage* heart = m_lstHeartImages[i].get())
      heart->object().setActive(static_cast<int>(i) < hearts);
}

int UI_HealthArmMonitor::shownHeartCount() const {
  int shown = 0;
  for (const auto& entry : m_lstHeartImages)
    if (const engine::UIImage* heart = entry.get(); heart && heart->object().activeSelf()) ++shown;
  return shown;
}

void UI_HealthArmMonitor::appendTextView(std::string& a_strOut) const {
  a_strOut += "Hearts ";
  engine::appendInt(a_strOut, shownHeartCount());
}

}  // namespace ns_Brindle
