/*
 * Shows a title and a message on the one registered panel. initialize and destroy claim and
 * release the instance that the static Show and Hide act on.
 */
#include "ui/UI_NotificationPanel.hpp"

#include <string>

#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"

namespace ns_Brindle {

void UI_NotificationPanel::initialize() {
  if (!claimInstance(s_Instance, this)) return;
}

void UI_NotificationPanel::destroy() {
  releaseInstance(s_Instance, this);
}

void UI_NotificationPanel::Show(std::string_view a_strTitle, std::string_view a_strMsg) {
  UI_NotificationPanel* panel = s_Instance.get();
  if (!panel) {
    logError("UI_NotificationPanel::Show:: no notification panel is registered; \"" + std::string(a_strTitle) +
             "\" is not shown");
    return;
  }
  // Both texts are set before the panel is shown, so it does not come up with the previous notice.
  // A string view does not convert to std::string implicitly, hence the explicit copies.
  if (engine::UIText* title = panel->m_txtTitle.get()) title->setText(std::string(a_strTitle));
  if (engine::UIText* msg = panel->m_txtMsg.get()) msg->setText(std::string(a_strMsg));
  panel->show({});
}

void UI_NotificationPanel::Hide() {
  // Without a panel there is nothing to hide, so unlike Show this logs nothing.
  if (UI_NotificationPanel* panel = s_Instance.get()) panel->hide();
}

void UI_NotificationPanel::appendTextView(std::string& a_strOut) const {
  a_strOut += "Notice \"";
  if (const engine::UIText* title = m_txtTitle.get()) a_strOut += title->text();
  a_strOut += "\" \"";
  if (const engine::UIText* msg = m_txtMsg.get()) a_strOut += msg->text();
  a_strOut += '"';
}

}  // namespace ns_Brindle
