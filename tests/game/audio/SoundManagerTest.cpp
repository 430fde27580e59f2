// Pooled voices by name, the catalogue, the effects and music switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioSrcTypes.hpp"
#include "audio/SoundConst.hpp"
#include "audio/SoundManager.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/SceneLoader.hpp"
#include "game/audio/AudioTestWorld.hpp"

using namespace ns_Brindle;
using audio_test::AudioTest;
using engine::LogLevel;
// Drives SoundManager through the shared AudioTest fixture. PlayAudio takes a voice name and a
// clip id, finds the clip in the catalogue and puts it on a pooled source. The voice goes back to
// the pool when its clip ends, when it is stopped by name or when the manager is destroyed. The
// static calls act on the registered instance, so every test sets up a manager before it plays a
// sound, and frames must be stepped before a clip can end and its completion run.
constexpr auto SFX = AUDIO_SRC_TYPES::AUD_SRC_SFX;
constexpr auto MUSIC = AUDIO_SRC_TYPES::AUD_SRC_MUSIC;

namespace {

// Keeps each toggle event as a pair of source type and new state, in order of arrival, so a test
// can check both how many events came and what they said. The sender must put both arguments in
// the table, since the values are dereferenced straight away.
struct ToggleListener {
  std::vector<std::pair<AUDIO_SRC_TYPES, bool>> seen;
  void onToggled(const EventHash& args) {
    seen.emplace_back(*args.GetEnum<AUDIO_SRC_TYPES>(GameEventTypeConst::ID_AUDIO_SRC_TYPE),
                      *args.GetBool(GameEventTypeConst::ID_IS_AUDIO_MODE_ACTIVATED));
  }
};

TEST_F(AudioTest, InitializeMakesTenFreeVoicesUnderTheManager) {
  makeSoundManager();
  ASSERT_NE(sound->AudioSrcPool(), nullptr);
  EXPECT_EQ(sound->AudioSrcPool()->freeCount(), 10u);
  EXPECT_EQ(soundObject->children().size(), 10u);
  // A free voice is an inactive object; taking it from the pool switches it on, as the next test
  // checks.
  for (engine::SceneObject* child : soundObject->children()) EXPECT_FALSE(child->activeSelf());
  EXPECT_EQ(SoundManager::s_Instance.get(), sound);
  // A second manager stays inert.
  auto& second = world.createObject("Second").addComponent<SoundManager>();
  // With an instance already registered, the second initialize() neither replaces it nor builds a
  // pool, so its AudioSrcPool() stays null.
  second.initialize();
  EXPECT_EQ(SoundManager::s_Instance.get(), sound);
  EXPECT_EQ(second.AudioSrcPool(), nullptr);
}

TEST_F(AudioTest, PlayAudioNamesTheVoiceAndPlaysTheClip) {
  makeSoundManager();
  // The voice is started through the constant but looked up by the literal "AudSrcClick", which
  // pins the constant's text as well. The volume 0.5 is exact in binary, so it can be compared
  // with plain equality.
  SoundManager::PlayAudio(SoundConst::AUD_SRC_CURSOR_CLICK, "Short", false, 0.5f, SFX);
  PooledAudioSource* v = voice("AudSrcClick");
  ASSERT_NE(v, nullptr) << log();
  EXPECT_EQ(v->object().name(), "AudSrcClick");
  EXPECT_TRUE(v->object().activeSelf());
  EXPECT_EQ(v->AudioSrcID(), "AudSrcClick");
  engine::AudioSource* src = v->AudSrc();
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->clip()->name, "Short");
  EXPECT_FALSE(src->loop());
  EXPECT_EQ(src->volume(), 0.5f);
  EXPECT_EQ(sound->AudioSrcPool()->activeCount(), 1u);
}

