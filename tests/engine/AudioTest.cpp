// Audio sources in unscaled time, the play history and the clip catalogue.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PresentationTestData.hpp"
#include "engine/Audio.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using presentation_test::loadScene;
using presentation_test::TempDataDir;
using testing_support::kFrame;

namespace {

// Plays its source in the update of a chosen frame.
struct PlayInUpdate : Component {
  // Must name a frame that has yet to run when the component is added, since the test below is an
  // equality and play() fires in that one update only.
  std::uint64_t frame = 0;
  void onUpdate() override {
    // The result of getComponent is used unchecked, so the object must already hold an
    // AudioSource.
    if (world().time().frameCount() == frame) object().getComponent<AudioSource>()->play();
  }
};

class AudioTest : public ::testing::Test {
protected:
  void SetUp() override { presentation_test::registerTypes(); }
  // Leaves the source silent, so each test calls play() itself. Every clip made here carries the
  // name "Clip", which the history checks compare against.
  AudioSource& makeSource(const char* name, double length, bool loop = false) {
    auto& s = world.createObject(name).addComponent<AudioSource>();
    s.setClip(std::make_shared<AudioClip>(AudioClip{"Clip", length}));
    s.setLoop(loop);
    return s;
  }
  World world;
};

// Playback runs on unscaled time from the audio phase after the one of the frame it started in;
// "is playing" turns false in the first frame after the clip's length has played.
TEST_F(AudioTest, NonLoopingSoundEndsAfterItsLengthInUnscaledTime) {
  struct Case {
    const char* name;
    float timeScale;
    bool fromUpdate;  // started in frame 5's update rather than between frames
  };
  // A time scale of 0 must give the same numbers as 1, which shows that pausing the game does not
  // hold the sound back.
  const Case cases[] = {{"running", 1, false}, {"paused", 0, false}, {"from an update", 1, true},
                        {"from an update while paused", 0, true}};
  for (const Case& c : cases) {
    // Each case gets its own world rather than the fixture's, so frame counts start from zero and
    // the time scale does not leak into the next case.
    World w;
    w.time().setTimeScale(c.timeScale);
    auto& s = w.createObject("Voice").addComponent<AudioSource>();
    s.setClip(std::make_shared<AudioClip>(AudioClip{"Click", 0.5}));
    std::uint64_t startFrame = 0;
    // Both branches end with a sound that has just started and has no playback time yet. The fifth
    // step runs the update that calls play(), and that frame's own audio phase adds nothing.
    if (c.fromUpdate) {
      startFrame = 5;
      s.object().addComponent<PlayInUpdate>().frame = startFrame;
      w.stepFrames(5, kFrame);
    } else {
      s.play();
    }
    ASSERT_TRUE(s.isPlaying()) << c.name;
    w.stepFrames(31, kFrame);
    EXPECT_TRUE(s.isPlaying()) << c.name;
    EXPECT_DOUBLE_EQ(s.playbackTime(), 31 * kFrame) << c.name;
    w.step(kFrame);
    EXPECT_FALSE(s.isPlaying()) << c.name;
    // 31 steps plus the last one make 32, so the count is 32 when started between frames and 5 +
    // 32 = 37 when started from the update.
    EXPECT_EQ(w.time().frameCount(), startFrame + 32) << c.name;
  }
}

TEST_F(AudioTest, LoopingSoundKeepsPlayingAndWraps) {
  auto& s = makeSource("Music", 0.25, true);
  s.play();
  world.stepFrames(20, kFrame);
  EXPECT_TRUE(s.isPlaying());
  // The 0.25 clip lasts 16 frames, so after 20 frames the position has wrapped once and stands at
  // 20 - 16 = 4 frames.
  EXPECT_DOUBLE_EQ(s.playbackTime(), 4 * kFrame);
  s.stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayRestartsAndIsRecorded) {
  auto& s = makeSource("Gun", 1.0);
  s.setVolume(0.5f);
  s.play();
  world.stepFrames(10, kFrame);
  // Changed between the two plays so the records can differ: the first must keep loop as false,
  // the value at the time of its play.
  s.setLoop(true);
  s.play();  // cuts the first sound short
  EXPECT_EQ(s.playbackTime(), 0.0);
  world.step(kFrame);
  EXPECT_DOUBLE_EQ(s.playbackTime(), kFrame);

  auto& audio = world.service<AudioSystem>();
  auto plays = audio.plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].frame, 0u);
  EXPECT_EQ(plays[0].objectName, "Gun");
  EXPECT_EQ(plays[0].clip, "Clip");
  EXPECT_FALSE(plays[0].loop);
  EXPECT_EQ(plays[0].volume, 0.5f);
  EXPECT_EQ(plays[1].frame, 10u);
  EXPECT_TRUE(plays[1].loop);
  // Restarting a source must not list it twice among those playing.
  EXPECT_EQ(audio.playing(), (std::vector<const AudioSource*>{&s}));
}

