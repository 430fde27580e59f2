#include "levels/LevelController_Credits.hpp"

#include "core/GameConsts.hpp"
#include "core/GameLog.hpp"
#include "engine/World.hpp"
#include "levels/LevelManager.hpp"

namespace ns_Brindle {

void LevelController_Credits::onUpdate() {
  engine::UIScrollbar* scrollbar = m_CreditsScrollbar.get();
  if (!scrollbar) {
    logError("LevelController_Credits::onUpdate:: '" + object().name() + "' has no m_CreditsScrollbar; it stops");
    setEnabled(false);
    return;
  }
  const float value = scrollbar->value() + world().time().deltaTime() * m_fScrollSpeed;
  scrollbar->setValue(value);
  if (value < 1.0f) return;
  // Inactive first: the controller runs no more, so it goes home exactly once.
  object().setActive(false);
  LevelManager::GoToLevel(GameConsts::STATE_NAME_HOME);
}

}  // namespace ns_Brindle
