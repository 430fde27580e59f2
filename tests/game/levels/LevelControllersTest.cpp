/*
 * Checks the controllers of the home screen, level selection, credits, training and level-specific
 * content through what a player would notice: visible objects, colours, texts, sound and state
 * changes. The home screen tests assemble a few objects in a bare world, while the others start a
 * FlowTestWorld, bring it to home and move on by LevelManager or by events. Changes of state take
 * frames to complete, so those tests step the world before they look at the result. Where a
 * component reads its fields on activation, its object is built inactive, wired, and then switched
 * on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/PooledAudioSource.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/Animation.hpp"
#include "engine/Audio.hpp"
#include "engine/Clock.hpp"
#include "engine/Physics.hpp"
#include "environment/OutlineHighlighter.hpp"
#include "game/levels/FlowTestWorld.hpp"
#include "levels/LevelController_Credits.hpp"
#include "levels/LevelController_Home.hpp"
#include "levels/LevelController_Training.hpp"
#include "levels/LevelContentController.hpp"
#include "objectives/ObjectiveManager.hpp"
#include "support/TestWorld.hpp"
#include "ui/HomeInteractableItem.hpp"
#include "ui/HomeMonitorScreenFSM.hpp"
#include "ui/MonitorScreenStateBase.hpp"
#include "ui/UI_LevelSelection.hpp"

using namespace ns_Brindle;

namespace {

// Compares whole lines, so a state name inside a longer line is not counted. The cast turns the
// signed result of std::count into an unsigned number that can be compared with 1u without a sign
// warning.
std::size_t countLines(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// Stands in for the real outline and keeps the last colour and on/off value it was given, so a
// test can read what the prop asked for.
class RecordingOutline : public OutlineHighlighterBase {
public:
  using OutlineHighlighterBase::toggleHighlighter;
  // Overriding this one overload would hide the other overloads of the base class by name; the
  // using declaration above keeps them callable.
  void toggleHighlighter(bool a_bIsOn, float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha) override {
    on = a_bIsOn;
    colour = engine::Color{a_fRed, a_fGreen, a_fBlue, a_fAlpha};
    ++calls;
  }
  bool on = false;
  engine::Color colour{};
  int calls = 0;
};

}  // namespace

TEST(HomeScreenTest, HelpPagesWrapAroundAndTheControlsScreenReopensOnTheFirstPage) {
  testing_support::registerAllTypes();
  engine::World world;
  engine::SceneObject& monitorObject = world.createObject("Monitor");
  // Inactive while the screens are added, so that the state machine does not start before its list
  // and its start state are set.
  monitorObject.setActive(false);
  auto& fsm = monitorObject.addComponent<HomeMonitorScreenFSM>();
  fsm.m_strStartState = "Profile";
  auto& profile = world.createObject("Profile", &monitorObject).addComponent<ProfileMonitorScreenState>();
  profile.m_strStateID = "Profile";
  auto& controls = world.createObject("Controls", &monitorObject).addComponent<ControlsMonitorScreenState>();
  controls.m_strStateID = "Controls";
  std::vector<engine::SceneObject*> pages;
  for (int i = 0; i < 3; ++i) {
    pages.push_back(&world.createObject("Page" + std::to_string(i), &controls.object()));
    controls.m_lstPages.emplace_back(pages.back());
  }
  auto& tab = world.createObject("Tab", &profile.object()).addComponent<engine::UIToggle>();
  profile.m_Toggle = &tab;
  fsm.m_lstRegisteredManagedStates = {&profile, &controls};
  // Both screens are hidden first. Otherwise finding the profile visible after activation would
  // not prove that the state machine showed it.
  profile.object().setActive(false);
  controls.object().setActive(false);
  monitorObject.setActive(true);  // created: the start screen shows
  EXPECT_TRUE(profile.object().activeSelf());
  EXPECT_TRUE(tab.isOn());

  // Writes one digit per page, 1 for visible, so a single comparison checks that the right page is
  // shown and the others are hidden: "001" means just the third of three.
  auto shown = [&] {
    std::string out;
    for (auto* p : pages) out += p->activeSelf() ? '1' : '0';
    return out;
  };
  fsm.transitionToControlsState();
  EXPECT_FALSE(profile.object().activeSelf());
  EXPECT_EQ(shown(), "100");
  // From page 0 one step back wraps to the last page, index 2, and the next step forward wraps
  // from 2 to 0.
  controls.goToPrevPage();
  EXPECT_EQ(shown(), "001");
  controls.goToNextPage();
  EXPECT_EQ(shown(), "100");
  // Leaves the controls screen on its last page, so that coming back to "100" shows the page was
  // reset and not merely kept.
  controls.goToPageIndex(2);
  fsm.transitionToProfileState();
  fsm.transitionToControlsState();
  EXPECT_EQ(shown(), "100");
  EXPECT_EQ(controls.CurrentPageIndex(), 0);

  fsm.transitionMonitorScreen("NoSuchScreen");  // hides the current screen, shows nothing
  EXPECT_FALSE(controls.object().activeSelf());
  EXPECT_FALSE(profile.object().activeSelf());
}

TEST(HomeScreenTest, APropTakesTheEnterAndExitColoursAndClickingKeepsTheColour) {
  testing_support::registerAllTypes();
  engine::World world;
  engine::SceneObject& o = world.createObject("Prop");
  o.setActive(false);
  auto& outline = o.addComponent<RecordingOutline>();
  auto& prop = o.addComponent<HomeInteractableItem>();
  prop.m_OutlineHighlighter = &outline;
  // Four different colours, so that taking the wrong one for an event cannot go unnoticed: white
  // at start, green on enter, blue on exit, red for interaction.
  prop.m_StartColor = {1, 1, 1, 1};
  prop.m_OnPointerEnterColor = {0, 1, 0, 1};
  prop.m_OnPointerExitColor = {0, 0, 1, 1};
  prop.m_OnPointerInteractColor = {1, 0, 0, 1};
  int clicks = 0, enters = 0;
  prop.m_OnPointerInteract.add([&] { ++clicks; });
  prop.m_OnPointerEnter.add([&] { ++enters; });
  o.setActive(true);
  EXPECT_TRUE(outline.on);
  EXPECT_EQ(outline.colour, (engine::Color{1, 1, 1, 1}));
  prop.onPointerEnter();
  EXPECT_EQ(outline.colour, (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(enters, 1);
  // The click runs its callback but leaves the outline green. The red interaction colour is set
  // precisely so that a change would be visible here.
  prop.onPointerInteract();
  EXPECT_EQ(outline.colour, (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(clicks, 1);
  prop.onPointerExit();
  EXPECT_EQ(outline.colour, (engine::Color{0, 0, 1, 1}));
}

TEST(HomeControllerTest, ContinueNeedsACheckpointAndMusicOffMutesPlayingMusic) {
  flow_test::FlowTestWorld flow;
  flow.startToHome();
  // Builds a home controller on an inactive object and activates it once its fields are set. The
  // test needs two of them, before and after a checkpoint exists, because the continue collider is
  // set up when the controller starts.
  auto makeHome = [&](engine::SceneObject*& out) -> LevelController_Home& {
    engine::SceneObject& o = flow.world->createObject("HomeController");
    o.setActive(false);
    auto& collider = o.addComponent<engine::BoxCollider>();
    auto& home = o.addComponent<LevelController_Home>();
    home.m_ContinueCollider = &collider;
    home.m_txtCurrentMusic = &flow.world->createObject("MusicText", &o).addComponent<engine::UIText>();
    home.m_MusicRadioAnimator = &flow.world->createObject("Radio", &o).addComponent<engine::Animator>();
    home.m_txtDigitalWallClock = &flow.world->createObject("Clock", &o).addComponent<engine::UIText>();
    o.setActive(true);
    out = &o;
    return home;
  };
  engine::SceneObject* o = nullptr;
  LevelController_Home& home = makeHome(o);
  // The fixture began with a fresh store, so there is no checkpoint to continue from and the
  // collider is off.
  EXPECT_FALSE(home.m_ContinueCollider->enabled());
  EXPECT_EQ(home.m_txtCurrentMusic->text(), "ON");
  EXPECT_TRUE(home.m_MusicRadioAnimator->getBool("IsMusicOn"));
  // Hour 7 and minute 5 have one digit each, so the expected "07:05" also checks the padding. The
  // text is refreshed by the frame stepped next.
  testing_support::fakeClock(*flow.world).set({2024, 5, 6, 7, 5, 0});
  flow.step();
  EXPECT_EQ(home.m_txtDigitalWallClock->text(), "07:05");

  // Music that already plays goes quiet.
  ASSERT_TRUE(LevelManager::GoToLevel("Level1_100"));
  // Gives Level1_100 time to start its own ambient clip, so that there is a voice to silence.
  flow.runSeconds(0.2);
  PooledAudioSource* voice = flow.sound->getCurrentlyPlayingAudSrc("AudSrc_AmbientDefault");
  ASSERT_NE(voice, nullptr);
  // Has to hold first: if the volume were already zero, the later check for zero would prove
  // nothing.
  ASSERT_GT(voice->AudSrc()->volume(), 0.0f);
  LevelManager::SetLastCheckpointLevel("Level1_102");
  engine::SceneObject* o2 = nullptr;
  LevelController_Home& again = makeHome(o2);
  EXPECT_TRUE(again.m_ContinueCollider->enabled());
  again.onMusicInteract();
  EXPECT_EQ(again.m_txtCurrentMusic->text(), "OFF");
  EXPECT_FALSE(again.m_MusicRadioAnimator->getBool("IsMusicOn"));
  // Music off sets the volume to zero and does not stop the voice, hence the check that it is
  // still playing.
  EXPECT_EQ(voice->AudSrc()->volume(), 0.0f);
  EXPECT_TRUE(voice->AudSrc()->isPlaying());
}

TEST(LevelSelectionTest, ATargetThatDoesNotResolveHidesTheLoadingPage) {
  auto store = std::make_shared<engine::InMemoryKeyValueStore>();
  // The key is the default user "u1" followed by the checkpoint key. The stored level is absent
  // from the catalogue, so continuing has a target that cannot be resolved.
  store->setString("u1_VELDRUN_CHECKPOINT_LEVEL", "Level9_100");
  flow_test::FlowOptions options;
  options.prefs = store;
  flow_test::FlowTestWorld flow(options);
  flow.startToHome();
  auto& selection = flow.world->createObject("Selection").addComponent<UI_LevelSelection>();
  selection.onContinueLevelOptionSelected();
  EXPECT_FALSE(flow.loadingShown());
  selection.onTesting1LevelOptionSelected();  // not in this catalogue
  EXPECT_FALSE(flow.loadingShown());
  // A few more frames make sure that neither of the failed choices starts a change of state late.
  flow.step(5);
  EXPECT_EQ(flow.state(), "Home_000");
  // The counterpart with a valid target: the loading panel is up as soon as the option is chosen,
  // and is gone again once Training_100 has been reached.
  selection.onTrainingOptionSelected();
  EXPECT_TRUE(flow.loadingShown());
  flow.runSeconds(0.5);
  EXPECT_EQ(flow.state(), "Training_100");
  EXPECT_FALSE(flow.loadingShown());
}

TEST(CreditsControllerTest, ScrollsForTwelveAndAHalfSecondsThenGoesHomeOnce) {
  flow_test::FlowTestWorld flow;
  flow.startToHome();
  ASSERT_TRUE(LevelManager::GoToLevel("Credits_000"));
  flow.runSeconds(0.5);
  ASSERT_EQ(flow.state(), "Credits_000");
  // The controller is created after the credits state has been reached, so its scroll time begins
  // here and not during the loading.
  engine::SceneObject& o = flow.world->createObject("Credits");
  auto& credits = o.addComponent<LevelController_Credits>();
  auto& bar = flow.world->createObject("Bar", &o).addComponent<engine::UIScrollbar>();
  credits.m_CreditsScrollbar = &bar;
  // Drops the lines from the way to the credits, so the count at the end covers the scroll alone.
  flow.recorder->take();
  // Stops two frames before the end. With frames of 1/64 second that is 12.46875 of 12.5 seconds,
  // or about 0.9975 of the way, which lies within the 0.01 tolerance around 1.
  flow.runSeconds(12.5 - 2 * testing_support::kFrame);
  EXPECT_EQ(flow.state(), "Credits_000");
  EXPECT_NEAR(bar.value(), 1.0f, 0.01f);
  // Goes past the end and leaves time for home to load. The extra frames would also bring out a
  // second request, which is why the line must occur exactly once.
  flow.runSeconds(1.0);
  EXPECT_EQ(flow.state(), "Home_000");
  EXPECT_EQ(countLines(flow.recorder->take(), "ENDED Credits_000->Home_000"), 1u);
}

TEST(TrainingControllerTest, ReloadsAndCategoryChangesTriggerTheirObjectivesOnly) {
  flow_test::FlowTestWorld flow;
  flow.startToHome();
  std::vector<std::string> triggers;
  // Collects the trigger ids in the order they arrive. The bus gets the address of this local
  // object, so it has to be unsubscribed before the test returns.
  struct Listener {
    std::vector<std::string>* out;
    void on(const EventHash& a) { out->emplace_back(a.GetText(GameEventTypeConst::ID_OBJECTIVE_TRIGGER_ID)); }
  } listener{&triggers};
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_LEVEL_OBJECTIVE_TRIGGERED, EventCallback::Make<&Listener::on>(&listener));
  auto& training = flow.world->createObject("Training").addComponent<LevelController_Training>();
  training.m_strObjTriggerOnReload_Primary = "PRIMARY_RELOAD";
  training.m_strObjTriggerOnReload_Secondary = "SECONDARY_RELOAD";
  training.m_strObjTriggerWeaponCategoryChanged = "CATEGORY";
  auto reload = [](WEAPON_TYPE w) {
    EventHash& a = EventManager::GetEventHashtable();
    a.AddEnum(GameEventTypeConst::ID_WEAPON_TYPE, w);
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_WEAPON_RELOADED, a);
  };
  auto change = [](WEAPON_CATEGORY_TYPE now, WEAPON_CATEGORY_TYPE before) {
    EventHash& a = EventManager::GetEventHashtable();
    a.AddEnum(GameEventTypeConst::ID_NEW_WEAPON_CATEGORY_TYPE, now);
    a.AddEnum(GameEventTypeConst::ID_OLD_WEAPON_CATEGORY_TYPE, before);
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_CURRENT_WEAPON_OR_CATEGORY_CHANGED, a);
  };
  // A primary and a secondary gun each fire their own trigger, while bare hands belong to neither
  // and fire none.
  reload(WEAPON_TYPE::AK47);
  reload(WEAPON_TYPE::FN57);
  reload(WEAPON_TYPE::UNARMED);
  // The event also arrives when the category stays the same, as when one primary replaces another.
  // Just the second call changes the category, so "CATEGORY" is expected once.
  change(WEAPON_CATEGORY_TYPE::PRIMARY, WEAPON_CATEGORY_TYPE::PRIMARY);
  change(WEAPON_CATEGORY_TYPE::SECONDARY, WEAPON_CATEGORY_TYPE::PRIMARY);
  EXPECT_EQ(triggers, (std::vector<std::string>{"PRIMARY_RELOAD", "SECONDARY_RELOAD", "CATEGORY"}));
  // Locals are destroyed in reverse order, so the listener goes before the world; without this
  // line the bus would still hold its address during shutdown.
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_LEVEL_OBJECTIVE_TRIGGERED, EventCallback::Make<&Listener::on>(&listener));
}

TEST(LevelSpecificControllerTest, AStateStartShowsItsParentsAndAStateWithoutAnEntryChangesNothing) {
  flow_test::FlowTestWorld flow;
  flow.startToHome();
  ASSERT_TRUE(LevelManager::GoToLevel("Level1_100"));
  flow.runSeconds(0.5);
  engine::SceneObject& o = flow.world->createObject("Specific");
  engine::SceneObject& a = flow.world->createObject("A");
  engine::SceneObject& b = flow.world->createObject("B");
  auto& specific = o.addComponent<LevelSpecificController>();
  specific.m_lstLevelSpecificParents = {&a, &b};
  // The id is written with a small first letter while the state is "Level1_101", so the test also
  // requires that case is ignored in the match.
  specific.m_lstLevelSpefic.push_back({"level1_101", {&b}});
  ASSERT_TRUE(LevelManager::GoToLevel("Level1_101"));
  // Two frames are enough because the sublevels of Level1 share one scene.
  flow.step(2);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
  // Sublevel 102 has no entry, so the visibility set for 101 has to stay: A hidden, B shown.
  ASSERT_TRUE(LevelManager::GoToLevel("Level1_102"));
  flow.step(2);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
}
