/*
 * Polls a text view of the user interface and checks when it reports a new line and what that line
 * says. Panels are set up in a test world, registered by initializing the manager, then changed
 * through their own calls. The view remembers its line between polls, so a poll returns true when
 * the text has changed.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ui/UITestWorld.hpp"
#include "ui/LoadingCompany.hpp"
#include "ui/PanelTextView.hpp"
#include "ui/UI_HealthArmMonitor.hpp"
#include "ui/UI_LoadingPanel.hpp"
#include "ui/UI_NotificationPanel.hpp"
#include "ui/UI_ScreenDamageIndication.hpp"
#include "ui/UI_ScreenFader.hpp"

using namespace ns_Brindle;

namespace {

TEST(PanelTextViewTest, YieldsALineWhenTheVisiblePanelsOrTheirTextChange) {
  ui_test::UITestWorld t;
  auto& loading = t.addPanel<UI_LoadingPanel>("Loading", UI_TYPE::LOADING_PANEL, UI_CATEGORY::UI_SYSTEM);
  auto& page = t.world.createObject("Company", &loading.object()).addComponent<LoadingCompany>();
  page.m_strLoadingPanelID = "LoadingCompany";
  loading.m_lstLoadingBase.emplace_back(&page);
  auto& notice = t.addPanel<UI_NotificationPanel>("Notice", UI_TYPE::NOTIFICATION_PANEL, UI_CATEGORY::UI_SYSTEM);
  notice.m_txtTitle = &t.addText(notice.object(), "Title");
  notice.m_txtMsg = &t.addText(notice.object(), "Msg");
  auto& fader = t.addPanel<UI_ScreenFader>("Fader", UI_TYPE::SCREEN_FADER, UI_CATEGORY::UI_SYSTEM);
  fader.m_imgFader = &t.addImage(fader.object(), "Black");
  auto& hearts = t.addPanel<UI_HealthArmMonitor>("Hearts", UI_TYPE::HEALTH_ARM_MONITOR, UI_CATEGORY::UI_GAME, false);
  for (int i = 0; i < 4; ++i) hearts.m_lstHeartImages.emplace_back(&t.addImage(hearts.object(), "Heart"));
  t.manager->initialize();

  PanelTextView view;
  // The first poll reports a line even with nothing visible; the second finds the same text and
  // returns false.
  EXPECT_TRUE(view.poll(t.world));
  EXPECT_EQ(view.line(), "(no panel)");
  EXPECT_FALSE(view.poll(t.world));

  UI_LoadingPanel::Show("LoadingCompany");
  UI_NotificationPanel::Show("ERROR : LOGIN FAILURE!", "Try again.");
  EXPECT_TRUE(view.poll(t.world));
  EXPECT_EQ(view.line(), "Loading LoadingCompany | Notice \"ERROR : LOGIN FAILURE!\" \"Try again.\"");

  UI_LoadingPanel::Hide();
  UI_NotificationPanel::Hide();
  UI_ScreenFader::Show();
  hearts.show("");
  // 60 must read as three of the four hearts. The expected line also shows that a fader counts as
  // visible while its alpha is still 0.
  hearts.updateInterface(60);
  EXPECT_TRUE(view.poll(t.world));
  EXPECT_EQ(view.line(), "Fader 0 (clear) | Hearts 3");

  // Alpha in tenths: a few lines per fade, not one per frame.
  int lines = 0;
  // 128 frames cover the whole fade. The last one hides the fader, so the 1.0 line has to come
  // earlier: frame 127 has alpha 127/128, about 0.992, which rounds up. Ten tenths plus the line
  // without the fader make 11.
  for (int i = 0; i < 128; ++i) {
    t.step();
    lines += view.poll(t.world) ? 1 : 0;
  }
  EXPECT_EQ(lines, 11);  // 0.1 ... 1.0, then the fader hides
  EXPECT_EQ(view.line(), "Hearts 3");
}

TEST(PanelTextViewTest, TheDamageOverlayShowsOnlyWhileItIsTinted) {
  ui_test::UITestWorld t;
  auto& overlay = t.addPanel<UI_ScreenDamageIndication>("Damage", UI_TYPE::SCREEN_DAMAGE_INDICATOR, UI_CATEGORY::UI_GAME);
  overlay.m_imgBloodSplatter = &t.addImage(overlay.object(), "Splatter");
  t.manager->initialize();
  overlay.show("");
  PanelTextView view;
  // Set after show, so the text depends on this colour alone.
  overlay.m_imgBloodSplatter->setColor(engine::Color::clear());
  view.poll(t.world);
  EXPECT_EQ(view.line(), "(no panel)") << "a transparent overlay is not on screen";
  overlay.m_imgBloodSplatter->setColor({1, 0, 0, 0.5f});
  view.poll(t.world);
  EXPECT_EQ(view.line(), "Damage");
}

}  // namespace
