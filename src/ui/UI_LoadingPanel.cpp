/*
 * Switches one panel between loading pages by id. initialize builds the id map from the page list;
 * the static Show and Hide look up the registered panel and forward to its own show and hide,
 * which work on that map.
 */
#include "ui/UI_LoadingPanel.hpp"

#include <string>

#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/UI.hpp"

namespace ns_Brindle {

void UI_LoadingPanel::initialize() {
  // When the claim fails, the map is not built and the pages are left as they are.
  if (!claimInstance(s_Instance, this)) return;
  m_dictLoadingPanels.clear();
  for (std::size_t i = 0; i < m_lstLoadingBase.size(); ++i) {
    LoadingBase* page = m_lstLoadingBase[i].get();
    if (!page) {
      logError("UI_LoadingPanel::initialize:: entry " + std::to_string(i) + " of m_lstLoadingBase is empty; skipped");
      continue;
    }
    // emplace does not overwrite: if entries 0 and 1 share an id, entry 0 stays and entry 1 is
    // reported and hidden. The map keeps its own copy of the id as the key.
    auto [it, added] = m_dictLoadingPanels.emplace(page->LoadingPanelID(), page);
    if (added) continue;
    logError("UI_LoadingPanel::initialize:: duplicate loading page id '" + page->LoadingPanelID() + "' (entry " +
             std::to_string(i) + "); the first page is kept");
    // Never shown, so it must not stay on screen either.
    page->hide();
  }
}

void UI_LoadingPanel::destroy() {
  releaseInstance(s_Instance, this);
}

void UI_LoadingPanel::Show(std::string_view a_strCode) {
  UI_LoadingPanel* panel = s_Instance.get();
  if (!panel) {
    logError("UI_LoadingPanel::Show:: no loading panel is registered; page '" + std::string(a_strCode) +
             "' is not shown");
    return;
  }
  panel->show(a_strCode);
}

void UI_LoadingPanel::Hide() {
  UI_LoadingPanel* panel = s_Instance.get();
  if (!panel) {
    logError("UI_LoadingPanel::Hide:: no loading panel is registered");
    return;
  }
  panel->hide();
}

// Hiding every page first keeps two from showing together when a second id is requested without a
// Hide in between.
void UI_LoadingPanel::show(std::string_view a_strCode) {
  for (auto& [id, page] : m_dictLoadingPanels)
    if (LoadingBase* p = page.get()) p->hide();
  AbsUISingleton::show(a_strCode);
  // std::less<> in the map type lets find take the string view directly, without building a
  // std::string.
  auto it = m_dictLoadingPanels.find(a_strCode);
  if (it != m_dictLoadingPanels.end())
    if (LoadingBase* p = it->second.get()) p->show();
}

void UI_LoadingPanel::hide() {
  AbsUISingleton::hide();
  for (auto& [id, page] : m_dictLoadingPanels)
    if (LoadingBase* p = page.get()) p->hide();
}

// The returned view points into a map key, so it is valid only while that entry exists; initialize
// clears the map.
std::string_view UI_LoadingPanel::shownPageID() const {
  for (const auto& [id, page] : m_dictLoadingPanels)
    if (const LoadingBase* p = page.get(); p && p->object().activeSelf()) return id;
  return {};
}

void UI_LoadingPanel::appendTextView(std::string& a_strOut) const {
  a_strOut += "Loading ";
  std::string_view page = shownPageID();
  a_strOut += page.empty() ? std::string_view("(no page)") : page;
  // A page with words (the quote) shows them too.
  auto it = m_dictLoadingPanels.find(page);
  const LoadingBase* shown = it == m_dictLoadingPanels.end() ? nullptr : it->second.get();
  if (const engine::UIText* text = shown ? shown->object().getComponentInChildren<engine::UIText>() : nullptr) {
    // Words that bring their own quotation marks keep them.
    const std::string shownText = text->visibleText();
    const bool quoted = !shownText.empty() && shownText.front() == '"';
    a_strOut += quoted ? " " : " \"";
    a_strOut += shownText;
    if (!quoted) a_strOut += '"';
  }
}

}  // namespace ns_Brindle
