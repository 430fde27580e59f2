/*
 * Loads a whole user interface from JSON and checks that its panels work once their manager is
 * initialized. The loader creates the objects, fills the components' fields by name and joins the
 * references. The manager then registers the panels, and the static calls reach them. Values from
 * the data, such as ids and a fade time, are checked by their effect on the pages, the tip and the
 * fader.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Json.hpp"
#include "engine/SceneLoader.hpp"
#include "game/ui/UITestWorld.hpp"
#include "ui/UI_LoadingPanel.hpp"
#include "ui/UI_ScreenFader.hpp"
#include "ui/UI_TrainingTips.hpp"

using namespace ns_Brindle;

namespace {

TEST(UISceneDataTest, PanelsLoadFromSceneDataWithTheirTypesPagesAndTips) {
  ui_test::UITestWorld t;
  // The manager comes first and refers to ids defined further down, so a reference may point to an
  // object that comes later. Pages are referred to by their base, LoadingBase, though the
  // component there is a LoadingCompany or LoadingGame. Enum fields come both as names and as a
  // number.
  const auto doc = engine::Json::parse(R"({"objects": [
    {"name": "UI", "components": [{"type": "UIManager", "m_lstUISingletonInstances": [
        {"ref": "loading", "component": "UI_LoadingPanel"},
        {"ref": "fader", "component": "UI_ScreenFader"},
        {"ref": "tips", "component": "UI_TrainingTips"}]}]},
    {"name": "Pnl_Loading", "id": "loading", "active": false,
     "components": [{"type": "UI_LoadingPanel", "m_UIType": "LOADING_PANEL", "m_UICategoryType": "UI_SYSTEM",
                     "m_lstLoadingBase": [{"ref": "company", "component": "LoadingBase"},
                                          {"ref": "game", "component": "LoadingBase"}]}],
     "children": [
       {"name": "Company", "id": "company", "components": [{"type": "LoadingCompany", "m_strLoadingPanelID": "LoadingCompany"}]},
       {"name": "Game", "id": "game", "components": [{"type": "LoadingGame", "m_strLoadingPanelID": "LoadingGame", "m_fScrollTime": 2}]}]},
    {"name": "Pnl_Fader", "id": "fader", "active": false,
     "components": [{"type": "UI_ScreenFader", "m_UIType": 3, "m_UICategoryType": "UI_SYSTEM",
                     "m_imgFader": {"ref": "black", "component": "engine.UIImage"}, "m_fTotalFadeTime": 1}],
     "children": [{"name": "Black", "id": "black", "components": [{"type": "engine.UIImage", "color": [0, 0, 0, 0]}]}]},
    {"name": "Pnl_Tips", "id": "tips", "active": false,
     "components": [{"type": "UI_TrainingTips", "m_UIType": "TRAINING_TIPS",
                     "m_lstTipEntities": [{"ref": "move", "component": "UI_TipEntity"}]}],
     "children": [{"name": "Move", "id": "move", "components": [{"type": "UI_TipEntity", "m_strTipID": "TIP_MOVE"}]}]}
  ]})");
  ASSERT_EQ(engine::SceneLoader(t.world).loadSceneJson(doc, "ui.json"), 0) << testing_support::logDump(t.world);

  // Finds the loaded manager by its object's name. The test world's own manager is not initialized
  // here, so it does not take the static instance first.
  UIManager* manager = t.world.findComponent<UIManager>("UI");
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->m_lstUISingletonInstances.size(), 3u);
  manager->initialize();

  UIManager::ToggleUI(UI_TYPE::LOADING_PANEL, true, UI_LoadingPanel::LOADING_PANEL_GAME);
  EXPECT_EQ(UI_LoadingPanel::s_Instance->shownPageID(), "LoadingGame");
  UIManager::ToggleUI(UI_TYPE::TRAINING_TIPS, true, "Tip_Move");
  // Needs both the panel and the tip inside it to be switched on.
  EXPECT_TRUE(t.world.find("Pnl_Tips/Move")->activeInHierarchy());

  UI_ScreenFader::Show();
  // 64 frames make one second, the m_fTotalFadeTime in the data. With the two-second default,
  // alpha would be 0.5 here and the panel still shown.
  t.world.stepFrames(64, testing_support::kFrame);
  EXPECT_FALSE(t.world.find("Pnl_Fader")->activeSelf());
  EXPECT_FLOAT_EQ(UI_ScreenFader::s_Instance->m_imgFader->color().a, 1.0f);
  // Clears the static instance, so that it does not outlast this test.
  manager->destroy();
}

}  // namespace