TEST_F(AudioTest, HistoryKeepsOnlyTheLatestPlays) {
  auto& s = makeSource("Voice", 1.0);
  // Overshoots the limit by 904, so the records of "Voice0" to "Voice903" drop out and "Voice904"
  // becomes the oldest at index 0.
  const std::size_t total = AudioSystem::kHistoryLimit + 904;
  for (std::size_t i = 0; i < total; ++i) {
    // A new name before each play makes every record identifiable, and works only because a record
    // keeps the name the object had when it played.
    s.object().setName("Voice" + std::to_string(i));
    s.play();
  }
  auto& audio = world.service<AudioSystem>();
  EXPECT_EQ(audio.historySize(), AudioSystem::kHistoryLimit);
  EXPECT_EQ(audio.totalPlays(), total);
  EXPECT_EQ(audio.historyAt(0).objectName, "Voice904");
  EXPECT_EQ(audio.lastPlay()->objectName, "Voice" + std::to_string(total - 1));
  audio.clearHistory();
  EXPECT_EQ(audio.historySize(), 0u);
  s.play();
  EXPECT_EQ(audio.plays().size(), 1u);
}

TEST_F(AudioTest, SourcesThatCannotPlayStaySilent) {
  auto& noClip = world.createObject("Empty").addComponent<AudioSource>();
  noClip.play();
  EXPECT_FALSE(noClip.isPlaying());

  auto& s = makeSource("Door", 1.0);
  s.play();
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying()) << "disabling stops the sound";
  s.play();
  EXPECT_FALSE(s.isPlaying());
  // Enabled again so that the inactive object is the only reason left for silence.
  s.setEnabled(true);
  s.object().setActive(false);
  s.play();
  EXPECT_FALSE(s.isPlaying());
  // Only the first play of "Door" counts; the attempts without a clip, while disabled and while
  // inactive leave no trace in the total.
  EXPECT_EQ(world.service<AudioSystem>().totalPlays(), 1u);

  auto& muted = makeSource("Muted", 1.0);
  muted.setVolume(0);
  muted.play();
  world.step(kFrame);
  EXPECT_TRUE(muted.isPlaying()) << "volume 0 still plays";
}

TEST_F(AudioTest, CatalogueClipsAreNamedInSceneData) {
  TempDataDir data;
  data.write("audio.json", R"({"clips": [
      {"id": "GunFire", "length": 0.25},
      {"id": "Ambient", "length": 30},
      {"id": "GunFire", "length": 1},
      {"id": "Broken", "length": -1},
      {"length": 2},
      {"id": "Typo", "lenght": 2}
  ]})");
  World w(presentation_test::withData(data.root()));
  // The single error is the reference to "Broken", a clip rejected for its negative length. Faults
  // in the catalogue itself are logged but not part of this count.
  EXPECT_EQ(loadScene(w, R"({"objects": [
      {"name": "Gun", "components": [{"type": "AudioSource", "clip": "GunFire", "volume": 0.75, "loop": false}]},
      {"name": "Radio", "components": [{"type": "AudioSource", "clip": "Ambient", "loop": true, "playOnEnable": true}]},
      {"name": "Bad", "components": [{"type": "AudioSource", "clip": "Broken"}]}]})"),
            1);
  const std::string file = (data.root() / "audio.json").string();
  for (const char* fragment : {": clips[2].id: duplicate clip \"GunFire\"", ": clips[3].length: must not be negative",
                               ": clips[4].id: missing", ": clips[5].lenght: unknown field"})
    EXPECT_TRUE(testing_support::logHas(w, file + fragment)) << fragment << "\n" << testing_support::logDump(w);
  EXPECT_TRUE(testing_support::logHas(w, "scene.json: objects[2].components[0].clip: missing asset \"Broken\""));

  auto* gun = w.findComponent<AudioSource>("Gun");
  auto* radio = w.findComponent<AudioSource>("Radio");
  ASSERT_TRUE(gun && radio && gun->clip());
  // 0.25 rather than 1 shows that the first "GunFire" entry wins over the later duplicate.
  EXPECT_EQ(gun->clip()->lengthSeconds, 0.25);
  EXPECT_EQ(gun->volume(), 0.75f);
  EXPECT_TRUE(radio->isPlaying());
  // The radio started through playOnEnable, while the gun, listed before it, left no record
  // because loading alone does not play a source.
  EXPECT_EQ(w.service<AudioSystem>().plays().at(0).clip, "Ambient");
}

TEST_F(AudioTest, LoadAudioCatalogueAddsClipsAndCountsErrors) {
  TempDataDir data;
  auto file = data.write("extra.json", R"({"clips": [{"id": "Beep", "length": 0.125}, {"id": 3, "length": 1}]})");
  // The entry with a numeric id is the one error, and it does not stop "Beep" from being added.
  EXPECT_EQ(loadAudioCatalogue(world, file), 1);
  auto beep = world.assets().find<AudioClip>("Beep");
  ASSERT_TRUE(beep);
  EXPECT_EQ(beep->lengthSeconds, 0.125);
  EXPECT_EQ(loadAudioCatalogue(world, data.root() / "missing.json"), 1);
  EXPECT_TRUE(testing_support::logHas(world, "missing.json: (root): cannot open the file"));
}

}  // namespace
