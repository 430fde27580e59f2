// Pooled impact effects: hand-out, lifetime in game time, return, optional sound.
#include <gtest/gtest.h>

#include "audio/EffectsManager.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "engine/Log.hpp"
#include "game/audio/AudioTestWorld.hpp"

using namespace ns_Brindle;
using audio_test::AudioTest;

namespace {

// Builds a manager with its own effect template on top of the shared audio world. Tests choose the
// lifetime and whether the effect carries a sound source.
class EffectsManagerTest : public AudioTest {
protected:
  void makeEffects(float lifetime, bool withAudio) {
    engine::SceneObject& templ = world.createTemplate("effect_impact");
    auto& effect = templ.addComponent<EffectsBase>();
    effect.m_fReturnAfterTime = lifetime;
    if (withAudio) {
      templ.addComponent<engine::AudioSource>();
      auto& audio = templ.addComponent<UnpooledAudioSource>();
      // Points at the source on the template itself. A clone has to be pointed at its own copy,
      // which the sound test checks.
      effect.m_UnpooledAudSrc = &audio;
    }
    managerObject = &world.createObject("EffectsManager", root);
    effects = &managerObject->addComponent<EffectsManager>();
    // The prefab must be set before initialize, which fills the pool with copies of it.
    effects->m_EffectPrefab = &effect;
    effects->initialize();
  }
  engine::SceneObject* managerObject = nullptr;
  EffectsManager* effects = nullptr;
};

TEST_F(EffectsManagerTest, PoolStartsWithFiveAndHandsOutDistinctActiveEffects) {
  makeEffects(1.0f, false);
  ASSERT_NE(effects->EffectsPoolPtr(), nullptr);
  EXPECT_EQ(effects->EffectsPoolPtr()->freeCount(), 5u);
  // Free effects are kept as children of the manager's object.
  EXPECT_EQ(managerObject->children().size(), 5u);
  EffectsBase* a = EffectsManager::getEffectsBase();
  EffectsBase* b = EffectsManager::getEffectsBase();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->object().activeSelf());
  EXPECT_EQ(a->m_fCurrentReturnTimer, 0.0f);
  // More running at once than the pool holds: it grows.
  for (int i = 0; i < 4; ++i) ASSERT_NE(EffectsManager::getEffectsBase(), nullptr);
  // Two were taken first and four more in the loop, one above the initial five.
  EXPECT_EQ(effects->EffectsPoolPtr()->activeCount(), 6u);
  effects->returnAllToPool();
  // The extra effect stays in the pool after its return, so six are free and not five.
  EXPECT_EQ(effects->EffectsPoolPtr()->freeCount(), 6u);
  EXPECT_FALSE(a->object().activeSelf());
}

TEST_F(EffectsManagerTest, ZeroLifetimeReturnsInTheFirstFrameAfterItWasTaken) {
  makeEffects(0.0f, false);
  EffectsBase* e = EffectsManager::getEffectsBase();
  e->transform().setPosition({1, 2, 3});  // placed elsewhere by the caller
  EXPECT_TRUE(e->object().activeSelf());
  steps(1);
  EXPECT_FALSE(e->object().activeSelf());
  EXPECT_TRUE(effects->EffectsPoolPtr()->isFree(e));
  // Wherever the caller placed it, a returned effect is back under the manager.
  EXPECT_EQ(e->object().parent(), managerObject);
}

TEST_F(EffectsManagerTest, LifetimeCountsGameTimeAndStandsStillWhilePaused) {
  makeEffects(0.25f, false);  // 16 frames
  EffectsBase* e = EffectsManager::getEffectsBase();
  steps(8);
  world.time().setTimeScale(0);
  // At a time scale of 0 these frames add nothing to the timer, which stands at 8 of 16.
  steps(100);
  EXPECT_TRUE(e->object().activeSelf());
  world.time().setTimeScale(1);
  // 8 + 7 makes 15 frames, one short of the lifetime; the next step ends it.
  steps(7);
  EXPECT_TRUE(e->object().activeSelf());
  steps(1);
  EXPECT_FALSE(e->object().activeSelf());
  // Taken again, its timer starts over.
  EffectsBase* again = EffectsManager::getEffectsBase();
  // Four others are free as well, yet the effect returned last is handed out first.
  EXPECT_EQ(again, e);
  EXPECT_EQ(again->m_fCurrentReturnTimer, 0.0f);
}

TEST_F(EffectsManagerTest, PlayAudioIdUsesTheEffectsOwnSourceOrDoesNothing) {
  // The clip "Short" comes from this manager's catalogue, so it has to exist before the effect
  // plays.
  makeSoundManager();
  makeEffects(1.0f, true);
  EffectsBase* e = EffectsManager::getEffectsBase();
  e->playAudioID("Short", 1.0f, false);
  ASSERT_NE(e->m_UnpooledAudSrc.get(), nullptr);
  EXPECT_NE(e->m_UnpooledAudSrc.get(), nullptr);
  EXPECT_EQ(&e->m_UnpooledAudSrc->object(), &e->object());  // the clone's own source
  EXPECT_TRUE(e->m_UnpooledAudSrc->AudSrc()->isPlaying());

  EffectsBase plain;  // no source: ignored
  plain.playAudioID("Short", 1.0f, false);
  // Having no source is a normal case: nothing is played and no error is logged.
  EXPECT_EQ(world.logCapture()->count(engine::LogLevel::Error), 0u) << log();
}

TEST_F(EffectsManagerTest, WithoutAManagerARunningEffectStillEnds) {
  makeEffects(0.0f, false);
  EffectsBase* e = EffectsManager::getEffectsBase();
  // Only the manager goes; the effect taken before keeps running and still needs a way to end.
  effects->destroy();
  EXPECT_EQ(EffectsManager::getEffectsBase(), nullptr);
  steps(1);
  EXPECT_FALSE(e->object().activeSelf());
  steps(3);
  // Four frames have passed but the line appears once: the effect switched itself off in the first
  // and gets no further updates.
  EXPECT_EQ(testing_support::logCount(world, "EffectsManager::returnEffectToPool:: EffectsManager is null"), 1u);
}

}  // namespace