TEST_F(AudioTest, UnknownOrEmptyClipLogsAndTakesNoVoice) {
  makeSoundManager();
  for (const char* id : {"NoSuchClip", "", "short"}) {  // ids are case-sensitive
    SoundManager::PlayAudio("AudSrc_X", id, false, 1, SFX);
    EXPECT_TRUE(world.logCapture()->contains(
        LogLevel::Error, std::string("SoundManager::PlayAudio:: Cannot Play Audio Data with id : '") + id + "'"))
        << log();
  }
  // The refusal comes before a voice is taken: after three failed calls no voice is in use under
  // "AudSrc_X".
  EXPECT_EQ(sound->AudioSrcPool()->activeCount(), 0u);
  EXPECT_EQ(SoundManager::GetAudDataWithID("Short")->m_strAudioID, "Short");
  EXPECT_EQ(SoundManager::GetAudDataWithID("short"), nullptr);
}

TEST_F(AudioTest, CatalogueDataErrorsAreLoggedAndTheFirstOfTwoEqualIdsIsUsed) {
  engine::SceneObject& o = world.createObject("Sound", root);
  // Built by hand instead of with makeSoundManager(), because the faulty catalogue and the absent
  // voice template must be in place before initialize() reads them.
  auto& manager = o.addComponent<SoundManager>();
  AudioData later = audio_test::clipData("BeepLong", 0.5);
  // Both entries now have the id "Beep" but different clips, so the clip's name tells which entry
  // a lookup returned: "Beep" for the first, "BeepLong" for the second.
  later.m_strAudioID = "Beep";
  manager.m_lstAudioData = {audio_test::clipData("Beep", 0.125), later};
  manager.initialize();  // and no voice template
  EXPECT_TRUE(testing_support::logHas(world, "duplicate m_strAudioID 'Beep'; the first entry is used")) << log();
  EXPECT_TRUE(testing_support::logHas(world, "no voice template (m_ManagedAudioSrcPrefab)")) << log();
  ASSERT_NE(SoundManager::GetAudDataWithID("Beep"), nullptr);
  EXPECT_EQ(SoundManager::GetAudDataWithID("Beep")->m_AudClip->name, "Beep");
  // Without voices a sound is refused with an error, never a crash.
  int completions = 0;
  SoundManager::PlayAudio("AudSrc_X", "Beep", false, 1, SFX, [&] { ++completions; });
  EXPECT_TRUE(testing_support::logHas(world, "SoundManager::PlayAudio:: no voice available to play 'Beep' on 'AudSrc_X'"));
  // Two frames give a completion time to show up if the refused sound had left one pending.
  steps(2);
  EXPECT_EQ(completions, 0);
  // The switch has to work with no voices to adjust: the call must still change the state.
  SoundManager::SetIsSFXOn(false);
  EXPECT_FALSE(SoundManager::IsSFXOn());
}

