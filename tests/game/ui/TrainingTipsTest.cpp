/*
 * Checks how the training tips panel picks a tip by id and what it keeps when the id is empty or
 * unknown or the panel is hidden. The fixture lists two tips under the panel and then initializes
 * the manager, after which both are off. Showing a known id opens the panel, turns off the former
 * tip and records the new one in m_CurrentTip.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ui/UITestWorld.hpp"
#include "ui/UI_TrainingTips.hpp"

using namespace ns_Brindle;

namespace {

struct TrainingTipsTest : ::testing::Test {
  TrainingTipsTest() {
    tips = &t.addPanel<UI_TrainingTips>("Tips", UI_TYPE::TRAINING_TIPS, UI_CATEGORY::UI_GAME);
    move = &tip("TIP_MOVE");
    swipe = &tip("TIP_SWIPE");
    t.manager->initialize();
  }
  UI_TipEntity& tip(const std::string& id) {
    UI_TipEntity& e = t.world.createObject(id, &tips->object()).addComponent<UI_TipEntity>();
    e.m_strTipID = id;
    tips->m_lstTipEntities.emplace_back(&e);
    return e;
  }
  bool on(const UI_TipEntity* e) const { return e->object().activeSelf(); }

  ui_test::UITestWorld t;
  UI_TrainingTips* tips = nullptr;
  UI_TipEntity *move = nullptr, *swipe = nullptr;
};

TEST_F(TrainingTipsTest, TipIdsIgnoreCaseAndOneTipShowsAtATime) {
  EXPECT_FALSE(on(move));
  EXPECT_FALSE(on(swipe));

  UIManager::ToggleUI(UI_TYPE::TRAINING_TIPS, true, "tip_move");
  EXPECT_TRUE(tips->object().activeSelf());
  EXPECT_TRUE(on(move));
  EXPECT_EQ(tips->m_CurrentTip.get(), move);

  UI_TrainingTips::Show("TIP_SWIPE");
  EXPECT_FALSE(on(move));
  EXPECT_TRUE(on(swipe));

  // Empty and unknown ids change nothing.
  UI_TrainingTips::Show("");
  UI_TrainingTips::Show("TIP_NOPE");
  EXPECT_TRUE(on(swipe));
  EXPECT_EQ(tips->m_CurrentTip.get(), swipe);
  // Called on the panel itself to see the return value that reports a refused id.
  EXPECT_FALSE(tips->showTip("TIP_NOPE"));
}

TEST_F(TrainingTipsTest, AnUnknownIdKeepsAHiddenPanelHiddenAndHideKeepsTheCurrentTip) {
  UI_TrainingTips::Show("TIP_NOPE");
  EXPECT_FALSE(tips->object().activeSelf());

  UI_TrainingTips::Show("TIP_MOVE");
  UI_TrainingTips::Hide();
  EXPECT_FALSE(tips->object().activeSelf());
  EXPECT_EQ(tips->m_CurrentTip.get(), move);
  // The qualified call runs the base show, which opens the panel without looking up a tip. The tip
  // becomes visible because Hide left its own flag on.
  tips->AbsUISingleton::show("");
  EXPECT_TRUE(move->object().activeInHierarchy());
}

}  // namespace
