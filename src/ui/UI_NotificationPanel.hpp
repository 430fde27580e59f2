#pragma once
#include <string_view>

#include "engine/Ref.hpp"
#include "engine/UI.hpp"
#include "ui/AbsUISingleton.hpp"

namespace ns_Brindle {

// A box with a title and a message.
class UI_NotificationPanel : public AbsUISingleton {
public:
  static inline engine::Ref<UI_NotificationPanel> s_Instance;

  static void Show(std::string_view a_strTitle, std::string_view a_strMsg);
  // Quiet when there is no panel.
  static void Hide();

  void initialize() override;
  void destroy() override;
  void appendTextView(std::string& a_strOut) const override;

  engine::Ref<engine::UIText> m_txtTitle;
  engine::Ref<engine::UIText> m_txtMsg;
};

}  // namespace ns_Brindle