TEST_F(AudioTest, SameVoiceNameReusesOneVoiceAndOnlyTheLastCompletionRuns) {
  makeSoundManager();
  int first = 0, second = 0;
  SoundManager::PlayAudio("AudSrc_Story", "Medium", false, 1, SFX, [&] { ++first; });
  PooledAudioSource* v = voice("AudSrc_Story");
  // The same name finds the voice already in use, which swaps its clip and its completion instead
  // of taking a second voice. The completion of "Medium" is dropped at this point.
  SoundManager::PlayAudio("AudSrc_Story", "Short", false, 1, SFX, [&] { ++second; });
  EXPECT_EQ(voice("AudSrc_Story"), v);
  EXPECT_EQ(sound->AudioSrcPool()->activeCount(), 1u);
  EXPECT_EQ(v->AudSrc()->clip()->name, "Short");
  // Twenty frames outlast the 8-frame "Short" clip, so the second completion has run by now, and
  // the first would be seen if it were still attached to the voice.
  steps(20);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AudioTest, NonLoopingVoiceReturnsInTheFirstFrameAfterItsClipEndsThenRunsItsCompletion) {
  makeSoundManager();
  // Captured by reference and filled in only after PlayAudio returns. That is early enough,
  // because the completion runs in a later frame.
  PooledAudioSource* v = nullptr;
  bool wasFreeWhenCompleted = false;
  int completions = 0;
  SoundManager::PlayAudio("AudSrc_Beep", "Short", false, 1, SFX, [&] {
    ++completions;
    wasFreeWhenCompleted = sound->AudioSrcPool()->isFree(v);
  });
  v = voice("AudSrc_Beep");
  steps(7);  // 7/64 s of the 8/64 s clip played
  EXPECT_TRUE(v->AudSrc()->isPlaying());
  EXPECT_EQ(voice("AudSrc_Beep"), v);
  // The eighth frame brings playback to 8/64 s, the clip's full length. Within that one step the
  // voice loses its name, its object is switched off and the completion runs, in that order: the
  // callback already sees the voice as free.
  steps(1);
  EXPECT_EQ(voice("AudSrc_Beep"), nullptr);
  EXPECT_FALSE(v->object().activeSelf());
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(wasFreeWhenCompleted);
  // More frames must not run the completion again once the voice is back in the pool.
  steps(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(AudioTest, CompletionMayPlayAgainOnTheSameVoiceName) {
  makeSoundManager();
  int plays = 0;
  // The function refers to itself by reference so that it can hand itself on to the next play; it
  // must therefore outlive the last completion. It counts completions: the first and second start
  // another play, the third does not.
  std::function<void()> again = [&] {
    if (++plays < 3) SoundManager::PlayAudio("AudSrc_Beep", "Short", false, 1, SFX, again);
  };
  SoundManager::PlayAudio("AudSrc_Beep", "Short", false, 1, SFX, again);
  // Three plays of 8 frames each make 24, and one more frame leaves room for the end. This works
  // only if the voice is released before its completion runs, so that the same name can be taken
  // again from inside the callback.
  steps(8 * 3 + 1);
  EXPECT_EQ(plays, 3);
  EXPECT_EQ(sound->AudioSrcPool()->activeCount(), 0u);
  EXPECT_EQ(sound->AudioSrcPool()->freeCount(), 10u);
}

TEST_F(AudioTest, LoopingVoiceEndsOnlyByStopWithoutItsCompletion) {
  makeSoundManager();
  int completions = 0;
  SoundManager::PlayAudio(SoundConst::AUD_SRC_PLAYER_FOOTSTEPS, "Loop", true, 1, SFX, [&] { ++completions; });
  steps(40);
  PooledAudioSource* v = voice("AudSrc_PlayerFootsteps");
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->AudSrc()->isPlaying());
  // Stopping takes effect inside the call: the name is free and the source silent before another
  // frame is stepped.
  SoundManager::StopAudioSrcWithID("AudSrc_PlayerFootsteps");
  EXPECT_EQ(voice("AudSrc_PlayerFootsteps"), nullptr);
  EXPECT_FALSE(v->AudSrc()->isPlaying());
  // Frames are stepped after the stop because a completion left on the voice would run only then.
  steps(2);
  EXPECT_EQ(completions, 0);
  // Stopping it again (or a finished voice) is information, not an error.
  SoundManager::StopAudioSrcWithID("AudSrc_PlayerFootsteps");
  EXPECT_TRUE(world.logCapture()->contains(
      LogLevel::Info, "Soundmanager::StopAudioSrcWithID:: Cannot find audio source with ID: 'AudSrc_PlayerFootsteps'"));
  EXPECT_EQ(world.logCapture()->count(LogLevel::Error), 0u) << log();
}

TEST_F(AudioTest, PoolGrowsWhenMoreThanTenVoicesPlay) {
  makeSoundManager();
  // Looping clips do not end by themselves, so all twelve names hold a voice at once: the ten made
  // at the start and two the pool has to add.
  for (int i = 0; i < 12; ++i) SoundManager::PlayAudio(std::string("V").append(std::to_string(i)), "Loop", true, 1, SFX);
  EXPECT_EQ(sound->AudioSrcPool()->activeCount(), 12u);
  // The two added voices are children of the manager's object too, like the first ten.
  EXPECT_EQ(soundObject->children().size(), 12u);
  EXPECT_EQ(voice("V11")->AudioSrcID(), "V11");
}

TEST_F(AudioTest, SfxOffPlaysAtZeroUntilSwitchedOnWhilePlaying) {
  makeSoundManager(/*sfxOn=*/false);
  // A switched-off kind still plays, at volume 0, and the voice remembers the 0.8 it was asked
  // for. Switching on can then restore the volume in the middle of the clip without starting it
  // again.
  SoundManager::PlayAudio("AudSrc_GunFire", "Medium", false, 0.8f, SFX);
  SoundManager::PlayAudio("AudSrc_AmbientDefault", "AmbientAudio", true, 0.6f, MUSIC);
  engine::AudioSource* gun = voice("AudSrc_GunFire")->AudSrc();
  engine::AudioSource* music = voice("AudSrc_AmbientDefault")->AudSrc();
  EXPECT_TRUE(gun->isPlaying());
  EXPECT_EQ(gun->volume(), 0.0f);
  EXPECT_EQ(music->volume(), 0.6f);
  SoundManager::SetIsSFXOn(true);
  EXPECT_TRUE(SoundManager::IsSFXOn());
  EXPECT_EQ(gun->volume(), 0.8f);
  // The music voice keeps its 0.6 throughout, as the effects switch touches only voices of its own
  // kind.
  EXPECT_EQ(music->volume(), 0.6f);
}

TEST_F(AudioTest, MusicOffTwiceSendsOneEventAndBothCallsMuteMusicStartedLaterStaysMuted) {
  makeSoundManager();
  ToggleListener listener;
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_AUDIO_MODE_TOGGLED, EventCallback::Make<&ToggleListener::onToggled>(&listener));
  SoundManager::PlayAudio(SoundConst::AUD_SRC_AMBIENT, SoundConst::AUD_CLIP_AMBIENT, true, 1, MUSIC);
  SoundManager::PlayAudio("AudSrc_GunFire", "Loop", true, 1, SFX);
  engine::AudioSource* music = voice("AudSrc_AmbientDefault")->AudSrc();

  SoundManager::SetIsMusicOn(false);
  EXPECT_EQ(music->volume(), 0.0f);
  music->setVolume(0.3f);  // something turned it up behind the switch's back
  // The state does not change, so no second event is sent, yet the mute is applied again and takes
  // the volume from 0.3 back to 0.
  SoundManager::SetIsMusicOn(false);
  EXPECT_EQ(music->volume(), 0.0f);
  EXPECT_EQ(listener.seen, (std::vector<std::pair<AUDIO_SRC_TYPES, bool>>{{MUSIC, false}}));
  EXPECT_EQ(voice("AudSrc_GunFire")->AudSrc()->volume(), 1.0f);

  // Started after the switch went off: muted too.
  SoundManager::PlayAudio("AudSrc_Alarm", "Loop", true, 0.7f, MUSIC);
  EXPECT_EQ(voice("AudSrc_Alarm")->AudSrc()->volume(), 0.0f);
  SoundManager::SetIsMusicOn(true);
  EXPECT_EQ(voice("AudSrc_Alarm")->AudSrc()->volume(), 0.7f);
  // The volume returns to the 1 given to PlayAudio, not to the 0.3 set directly on the source.
  EXPECT_EQ(music->volume(), 1.0f);
  // One event for off and one for on; the repeated off added none.
  EXPECT_EQ(listener.seen.size(), 2u);
  // The callback points at a listener on this function's stack, so it has to leave the bus before
  // the function returns. A newly built callback with the same method and receiver compares equal
  // to the subscribed one.
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_AUDIO_MODE_TOGGLED,
                                EventCallback::Make<&ToggleListener::onToggled>(&listener));
}

