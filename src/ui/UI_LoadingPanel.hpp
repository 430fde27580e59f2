#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.hpp"
#include "ui/AbsUISingleton.hpp"
#include "ui/LoadingBase.hpp"

namespace ns_Brindle {

// Shows at most one loading page, chosen by its id (exact match).
class UI_LoadingPanel : public AbsUISingleton {
public:
  static constexpr std::string_view LOADING_PANEL_GAME = "LoadingGame";
  static constexpr std::string_view LOADING_PANEL_QUOTE = "LoadingQuote";
  static constexpr std::string_view LOADING_PANEL_VELDRUN_LOGO = "LoadingVeldrunLogo";
  static constexpr std::string_view LOADING_PANEL_COMPANY_LOGO = "LoadingCompany";

  static inline engine::Ref<UI_LoadingPanel> s_Instance;

  // Shows the panel with the page of that id; an unknown id leaves the panel shown without a page.
  static void Show(std::string_view a_strCode);
  static void Hide();

  // Every page hidden, the panel shown, then the matching page shown.
  void show(std::string_view a_strCode) override;
  // The panel hidden, then every page.
  void hide() override;

  void initialize() override;
  void destroy() override;
  void appendTextView(std::string& a_strOut) const override;

  // The id of the page that is shown, or "" (inspection, text view).
  std::string_view shownPageID() const;

  std::vector<engine::Ref<LoadingBase>> m_lstLoadingBase;
  std::map<std::string, engine::Ref<LoadingBase>, std::less<>> m_dictLoadingPanels;
};

}  // namespace ns_Brindle
