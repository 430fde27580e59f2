/*
 * Drives the pause menu by touchpad events and select presses, checking which page is open, how
 * the options look and who has control. PauseMenu builds the panel, a state machine with five
 * pages and a main panel with five option buttons, and initializes the manager last. A touch event
 * goes through EventManager to the menu, which moves to another option, and the state machine
 * opens that option's page. A select press on a confirmation page moves control into it, and
 * answering No returns control to the main panel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/Render.hpp"
#include "game/ui/UITestWorld.hpp"
#include "player/ControllerEnums.hpp"
#include "ui/ContinueGamePauseState.hpp"
#include "ui/InstructionsPauseState.hpp"
#include "ui/MainPauseControlPanel.hpp"
#include "ui/PauseConfirmationState.hpp"
#include "ui/UI_PausePanel.hpp"

using namespace ns_Brindle;
using BTN = CONTROLLER_TOUCHPAD_BUTTON;

namespace {

// Each call makes a separate Sprite, so the tests can tell button looks apart by pointer.
engine::SpritePtr sprite(const char* name) { return std::make_shared<engine::Sprite>(engine::Sprite{name}); }

// A confirmation whose Yes is counted instead of leaving the game.
class CountingConfirmation : public PauseConfirmationState {
public:
  void OnButtonSelected_onYesPressed() override { ++yes; }
  int yes = 0;
};

// The menu as the start-up scene holds it: five options, five pages, two of them confirmations.
struct PauseMenu {
  ui_test::UITestWorld ui;
  UI_PausePanel* panel = nullptr;
  MainPauseControlPanel* main = nullptr;
  PauseStateMachine* machine = nullptr;
  std::vector<engine::UIButton*> buttons;
  std::vector<PauseManagedStateBase*> pages;
  // Only this confirmation gets buttons and a dim image, so it is the one the tests enter.
  CountingConfirmation* goHome = nullptr;
  engine::UIImage* goHomeDim = nullptr;
  // highlighted marks the current option, pressed the others, and selected the current one while
  // its confirmation has control.
  const engine::SpritePtr highlighted = sprite("hi"), pressed = sprite("pr"), selected = sprite("sel");

  PauseMenu() {
    panel = &ui.addPanel<UI_PausePanel>("Pnl_Pause", UI_TYPE::PAUSE_PANEL, UI_CATEGORY::UI_SYSTEM);
    engine::SceneObject& root = panel->object();
    machine = &ui.world.createObject("Machine", &root).addComponent<PauseStateMachine>();
    main = &ui.world.createObject("Main", &root).addComponent<MainPauseControlPanel>();
    // The main panel and the outer panel share one machine, so both work on the same current page.
    main->m_PauseStateMachine = machine;
    panel->m_PauseStateMachine = machine;
    panel->m_MainPauseControlPanel = main;

    addPage<ContinueGamePauseState>("CONTINUE", PANEL_CONTROL_TYPE::NO_CONFIRMATION);
    addPage<InstructionsPauseState>("OBJECTIVES", PANEL_CONTROL_TYPE::NO_CONFIRMATION);
    addPage<InstructionsPauseState>("INSTRUCTIONS", PANEL_CONTROL_TYPE::NO_CONFIRMATION);
    addPage<CountingConfirmation>("LAST_CHECKPOINT", PANEL_CONTROL_TYPE::CONFIRMATION);
    goHome = &addPage<CountingConfirmation>("GO_HOME", PANEL_CONTROL_TYPE::CONFIRMATION);
    goHome->m_btnYes = &button(goHome->object(), "Yes", [] {});
    goHome->m_btnNo = &button(goHome->object(), "No", [this] { goHome->OnButtonSelected_onNoPressed(); });
    // Goes through the virtual method, so the override counts the press; the empty handler given
    // above adds nothing.
    goHome->m_btnYes->onClick().add([this] { goHome->OnButtonSelected_onYesPressed(); });
    goHomeDim = &ui.addImage(goHome->object(), "Dim");
    goHome->m_imgDeactivated = goHomeDim;

    // Same ids in the same order as the pages above, so one index serves buttons, pages and look:
    // 4 is GO_HOME in all of them.
    const char* ids[] = {"CONTINUE", "OBJECTIVES", "INSTRUCTIONS", "LAST_CHECKPOINT", "GO_HOME"};
    for (const char* id : ids) {
      // The handler captures its own copy of this string, which is gone at the end of the loop
      // pass while the button lives on.
      std::string state = id;
      buttons.push_back(&button(main->object(), state, [this, state] { main->transitionPauseState(state); }));
      main->m_lstBtnOptions.emplace_back(buttons.back());
    }
    ui.manager->initialize();
  }

  // Registers the page under the id that transitionPauseState looks for. The object is switched
  // off before it is listed, so a page seen active in a test was opened by the menu.
  template <class S>
  S& addPage(const std::string& id, PANEL_CONTROL_TYPE type) {
    engine::SceneObject& o = ui.world.createObject("St_" + id, &panel->object());
    S& state = o.addComponent<S>();
    state.m_strStateID = id;
    state.m_PanelType = type;
    o.setActive(false);
    machine->m_lstRegisteredManagedStates.emplace_back(&state);
    pages.push_back(&state);
    return state;
  }

  // The image sits on the button's own object and is its target, which is where look reads the
  // sprite that the menu has put on it.
  engine::UIButton& button(engine::SceneObject& parent, const std::string& name, std::function<void()> click) {
    engine::SceneObject& o = ui.world.createObject("Btn_" + name, &parent);
    engine::UIButton& b = o.addComponent<engine::UIButton>();
    b.setSpriteState({highlighted, pressed, selected, nullptr});
    b.setTargetImage(&o.addComponent<engine::UIImage>());
    b.onClick().add(std::move(click));
    return b;
  }

  // Takes the new region first and the old one second. A move depends on the pair:
  // BTN_BOTTOM_PRESSED after BTN_NOT_PRESSED moves down, while the same region twice does nothing.
  void touch(BTN now, BTN before) {
    EventHash& args = EventManager::GetEventHashtable();
    args.AddEnum(GameEventTypeConst::ID_NEW_TOUCHPAD_BTN_PRESSED, now);
    args.AddEnum(GameEventTypeConst::ID_OLD_TOUCHPAD_BTN_PRESSED, before);
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_TOUCHPAD_BTN_CHANGED, args);
  }
  std::string current() const { return machine->CurrentState(); }
  const engine::Sprite* look(std::size_t i) const { return buttons[i]->targetImage()->sprite().get(); }
};

}  // namespace

TEST(PauseMenuTest, OpensOnTheFirstOptionAndUpAndDownWrapAround) {
  PauseMenu m;
  UI_PausePanel::Show();
  EXPECT_TRUE(m.panel->object().activeInHierarchy());
  EXPECT_EQ(m.current(), "CONTINUE");
  EXPECT_TRUE(m.pages[0]->object().activeSelf());
  EXPECT_EQ(m.look(0), m.highlighted.get());
  EXPECT_EQ(m.look(1), m.pressed.get());

  // Up from index 0 wraps to 4, and the down that follows wraps from 4 back to 0.
  m.touch(BTN::BTN_TOP_PRESSED, BTN::BTN_NOT_PRESSED);
  EXPECT_EQ(m.current(), "GO_HOME");
  EXPECT_FALSE(m.pages[0]->object().activeSelf());
  m.touch(BTN::BTN_BOTTOM_PRESSED, BTN::BTN_NOT_PRESSED);
  EXPECT_EQ(m.current(), "CONTINUE");
  // Holding a region gives one move; top to right-top moves up once more (right is ignored here).
  m.touch(BTN::BTN_BOTTOM_PRESSED, BTN::BTN_BOTTOM_PRESSED);
  EXPECT_EQ(m.current(), "CONTINUE");
  m.touch(BTN::BTN_RIGHT_BOTTOM_PRESSED, BTN::BTN_BOTTOM_PRESSED);
  EXPECT_EQ(m.current(), "OBJECTIVES");

  // Reopening starts on the first option again; while hidden the touchpad does nothing.
  UI_PausePanel::Hide();
  m.touch(BTN::BTN_BOTTOM_PRESSED, BTN::BTN_NOT_PRESSED);
  EXPECT_EQ(m.current(), "OBJECTIVES");
  UI_PausePanel::Show();
  EXPECT_EQ(m.current(), "CONTINUE");
  // The stored index has to go back as well as the page; otherwise the next move would start from
  // OBJECTIVES.
  EXPECT_EQ(m.main->CurrentSelectedBtnOption(), 0);
}

TEST(PauseMenuTest, AConfirmationTakesControlWithNoPreselectedAndNoHandsItBack) {
  PauseMenu m;
  UI_PausePanel::Show();
  m.touch(BTN::BTN_TOP_PRESSED, BTN::BTN_NOT_PRESSED);
  ASSERT_EQ(m.current(), "GO_HOME");
  // The dim image is on for as long as the main panel has control.
  EXPECT_TRUE(m.goHomeDim->object().activeSelf());

  m.main->onSelectPressed();  // first release: into the confirmation
  EXPECT_FALSE(m.main->IsControlInMainPanel());
  EXPECT_FALSE(m.goHome->IsYesSelected());
  EXPECT_FALSE(m.goHomeDim->object().activeSelf());
  EXPECT_EQ(m.look(4), m.selected.get());
  m.touch(BTN::BTN_BOTTOM_PRESSED, BTN::BTN_NOT_PRESSED);  // up and down do nothing inside
  EXPECT_EQ(m.current(), "GO_HOME");

  // Left picks Yes and right goes back to No, so the press below must return control without
  // counting a Yes.
  m.touch(BTN::BTN_LEFT_PRESSED, BTN::BTN_NOT_PRESSED);
  EXPECT_TRUE(m.goHome->IsYesSelected());
  m.touch(BTN::BTN_RIGHT_PRESSED, BTN::BTN_LEFT_PRESSED);
  m.main->onSelectPressed();  // No
  EXPECT_TRUE(m.main->IsControlInMainPanel());
  EXPECT_EQ(m.current(), "GO_HOME");
  EXPECT_EQ(m.look(4), m.highlighted.get());
  EXPECT_TRUE(m.goHomeDim->object().activeSelf());
  EXPECT_EQ(m.goHome->yes, 0);

  // This press only enters the confirmation again; Yes is then picked with left, and the second
  // press confirms it.
  m.main->onSelectPressed();
  m.touch(BTN::BTN_LEFT_PRESSED, BTN::BTN_NOT_PRESSED);
  m.main->onSelectPressed();  // Yes
  EXPECT_EQ(m.goHome->yes, 1);
}

// An unknown id must close the page that was open and leave the current page null. Select then has
// nothing to enter, so control has to stay in the main panel.
TEST(PauseMenuTest, AnOptionNamingNoPageLeavesNothingToSelect) {
  PauseMenu m;
  UI_PausePanel::Show();
  m.main->transitionPauseState("NO_SUCH_PAGE");
  EXPECT_EQ(m.main->CurrentPauseState(), nullptr);
  for (PauseManagedStateBase* page : m.pages) EXPECT_FALSE(page->object().activeSelf());
  m.main->onSelectPressed();
  EXPECT_TRUE(m.main->IsControlInMainPanel());
}
