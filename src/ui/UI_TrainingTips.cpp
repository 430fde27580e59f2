/*
 * Shows one training tip from a prepared list. The static Show forwards to show, which asks
 * showTip to swap the active tip and opens the panel only if the id was found. m_CurrentTip keeps
 * the choice while the panel is hidden, and appendTextView reads from it.
 */
#include "ui/UI_TrainingTips.hpp"

#include <string>

#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Text.hpp"
#include "engine/UI.hpp"

namespace ns_Brindle {

void UI_TrainingTips::initialize() {
  if (!claimInstance(s_Instance, this)) return;
  // All tips start inactive, so that later only the one showTip activates is visible.
  for (auto& entry : m_lstTipEntities)
    if (UI_TipEntity* tip = entry.get()) tip->toggleActive(false);
}

void UI_TrainingTips::destroy() {
  releaseInstance(s_Instance, this);
}

void UI_TrainingTips::Show(std::string_view a_strCode) {
  UI_TrainingTips* tips = s_Instance.get();
  if (!tips) {
    logError("UI_TrainingTips::Show:: no training tips panel is registered; tip '" + std::string(a_strCode) +
             "' is not shown");
    return;
  }
  tips->show(a_strCode);
}

void UI_TrainingTips::Hide() {
  UI_TrainingTips* tips = s_Instance.get();
  if (!tips) {
    logError("UI_TrainingTips::Hide:: no training tips panel is registered");
    return;
  }
  tips->hide();
}

void UI_TrainingTips::show(std::string_view a_strCode) {
  if (a_strCode.empty() || !showTip(a_strCode)) return;
  AbsUISingleton::show(a_strCode);
}

bool UI_TrainingTips::showTip(std::string_view a_strCode) {
  UI_TipEntity* found = nullptr;
  // The search finishes before anything changes, so an unknown id leaves the current tip alone; of
  // two tips with the same id the first wins.
  for (const auto& entry : m_lstTipEntities)
    if (UI_TipEntity* tip = entry.get(); tip && engine::equalsIgnoreCase(tip->TipID(), a_strCode)) {
      found = tip;
      break;
    }
  if (!found) return false;
  // The old tip goes off first; done after the activation, this would hide a tip that is requested
  // twice in a row.
  if (UI_TipEntity* current = m_CurrentTip.get()) current->toggleActive(false);
  m_CurrentTip = found;
  found->toggleActive(true);
  return true;
}

void UI_TrainingTips::appendTextView(std::string& a_strOut) const {
  a_strOut += "Tip ";
  const UI_TipEntity* tip = m_CurrentTip.get();
  // What the player reads: the tip's text, or its id when the tip has none.
  const engine::UIText* text = tip ? tip->object().getComponentInChildren<engine::UIText>() : nullptr;
  if (text) {
    a_strOut += '"';
    a_strOut += text->visibleText();
    a_strOut += '"';
  } else {
    a_strOut += tip ? std::string_view(tip->TipID()) : std::string_view("(none)");
  }
}

}  // namespace ns_Brindle
