/*
 * Checks how the UI manager passes calls on to the panels in its list, and who holds the static
 * instance. RecordingPanel writes each call into a vector owned by the fixture, so a test can
 * compare the exact order. Panels are added first, then the manager is initialized, which
 * registers it for the static calls. The first manager or singleton panel to register keeps its
 * place, and destroy on another one does not remove it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/UITestWorld.hpp"
#include "ui/UI_NotificationPanel.hpp"

using namespace ns_Brindle;

namespace {

// Records what the manager asks of it.
class RecordingPanel : public AbsUISingleton {
public:
  // Records first, then lets the base do the real switching, so both the call list and the active
  // flag can be checked.
  void show(std::string_view a_strCode) override {
    calls->push_back(object().name() + ".show(" + std::string(a_strCode) + ")");
    AbsUISingleton::show(a_strCode);
  }
  void hide() override {
    calls->push_back(object().name() + ".hide");
    AbsUISingleton::hide();
  }
  // Unlike show and hide, this and destroy leave a record without calling the base.
  void initialize() override { calls->push_back(object().name() + ".initialize"); }
  void destroy() override { calls->push_back(object().name() + ".destroy"); }
  // Not owned. It is null until the fixture's add sets it, and the methods write through it
  // unchecked, so set it before the manager can reach the panel.
  std::vector<std::string>* calls = nullptr;
};

struct UIManagerTest : ::testing::Test {
  // addPanel also puts the panel in the manager's list, so the order of add calls is the order the
  // manager works in.
  RecordingPanel& add(const std::string& name, UI_TYPE type, UI_CATEGORY category = UI_CATEGORY::UI_SYSTEM) {
    RecordingPanel& p = t.addPanel<RecordingPanel>(name, type, category);
    p.calls = &calls;
    return p;
  }
  std::vector<std::string> calls;  // outlives the world, whose teardown still records
  ui_test::UITestWorld t;
};

TEST_F(UIManagerTest, ToggleUIShowsTheFirstListedPanelOfTheTypeWithTheCodeAndHidesWithoutIt) {
  RecordingPanel& pause = add("Pause", UI_TYPE::PAUSE_PANEL);
  // Same type but later in the list, so it must not show up in the calls.
  add("Pause2", UI_TYPE::PAUSE_PANEL);
  RecordingPanel& tips = add("Tips", UI_TYPE::TRAINING_TIPS, UI_CATEGORY::UI_GAME);
  t.manager->initialize();
  // Drops the initialize records, leaving just what the toggles cause.
  calls.clear();

  UIManager::ToggleUI(UI_TYPE::PAUSE_PANEL, true, "Objectives");
  EXPECT_TRUE(pause.object().activeSelf());
  UIManager::ToggleUI(UI_TYPE::PAUSE_PANEL, false, "ignored");
  EXPECT_FALSE(pause.object().activeSelf());
  // No listed panel of the type: nothing happens.
  UIManager::ToggleUI(UI_TYPE::FPS_COUNTER, true, "x");

  // The code reaches show but not hide, and neither Pause2 nor the unlisted type leaves a trace.
  EXPECT_EQ(calls, (std::vector<std::string>{"Pause.show(Objectives)", "Pause.hide"}));
  EXPECT_FALSE(tips.object().activeSelf());
}

TEST_F(UIManagerTest, LifecycleRunsListedPanelsInOrderSkipsEmptyEntriesAndASecondManagerStaysInert) {
  add("A", UI_TYPE::LOADING_PANEL);
  // Takes entry 1, between A at 0 and B at 2; the manager must log it and go on to B.
  t.manager->m_lstUISingletonInstances.emplace_back(nullptr);
  add("B", UI_TYPE::SCREEN_FADER);

  auto& second = t.world.createObject("Other").addComponent<UIManager>();
  // Built by hand, not by add, so it is listed in the second manager alone.
  engine::SceneObject& o = t.world.createObject("C", t.hud);
  RecordingPanel& other = o.addComponent<RecordingPanel>();
  other.calls = &calls;
  other.m_UIType = UI_TYPE::LOADING_PANEL;
  second.m_lstUISingletonInstances.emplace_back(&other);

  t.manager->initialize();
  second.initialize();
  EXPECT_EQ(UIManager::s_Instance.get(), t.manager);
  EXPECT_TRUE(testing_support::logHas(t.world, "entry 1 of m_lstUISingletonInstances is empty"));

  UIManager::ToggleUI(UI_TYPE::LOADING_PANEL, true, "");
  second.destroy();  // not the instance: nothing
  t.manager->destroy();
  EXPECT_FALSE(UIManager::s_Instance);

  // C shares A's type but appears nowhere: the second manager passed neither initialize nor
  // destroy on to it, and the toggle went to the registered manager.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.initialize", "B.initialize", "A.show()", "A.destroy", "B.destroy"}));
}

TEST_F(UIManagerTest, DisableUICategoryHidesEveryListedPanelOfTheCategoryOnly) {
  RecordingPanel& fader = add("Fader", UI_TYPE::SCREEN_FADER, UI_CATEGORY::UI_SYSTEM);
  RecordingPanel& helmet = add("Helmet", UI_TYPE::PLAYER_HELMET, UI_CATEGORY::UI_GAME);
  RecordingPanel& tips = add("Tips", UI_TYPE::TRAINING_TIPS, UI_CATEGORY::UI_GAME);
  t.manager->initialize();
  // All three are opened first, so that a closed panel afterwards shows the effect of the category
  // call.
  for (AbsUIPanel* p : {static_cast<AbsUIPanel*>(&fader), static_cast<AbsUIPanel*>(&helmet),
                        static_cast<AbsUIPanel*>(&tips)})
    p->show("");

  UIManager::DisableUICategory(UI_CATEGORY::UI_GAME);

  EXPECT_TRUE(fader.object().activeSelf());
  EXPECT_FALSE(helmet.object().activeSelf());
  EXPECT_FALSE(tips.object().activeSelf());
}

TEST_F(UIManagerTest, ASecondPanelOfASingletonClassDoesNotReplaceTheFirst) {
  auto& first = t.addPanel<UI_NotificationPanel>("First", UI_TYPE::NOTIFICATION_PANEL, UI_CATEGORY::UI_SYSTEM);
  auto& second = t.addPanel<UI_NotificationPanel>("Second", UI_TYPE::NOTIFICATION_PANEL, UI_CATEGORY::UI_SYSTEM);
  t.manager->initialize();
  EXPECT_EQ(UI_NotificationPanel::s_Instance.get(), &first);

  // The static Show works on the registered instance. No text objects are set on these panels
  // here, and the first must open all the same.
  UI_NotificationPanel::Show("Title", "Message");
  EXPECT_TRUE(first.object().activeSelf());
  EXPECT_FALSE(second.object().activeSelf());

  second.destroy();  // not the instance: stays registered
  EXPECT_EQ(UI_NotificationPanel::s_Instance.get(), &first);
}

TEST_F(UIManagerTest, StaticOperationsWithoutAManagerOrPanelLogAndDoNothing) {
  // t.manager exists, but initialize has not been called, so it is not registered.
  UIManager::ToggleUI(UI_TYPE::PAUSE_PANEL, true, "");
  UIManager::DisableUICategory(UI_CATEGORY::UI_GAME);
  UI_NotificationPanel::Hide();  // tolerated quietly
  EXPECT_TRUE(testing_support::logHas(t.world, "UIManager::ToggleUI:: no UI manager is registered"));
  EXPECT_TRUE(testing_support::logHas(t.world, "UIManager::DisableUICategory:: no UI manager is registered"));
  EXPECT_EQ(testing_support::logCount(t.world, "UI_NotificationPanel"), 0u);
}

}  // namespace