TEST_F(AudioTest, AlertAndAmbientClipsShareTheAmbientVoice) {
  makeSoundManager();
  SoundManager::PlayAudio(SoundConst::AUD_SRC_AMBIENT, SoundConst::AUD_CLIP_AMBIENT, true, 1, MUSIC);
  PooledAudioSource* v = voice("AudSrc_AmbientDefault");
  steps(3);
  SoundManager::PlayAudio(SoundConst::AUD_SRC_AMBIENT, SoundConst::AUD_CLIP_ALERT_AMBIENT, true, 1, MUSIC);
  EXPECT_EQ(voice("AudSrc_AmbientDefault"), v);
  EXPECT_EQ(v->AudSrc()->clip()->name, "AudClip_AlertAmbient");
  // A new clip on a voice in use starts from its beginning; the three frames already played do not
  // carry over.
  EXPECT_EQ(v->AudSrc()->playbackTime(), 0.0);
  // At 64 frames a second, 64 * 25 = 1600 frames are 25 s of playback.
  steps(64 * 25);  // longer than the clip: it loops
  EXPECT_EQ(voice("AudSrc_AmbientDefault"), v);
  EXPECT_TRUE(v->AudSrc()->isPlaying());
}

TEST_F(AudioTest, DestroyReturnsEveryVoiceWithoutCompletionsAndClearsTheRegistration) {
  makeSoundManager();
  int completions = 0;
  SoundManager::PlayAudio("A", "Short", false, 1, SFX, [&] { ++completions; });
  SoundManager::PlayAudio("B", "Loop", true, 1, MUSIC);
  // Both voices go back at once, the looping one included. The pool itself can still be read
  // afterwards, which the two counts below depend on.
  sound->destroy();
  EXPECT_FALSE(SoundManager::s_Instance);
  EXPECT_EQ(sound->AudioSrcPool()->activeCount(), 0u);
  EXPECT_EQ(sound->AudioSrcPool()->freeCount(), 10u);
  // Clip "A" would have ended after 8 frames, so ten are enough to show that its completion was
  // discarded with the voice.
  steps(10);
  EXPECT_EQ(completions, 0);
  SoundManager::StopAudioSrcWithID("A");
  EXPECT_TRUE(world.logCapture()->contains(
      LogLevel::Error, "SoundManager::StopAudioSrcWithID:: SoundManager is null, cannot stop audio with ID:A"));
  EXPECT_TRUE(SoundManager::IsMusicOn());  // the default without a manager
}

