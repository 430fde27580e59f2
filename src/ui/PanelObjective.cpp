/*
 * Writes an objective's description into its row and colours it by state; a row without a text
 * component logs an error.
 */
#include "ui/PanelObjective.hpp"

#include <string>

#include "core/GameLog.hpp"
#include "core/GameManager.hpp"

namespace ns_Brindle {

void PanelObjective::updateText(std::string_view a_strObjectiveDesc, bool a_bIsComplete, bool a_bIsCompulsory) {
  engine::UIText* text = m_txtobjectiveText.get();
  if (!text) {
    logError("PanelObjective::updateText:: '" + object().name() + "' has no m_txtobjectiveText");
    return;
  }
  text->setText(std::string(a_strObjectiveDesc));
  // Completion is tested first, so a finished compulsory objective takes the selected colour, not
  // the restricted one.
  if (a_bIsComplete)
    text->setColor(GameManager::ColOutlineHighlighterSelected());
  else if (a_bIsCompulsory)
    text->setColor(GameManager::ColOutlineHighlighterRestricted());
  else
    text->setColor(GameManager::ColOutlineHighlighterNormal());
}

}  // namespace ns_Brindle
