/*
 * Checks that the loading panel shows at most one of its pages, picked by id, and clears that page
 * when it hides. The fixture lists four pages but leaves it to each test to initialize the
 * manager, because the list is examined for repeated ids at that point. A test can therefore still
 * add a page of its own first.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ui/UITestWorld.hpp"
#include "ui/LoadingCompany.hpp"
#include "ui/LoadingGame.hpp"
#include "ui/LoadingQuote.hpp"
#include "ui/LoadingVeldrunLogo.hpp"
#include "ui/UI_LoadingPanel.hpp"

using namespace ns_Brindle;

namespace {

struct LoadingPanelTest : ::testing::Test {
  LoadingPanelTest() {
    panel = &t.addPanel<UI_LoadingPanel>("Loading", UI_TYPE::LOADING_PANEL, UI_CATEGORY::UI_SYSTEM);
    company = &page<LoadingCompany>(UI_LoadingPanel::LOADING_PANEL_COMPANY_LOGO);
    game = &page<LoadingGame>(UI_LoadingPanel::LOADING_PANEL_GAME);
    logo = &page<LoadingVeldrunLogo>(UI_LoadingPanel::LOADING_PANEL_VELDRUN_LOGO);
    quote = &page<LoadingQuote>(UI_LoadingPanel::LOADING_PANEL_QUOTE);
  }
  // Makes the page a child of the panel and lists it by hand, as scene data would. Call order
  // fixes the entry numbers: the constructor's four calls take 0 to 3.
  template <class P>
  P& page(std::string_view id) {
    engine::SceneObject& o = t.world.createObject(std::string(id), &panel->object());
    P& p = o.addComponent<P>();
    p.m_strLoadingPanelID = std::string(id);
    panel->m_lstLoadingBase.emplace_back(&p);
    return p;
  }
  // Reads each page's own flag, not its state in the hierarchy, so a page left on under a hidden
  // panel would still be counted.
  int pagesShown() const {
    int n = 0;
    for (const auto& p : panel->m_lstLoadingBase) n += p->object().activeSelf() ? 1 : 0;
    return n;
  }

  ui_test::UITestWorld t;
  UI_LoadingPanel* panel = nullptr;
  LoadingBase *company = nullptr, *game = nullptr, *logo = nullptr, *quote = nullptr;
};

TEST_F(LoadingPanelTest, ShowingAPageReplacesTheShownOneAndHideLeavesNone) {
  t.manager->initialize();
  UI_LoadingPanel::Show("LoadingCompany");
  EXPECT_TRUE(panel->object().activeSelf());
  EXPECT_TRUE(company->object().activeSelf());
  EXPECT_EQ(pagesShown(), 1);

  UI_LoadingPanel::Show("LoadingQuote");
  EXPECT_TRUE(quote->object().activeSelf());
  EXPECT_FALSE(company->object().activeSelf());
  EXPECT_EQ(pagesShown(), 1);
  EXPECT_EQ(panel->shownPageID(), "LoadingQuote");

  UI_LoadingPanel::Hide();
  EXPECT_FALSE(panel->object().activeSelf());
  EXPECT_EQ(pagesShown(), 0);

  // Through the manager, as the user-interface task does.
  UIManager::ToggleUI(UI_TYPE::LOADING_PANEL, true, "LoadingGame");
  EXPECT_TRUE(game->object().activeSelf());
  EXPECT_EQ(pagesShown(), 1);
}

TEST_F(LoadingPanelTest, IdsMatchExactlyAndAnUnknownIdShowsThePanelWithoutAPage) {
  t.manager->initialize();
  UI_LoadingPanel::Show("LoadingCompany");
  // Differs from the real id only in case, so nothing matches, yet the company page shown before
  // must still be put away.
  UI_LoadingPanel::Show("loadingquote");
  EXPECT_TRUE(panel->object().activeSelf());
  EXPECT_EQ(pagesShown(), 0);
  EXPECT_EQ(panel->shownPageID(), "");
}

TEST_F(LoadingPanelTest, ADuplicatePageIdKeepsTheFirstPage) {
  LoadingQuote& second = page<LoadingQuote>("LoadingCompany");
  t.manager->initialize();
  EXPECT_TRUE(testing_support::logHas(t.world, "duplicate loading page id 'LoadingCompany' (entry 4)"));
  UI_LoadingPanel::Show("LoadingCompany");
  EXPECT_TRUE(company->object().activeSelf());
  EXPECT_FALSE(second.object().activeSelf());
}

}  // namespace
