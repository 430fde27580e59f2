/*
 * Tests the panels the player sees during play: hearts for health, the damage overlay, the helmet
 * visor with its reload bar, and the anchor that keeps the HUD in front of the camera. Hearts and
 * helmet are driven by direct calls, whereas the overlay reacts to player state events and to the
 * health held by the player manager. Panels that listen or register an instance need the manager's
 * initialize call, so the fixtures wire up their fields first. Time passes only through explicit
 * steps of 1/64 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/GameEventTypeConst.hpp"
#include "game/ui/UITestWorld.hpp"
#include "player/PlayerManager.hpp"
#include "ui/UI_ForwardSetter.hpp"
#include "ui/UI_HealthArmMonitor.hpp"
#include "ui/UI_PlayerHelmet.hpp"
#include "ui/UI_ScreenDamageIndication.hpp"

using namespace ns_Brindle;

namespace {

// The name is the only thing that sets one test sprite apart from another, so the helmet tests
// compare names.
engine::SpritePtr sprite(const char* name) { return std::make_shared<engine::Sprite>(engine::Sprite{name}); }

// Compares channel by channel within eps. An eps of 0 demands the exact colour, which is how the
// tests show that a colour is held and not merely approached.
void expectColor(engine::Color actual, engine::Color expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.r, expected.r, eps);
  EXPECT_NEAR(actual.g, expected.g, eps);
  EXPECT_NEAR(actual.b, expected.b, eps);
  EXPECT_NEAR(actual.a, expected.a, eps);
}

// Above zero the number of hearts is health / 25 + 1 in whole numbers, with a limit of 4: 74 gives
// 2 + 1 = 3, 75 gives 4, and 100 would give 5 but stays at 4. Zero and negative health show none,
// although the same sum would give one heart for 0.
TEST(HealthArmMonitorTest, ShowsOneHeartPerStartedQuarterUpToFour) {
  ui_test::UITestWorld t;
  auto& monitor = t.addPanel<UI_HealthArmMonitor>("Hearts", UI_TYPE::HEALTH_ARM_MONITOR, UI_CATEGORY::UI_GAME);
  for (int i = 0; i < 4; ++i) monitor.m_lstHeartImages.emplace_back(&t.addImage(monitor.object(), "Heart"));

  const struct {
    int health;
    int hearts;
  } cases[] = {{100, 4}, {99, 4}, {75, 4}, {74, 3}, {50, 3}, {49, 2}, {25, 2}, {24, 1}, {1, 1}, {0, 0}, {-7, 0}};
  for (const auto& c : cases) {
    monitor.updateInterface(c.health);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(monitor.m_lstHeartImages[std::size_t(i)]->object().activeSelf(), i < c.hearts)
          << "health " << c.health << ", heart " << i;
  }
}

struct DamageOverlayTest : ::testing::Test {
  DamageOverlayTest() {
    overlay = &t.addPanel<UI_ScreenDamageIndication>("Damage", UI_TYPE::SCREEN_DAMAGE_INDICATOR, UI_CATEGORY::UI_GAME);
    overlay->m_imgBloodSplatter = &t.addImage(overlay->object(), "Splatter");
    player = &t.world.createObject("Player").addComponent<PlayerManager>();
    // The overlay tests set health on this object, so it has to be the registered instance before
    // the first frame runs.
    PlayerManager::s_Instance = player;
    t.manager->initialize();
  }
  // Sends the same kind of event as a real state change. The old state is a fixed value whatever
  // was sent before, so the tests depend on the new state alone.
  void setState(PLAYER_STATE state) {
    EventHash& args = EventManager::GetEventHashtable();
    args.AddEnum(GameEventTypeConst::ID_OLD_PLAYER_STATE, PLAYER_STATE::NO_INTERACTION);
    args.AddEnum(GameEventTypeConst::ID_NEW_PLAYER_STATE, state);
    EventManager::Dispatch(GAME_EVENT_TYPE::ON_PLAYER_STATE_CHANGED, args);
  }
  engine::Color shown() const { return overlay->m_imgBloodSplatter->color(); }

  ui_test::UITestWorld t;
  UI_ScreenDamageIndication* overlay = nullptr;
  PlayerManager* player = nullptr;
};

// Health picks a pair of colours, and the pulse blends from the first to the second. Health of 10,
// 40, 60 and 80 leaves the screen clear whatever the pulse, and 0 is plain red throughout.
TEST_F(DamageOverlayTest, ColourBandsWithTheDefaultLevels) {
  const engine::Color red{1, 0, 0, 1};
  const engine::Color high = overlay->m_colMaxHealthHigh, mid = overlay->m_colMaxHealthMid,
                      low = overlay->m_colMaxHealthLow, clear = engine::Color::clear();
  // The first colour holds while the pulse is at or below 0, the second is reached at 1.
  const struct {
    int health;
    engine::Color from, to;
  } cases[] = {{50, mid, high}, {30, low, mid}, {5, red, low}, {1, red, low},  {40, clear, clear},
               {10, clear, clear}, {60, clear, clear}, {80, clear, clear}, {0, red, red}};
  for (const auto& c : cases) {
    SCOPED_TRACE("health " + std::to_string(c.health));
    expectColor(overlay->overlayColor(c.health, -0.7f), c.from);
    expectColor(overlay->overlayColor(c.health, 0.0f), c.from);
    expectColor(overlay->overlayColor(c.health, 1.0f), c.to);
    // Halfway through the pulse the colour is the even mix of the pair. For health 50 that is
    // midway between the mid and the high colour.
    expectColor(overlay->overlayColor(c.health, 0.5f), engine::lerp(c.from, c.to, 0.5f));
  }
}

TEST_F(DamageOverlayTest, ShownInGameOnlyAndPulsesWithGameTimeThatStopsWhilePaused) {
  // Health 50 selects the pair from the mid to the high colour, which the rest of the test relies
  // on.
  player->m_iHealthMeter = 50;
  setState(PLAYER_STATE::MENU_SELECTION);
  EXPECT_FALSE(overlay->object().activeSelf());
  setState(PLAYER_STATE::IN_GAME_MOVEMENT);
  EXPECT_TRUE(overlay->object().activeSelf());

  // Up to game time ~pi/2: the pulse peaks and the colour reaches the high colour.
  t.step(100);
  expectColor(shown(), overlay->m_colMaxHealthHigh, 2e-3f);
  // Game time ~4 s: sin < 0, the mid colour holds exactly.
  t.step(156);
  expectColor(shown(), overlay->m_colMaxHealthMid, 0.0f);

  // Game time ~7.1 s: part way between; a pause freezes the pulse there.
  t.step(200);
  const engine::Color before = shown();
  // Taking the smaller and the larger alpha keeps the check independent of which of the two
  // colours is more opaque.
  const float lo = std::min(overlay->m_colMaxHealthMid.a, overlay->m_colMaxHealthHigh.a);
  const float hi = std::max(overlay->m_colMaxHealthMid.a, overlay->m_colMaxHealthHigh.a);
  // At 456 / 64 = 7.125 s the sine is about 0.75. The margin makes sure the pulse is well away
  // from both ends, since a frozen colour at an end would prove little about the pause.
  EXPECT_GT(before.a, lo + 0.02f);
  EXPECT_LT(before.a, hi - 0.02f);
  t.world.time().setTimeScale(0.0f);
  t.step(40);
  expectColor(shown(), before, 0.0f);

  setState(PLAYER_STATE::NO_INTERACTION);
  EXPECT_FALSE(overlay->object().activeSelf());
  setState(PLAYER_STATE::CINEMATIC);
  EXPECT_TRUE(overlay->object().activeSelf());
}

// The same event shows the overlay in the test above, so an object that stays inactive means the
// listener is gone. The static instance has to be cleared too.
TEST_F(DamageOverlayTest, DestroyStopsListening) {
  t.manager->destroy();
  setState(PLAYER_STATE::IN_GAME_MOVEMENT);
  EXPECT_FALSE(overlay->object().activeSelf());
  EXPECT_FALSE(UI_ScreenDamageIndication::s_Instance);
}

// Builds a complete helmet. The three item icons and the strength image hang under one parent, so
// switching that parent off hides them together without touching their own active flags.
struct HelmetTest : ::testing::Test {
  HelmetTest() {
    helmet = &t.addPanel<UI_PlayerHelmet>("Helmet", UI_TYPE::PLAYER_HELMET, UI_CATEGORY::UI_GAME);
    engine::SceneObject& h = helmet->object();
    engine::SceneObject& bar = t.world.createObject("Reload", &h);
    helmet->m_goReloadProgressPanel = &bar;
    helmet->m_UIReloadSlider = &bar.addComponent<engine::UISlider>();
    bar.setActive(false);
    helmet->m_imgHelmetScreen = &t.addImage(h, "Visor");
    helmet->m_sprHelmetScreenUncracked = sprite("intact");
    helmet->m_sprHelmetScreenCracked = sprite("cracked");
    engine::SceneObject& icons = t.world.createObject("Icons", &h);
    helmet->m_goIconIndicatorParent = &icons;
    helmet->m_imgHelmetStrength = &t.addImage(icons, "Strength");
    helmet->m_sprWeakHelmetStrength = sprite("weak");
    helmet->m_sprModerateHelmetStrength = sprite("moderate");
    helmet->m_sprStrongHelmetStrength = sprite("strong");
    helmet->m_goImgPowerNodeIcon = &t.world.createObject("PowerNode", &icons);
    helmet->m_goImgBloodBagsIcon = &t.world.createObject("BloodBags", &icons);
    helmet->m_goImgC4Icon = &t.world.createObject("C4", &icons);
    t.manager->initialize();
  }
  // Reads through the sprite pointer without a check, so a sprite must have been set on the image
  // before this is called.
  const std::string& visor() const { return helmet->m_imgHelmetScreen->sprite()->name; }
  const std::string& strength() const { return helmet->m_imgHelmetStrength->sprite()->name; }

  ui_test::UITestWorld t;
  UI_PlayerHelmet* helmet = nullptr;
};

TEST_F(HelmetTest, VisorShowsStrengthAndItemIconsOrOnlyTheCrackedScreen) {
  // The last three arguments are the counts of power nodes, blood bags and C4. An icon shows when
  // its count is above zero, so 1, 0, 2 lights the first and the third.
  helmet->toggleHelmetScreen(false, HelmetStrengthIndicator::HELMET_STRENGTH_MODERATE, 1, 0, 2);
  EXPECT_EQ(visor(), "intact");
  EXPECT_EQ(strength(), "moderate");
  EXPECT_TRUE(helmet->m_goIconIndicatorParent->activeSelf());
  EXPECT_TRUE(helmet->m_goImgPowerNodeIcon->activeSelf());
  EXPECT_FALSE(helmet->m_goImgBloodBagsIcon->activeSelf());
  EXPECT_TRUE(helmet->m_goImgC4Icon->activeSelf());

  helmet->toggleHelmetScreen(false, HelmetStrengthIndicator::HELMET_STRENGTH_WEAK, 0, 3, 0);
  EXPECT_EQ(strength(), "weak");
  EXPECT_FALSE(helmet->m_goImgPowerNodeIcon->activeSelf());
  EXPECT_TRUE(helmet->m_goImgBloodBagsIcon->activeSelf());
  EXPECT_FALSE(helmet->m_goImgC4Icon->activeSelf());

  // Cracked: the icon group goes and nothing else changes.
  helmet->toggleHelmetScreen(true, HelmetStrengthIndicator::HELMET_STRENGTH_STRONG, 5, 5, 5);
  EXPECT_EQ(visor(), "cracked");
  EXPECT_FALSE(helmet->m_goIconIndicatorParent->activeSelf());
  // The call passed strong and five of each item, yet the last values remain: a cracked visor
  // ignores these arguments.
  EXPECT_EQ(strength(), "weak");
  EXPECT_FALSE(helmet->m_goImgPowerNodeIcon->activeSelf());

  // Repairing the visor brings the strength back from the arguments of this call and not from what
  // was shown before the crack.
  helmet->toggleHelmetScreen(false, HelmetStrengthIndicator::HELMET_STRENGTH_STRONG, 0, 0, 0);
  EXPECT_EQ(visor(), "intact");
  EXPECT_EQ(strength(), "strong");
}

TEST_F(HelmetTest, TextViewReadsWhatTheVisorShows) {
  struct Row {
    bool cracked;
    HelmetStrengthIndicator strength;
    int nodes, bags, c4;
    bool reloading;
    const char* view;
  };
  using S = HelmetStrengthIndicator;
  // The rows share one helmet, so each sets both the visor and the reload state and leaves nothing
  // over from the row before.
  const Row rows[] = {
      {false, S::HELMET_STRENGTH_STRONG, 0, 0, 0, false, "Helmet strong"},
      {false, S::HELMET_STRENGTH_MODERATE, 1, 0, 2, false, "Helmet moderate, power node + C4"},
      {false, S::HELMET_STRENGTH_WEAK, 0, 3, 0, true, "Helmet weak, blood bags, reloading"},
      {true, S::HELMET_STRENGTH_STRONG, 5, 5, 5, false, "Helmet cracked"},  // no strength, no icons
  };
  UI_PlayerHelmet::Show();
  for (const Row& r : rows) {
    helmet->toggleHelmetScreen(r.cracked, r.strength, r.nodes, r.bags, r.c4);
    helmet->toggleReloadProgressBar(r.reloading);
    std::string view;
    helmet->appendTextView(view);
    EXPECT_EQ(view, r.view);
  }
}

TEST_F(HelmetTest, ReloadBarShowsTheShareOfTheReloadTime) {
  UI_PlayerHelmet::Show();
  EXPECT_TRUE(helmet->object().activeSelf());
  helmet->toggleReloadProgressBar(true);
  EXPECT_TRUE(helmet->m_goReloadProgressPanel->activeSelf());
  // The share is elapsed time over total time: 0.5 / 2.0 = 0.25.
  UI_PlayerHelmet::UpdateReloadProgressBar(0.5f, 2.0f);
  EXPECT_FLOAT_EQ(helmet->m_UIReloadSlider->value(), 0.25f);
  // A reload that takes no time counts as complete rather than dividing by zero.
  UI_PlayerHelmet::UpdateReloadProgressBar(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(helmet->m_UIReloadSlider->value(), 1.0f);
  helmet->toggleReloadProgressBar(false);
  EXPECT_FALSE(helmet->m_goReloadProgressPanel->activeSelf());
  UI_PlayerHelmet::Hide();
  EXPECT_FALSE(helmet->object().activeSelf());
}

}  // namespace

namespace {

// The anchor is not a child of the camera, so its position comes from the component, which sets it
// anew in each step from the camera's position and forward direction.
TEST(ForwardSetterTest, KeepsItsObjectOneUnitAheadOfTheCameraFacingTheSameWay) {
  ui_test::UITestWorld t;
  engine::SceneObject& camera = t.world.createObject("Camera");
  camera.transform().setPosition({1, 2, 3});
  camera.transform().setEulerAngles({0, 90, 0});
  auto& setter = t.world.createObject("HUDAnchor").addComponent<UI_ForwardSetter>();
  setter.m_CamTransform = &camera;
  t.step();
  // A turn of 90 degrees about Y points forward along +X, so (1, 2, 3) becomes (2, 2, 3).
  EXPECT_TRUE(engine::approxEqual(setter.transform().position(), engine::Vec3{2, 2, 3}));
  EXPECT_TRUE(engine::approxEqual(setter.transform().rotation(), camera.transform().rotation()));

  camera.transform().setPosition({0, 1, 0});
  camera.transform().setEulerAngles({0, 0, 0});
  t.step();
  // Without rotation forward is +Z, so (0, 1, 0) becomes (0, 1, 1). One step is enough to catch up
  // with the moved camera.
  EXPECT_TRUE(engine::approxEqual(setter.transform().position(), engine::Vec3{0, 1, 1}));
}

}  // namespace
