// Audio sources that belong to scene objects: catalogue lookups, play on enable, switches.
#include <gtest/gtest.h>

#include "audio/SoundManager.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "engine/Log.hpp"
#include "game/audio/AudioTestWorld.hpp"

using namespace ns_Brindle;
using audio_test::AudioTest;

namespace {

// Tests audio sources that sit on a scene object of their own instead of coming from the voice
// pool. They still depend on the SoundManager: clip ids are looked up in its catalogue, and its
// switches decide whether a source is heard. makeSource() hands back an inactive object, and a
// test switches it on when the fields are set, since enabling is what starts play-on-enabled clips
// and makes the source follow the switches.
class UnpooledAudioSourceTest : public AudioTest {
protected:
  // An inactive object with an engine source and an unpooled source of the given kind.
  UnpooledAudioSource& makeSource(AUDIO_SRC_TYPES type, bool playOnEnabled = false, const char* clip = "") {
    engine::SceneObject& o = world.createObject("Door");
    // Switched off before the components are added, so that enabling happens later, with the clip
    // id, volume and type already in place.
    o.setActive(false);
    engine::AudioSource& engineSource = o.addComponent<engine::AudioSource>();
    auto& s = o.addComponent<UnpooledAudioSource>();
    s.m_AudSrc = &engineSource;
    s.m_AudSrcType = type;
    s.m_fVolume = 0.5f;
    s.m_bIsPlayOnEnabled = playOnEnabled;
    s.m_strAudClipID = clip;
    return s;
  }
};

TEST_F(UnpooledAudioSourceTest, PlayLooksTheClipUpAndUnknownClipsPlayNothingButUpdateLoopAndVolume) {
  makeSoundManager();
  UnpooledAudioSource& s = makeSource(AUDIO_SRC_TYPES::AUD_SRC_SFX);
  s.object().setActive(true);
  s.play("Medium", true, 0.75f);
  EXPECT_TRUE(s.AudSrc()->isPlaying());
  EXPECT_EQ(s.AudSrc()->clip()->name, "Medium");
  EXPECT_EQ(s.AudSrc()->volume(), 0.75f);
  s.stop();
  // A failed lookup starts nothing and leaves the old clip in place, but the loop flag and the
  // volume of this call are still taken over: loop goes from true to false and volume from 0.75 to
  // 0.25.
  s.play("NoSuchClip", false, 0.25f);
  EXPECT_FALSE(s.AudSrc()->isPlaying());
  EXPECT_EQ(s.AudSrc()->clip()->name, "Medium");  // kept
  EXPECT_FALSE(s.AudSrc()->loop());
  EXPECT_EQ(s.Volume(), 0.25f);
  EXPECT_EQ(s.AudSrc()->volume(), 0.25f);
}

TEST_F(UnpooledAudioSourceTest, PlayOnEnabledPlaysItsOwnClipAtItsOwnVolumeUnderTheSwitch) {
  makeSoundManager(/*sfxOn=*/true, /*musicOn=*/false);
  UnpooledAudioSource& music = makeSource(AUDIO_SRC_TYPES::AUD_SRC_MUSIC, true, "Loop");
  UnpooledAudioSource& sfx = makeSource(AUDIO_SRC_TYPES::AUD_SRC_SFX, true, "Short");
  // Activating the object starts the clip. Music is switched off, so this source runs at 0 instead
  // of its own 0.5, while the effects source below gets the full 0.5.
  music.object().setActive(true);
  sfx.object().setActive(true);
  EXPECT_TRUE(music.AudSrc()->isPlaying());
  EXPECT_EQ(music.AudSrc()->volume(), 0.0f);
  EXPECT_TRUE(sfx.AudSrc()->isPlaying());
  EXPECT_EQ(sfx.AudSrc()->volume(), 0.5f);
}

TEST_F(UnpooledAudioSourceTest, SwitchEventsMuteSourcesOfTheirKindWithAClipWhileEnabled) {
  makeSoundManager();
  UnpooledAudioSource& music = makeSource(AUDIO_SRC_TYPES::AUD_SRC_MUSIC);
  UnpooledAudioSource& sfx = makeSource(AUDIO_SRC_TYPES::AUD_SRC_SFX);
  UnpooledAudioSource& noClip = makeSource(AUDIO_SRC_TYPES::AUD_SRC_MUSIC);
  UnpooledAudioSource& disabled = makeSource(AUDIO_SRC_TYPES::AUD_SRC_MUSIC);
  for (UnpooledAudioSource* s : {&music, &sfx, &noClip, &disabled}) s->object().setActive(true);
  music.play("Loop", true, 0.5f);
  sfx.play("Loop", true, 0.5f);
  disabled.play("Loop", true, 0.5f);
  // This source never played, so it has no clip. The odd value 0.9 is a marker that shows whether
  // the switch touched it.
  noClip.AudSrc()->setVolume(0.9f);
  // Disabled after it played, so it has a clip and the right type; only the missing subscription
  // can keep its volume at 0.5.
  disabled.object().setActive(false);

  SoundManager::SetIsMusicOn(false);
  EXPECT_EQ(music.AudSrc()->volume(), 0.0f);
  EXPECT_EQ(sfx.AudSrc()->volume(), 0.5f);
  EXPECT_EQ(noClip.AudSrc()->volume(), 0.9f);
  EXPECT_EQ(disabled.AudSrc()->volume(), 0.5f);  // not listening while disabled

  SoundManager::SetIsMusicOn(true);
  // The source returns to the 0.5 it was played with, so muting did not overwrite the remembered
  // volume.
  EXPECT_EQ(music.AudSrc()->volume(), 0.5f);
}

TEST_F(UnpooledAudioSourceTest, WithoutASourceOrManagerNothingCrashes) {
  engine::SceneObject& o = world.createObject("Bare");
  auto& s = o.addComponent<UnpooledAudioSource>();
  // The object has no engine source either, so there is nothing to fall back on and the call ends
  // with a logged error.
  s.play("Short", false, 1);
  EXPECT_TRUE(testing_support::logHas(world, "UnpooledAudioSource::play:: 'Bare' has no audio source (m_AudSrc)"));
  // No sound manager: the catalogue is empty, nothing plays.
  UnpooledAudioSource& t = makeSource(AUDIO_SRC_TYPES::AUD_SRC_SFX);
  t.object().setActive(true);
  t.play("Short", false, 1);
  EXPECT_FALSE(t.AudSrc()->isPlaying());
}

TEST_F(UnpooledAudioSourceTest, FindsTheAudioSourceOnItsObjectWhenNoneIsAuthored) {
  makeSoundManager();
  engine::SceneObject& o = world.createObject("Speaker");
  engine::AudioSource& engineSource = o.addComponent<engine::AudioSource>();
  auto& s = o.addComponent<UnpooledAudioSource>();
  // m_AudSrc was not set, so the getter has to find the engine source on the same object.
  EXPECT_EQ(s.AudSrc(), &engineSource);
  s.play("Short", false, 1);
  EXPECT_TRUE(engineSource.isPlaying());
}

}  // namespace