TEST_F(AudioTest, SoundManagerLoadsFromSceneData) {
  engine::World& w = world;
  // The scene data names its clip by a string, so the clip must be among the world's assets before
  // the scene is loaded.
  w.assets().add<engine::AudioClip>("CursorClick", std::make_shared<engine::AudioClip>(engine::AudioClip{"CursorClick", 0.125}));
  // The source is referred to by the template's own id "v". Each clone must have that reference
  // pointing at its own source, not at the template's, which the id comparison at the end of the
  // test checks.
  const auto voiceTemplate = engine::Json::parse(R"({"name": "voice", "id": "v", "components": [
      {"type": "engine.AudioSource"},
      {"type": "PooledAudioSource", "m_AudSrc": {"ref": "v", "component": "engine.AudioSource"}}]})");
  // The scene refers to this template by name, so the template is loaded first.
  ASSERT_NE(engine::SceneLoader(w).loadTemplateJson(voiceTemplate, "voice.json", "voice"), nullptr) << log();
  const auto scene = engine::Json::parse(R"({"objects": [{"name": "Sound", "components": [
      {"type": "SoundManager", "m_bSFXOn": true, "m_bIsMusicOn": false,
       "m_lstAudioData": [{"m_strAudioID": "CursorClick", "m_AudClip": "CursorClick"}],
       "m_ManagedAudioSrcPrefab": {"template": "voice", "component": "PooledAudioSource"}}]}]})");
  ASSERT_EQ(engine::SceneLoader(w).loadSceneJson(scene, "sound.json"), 0) << log();
  auto* loaded = w.findComponent<SoundManager>("Sound");
  ASSERT_NE(loaded, nullptr);
  loaded->initialize();
  // False can only come from the scene data here, since without a manager the answer is true.
  EXPECT_FALSE(SoundManager::IsMusicOn());
  SoundManager::PlayAudio(SoundConst::AUD_SRC_CURSOR_CLICK, SoundConst::AUD_CLIP_CURSOR_CLICK, false, 1, SFX);
  PooledAudioSource* v = loaded->getCurrentlyPlayingAudSrc("AudSrcClick");
  ASSERT_NE(v, nullptr) << log();
  EXPECT_EQ(v->AudSrc()->object().id(), v->object().id());  // the clone's own source
  EXPECT_TRUE(v->AudSrc()->isPlaying());
  EXPECT_EQ(w.logCapture()->count(LogLevel::Error), 0u) << log();
}

}  // namespace
