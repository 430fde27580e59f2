/*
 * Drives the typewriter effect of the cinematic text panel frame by frame and compares the visible
 * characters with the number of key clicks played. The fixture wires text, sound and panel
 * together before the manager is initialized. Each test then shows the panel and steps a fixed
 * number of frames, 13 for each character.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/SoundManager.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "engine/Audio.hpp"
#include "game/ui/UITestWorld.hpp"
#include "ui/UI_CinematicTextPanel.hpp"

using namespace ns_Brindle;

namespace {

struct CinematicTextTest : ::testing::Test {
  CinematicTextTest() {
    auto& sound = t.world.createObject("Sound").addComponent<SoundManager>();
    testing_support::addClips(sound, {"AudClip_TypeKey"}, 0.05);
    SoundManager::s_Instance = &sound;

    panel = &t.addPanel<UI_CinematicTextPanel>("Cinematic", UI_TYPE::CINEMATIC_TEXT, UI_CATEGORY::UI_GAME);
    panel->m_txtMessage = &t.addText(panel->object(), "Message");
    panel->m_strMessage = "ABCDEFGHIJ";
    engine::SceneObject& speaker = t.world.createObject("Speaker", &panel->object());
    auto& source = speaker.addComponent<engine::AudioSource>();
    auto& click = speaker.addComponent<UnpooledAudioSource>();
    click.m_AudSrc = &source;
    click.m_strAudClipID = "AudClip_TypeKey";
    panel->m_UnpooledAudSrc = &click;
    t.manager->initialize();
  }
  // Counts UTF-16 units rather than characters, so one emoji adds 2.
  int visible() const { return panel->m_txtMessage->visibleCharacterCount(); }
  std::uint64_t clicks() { return t.world.service<engine::AudioSystem>().totalPlays(); }

  ui_test::UITestWorld t;
  UI_CinematicTextPanel* panel = nullptr;
};

TEST_F(CinematicTextTest, RevealsOneCharacterPerIntervalWithAClickUntilTheMessageIsShown) {
  UI_CinematicTextPanel::Show();
  EXPECT_TRUE(panel->object().activeSelf());
  EXPECT_EQ(panel->m_txtMessage->text(), "ABCDEFGHIJ");
  EXPECT_EQ(visible(), 0);
  EXPECT_EQ(panel->m_iMessageLength, 10);

  // 0.2 s is first exceeded after 13 frames of 1/64 s.
  t.step(12);
  EXPECT_EQ(visible(), 0);
  t.step();
  EXPECT_EQ(visible(), 1);
  EXPECT_EQ(clicks(), 1u);

  // 13 + 116 = 129 frames, one short of the 130 that ten characters need, so nine are visible.
  t.step(13 * 9 - 1);
  EXPECT_EQ(visible(), 9);
  t.step();
  EXPECT_EQ(visible(), 10);
  EXPECT_EQ(panel->m_txtMessage->visibleText(), "ABCDEFGHIJ");
  EXPECT_EQ(clicks(), 10u);
  EXPECT_NEAR(t.world.time().time(), 2.0, 0.05);

  // Once the message is complete the clicks must stop as well, even though the panel stays open.
  t.step(64);
  EXPECT_EQ(clicks(), 10u);
}

TEST_F(CinematicTextTest, ASecondShowStartsOver) {
  UI_CinematicTextPanel::Show();
  t.step(13 * 5);
  EXPECT_EQ(visible(), 5);
  UI_CinematicTextPanel::Show();
  EXPECT_EQ(visible(), 0);
  t.step(13 * 10);
  EXPECT_EQ(visible(), 10);
  // The clicks of the broken-off first showing remain counted: 5 + 10 = 15.
  EXPECT_EQ(clicks(), 15u);
}

TEST_F(CinematicTextTest, StandsStillWhilePausedOrHidden) {
  UI_CinematicTextPanel::Show();
  // 26 frames reveal two characters. Neither the paused frames nor the hidden ones may add a
  // third.
  t.step(13 * 2);
  t.world.time().setTimeScale(0.0f);
  t.step(100);
  EXPECT_EQ(visible(), 2);
  t.world.time().setTimeScale(1.0f);
  UI_CinematicTextPanel::Hide();
  t.step(100);
  EXPECT_EQ(visible(), 2);
  EXPECT_EQ(clicks(), 2u);
}

TEST_F(CinematicTextTest, ACharacterOfTwoUnitsIsRevealedWholeWithOneClick) {
  panel->m_strMessage = "a\xF0\x9F\x98\x80" "b";  // a, an emoji, b
  UI_CinematicTextPanel::Show();
  // The emoji takes two units, so the length is 1 + 2 + 1 = 4. Revealing a single unit would show
  // half a character, so the second interval moves on by two.
  EXPECT_EQ(panel->m_iMessageLength, 4);
  t.step(13);
  EXPECT_EQ(panel->m_txtMessage->visibleText(), "a");
  t.step(13);
  EXPECT_EQ(panel->m_txtMessage->visibleText(), "a\xF0\x9F\x98\x80");
  t.step(13);
  EXPECT_EQ(visible(), 4);
  t.step(13);
  EXPECT_EQ(clicks(), 3u);
}

}  // namespace
