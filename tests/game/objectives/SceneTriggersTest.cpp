// Scene pieces that feed objectives and sequences: the location trigger, the missile strike and
// the bomb countdown.
#include <gtest/gtest.h>

#include "audio/SoundManager.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "core/GameEventTypeConst.hpp"
#include "engine/Audio.hpp"
#include "engine/Physics.hpp"
#include "game/scripting/ScriptingTestWorld.hpp"
#include "objectives/BombCountdownTimer.hpp"
#include "objectives/Level103_MissileStrikeTask.hpp"
#include "objectives/LoacationObjectiveTrigger.hpp"

using namespace ns_Brindle;
using namespace scripting_test;

namespace {

// Checks three scene components that turn something happening in the world into an objective
// trigger or a task sequence. The location trigger is driven by moving characters through a box
// and read through a listener on the trigger event. The missile strike and the bomb are driven by
// stepped time and read through a probe task in the "Blast" sequence, which records each run. A
// step is 1/64 s, so frame counts give exact times: 160 steps are 2.5 s.
struct TriggerListener : engine::Component {
  std::vector<std::string> ids;
  void onTriggered(const EventHash& args) { ids.emplace_back(args.GetText(GameEventTypeConst::ID_OBJECTIVE_TRIGGER_ID)); }
};

class SceneTriggersTest : public ScriptingTest {
protected:
  // Each execution of "Blast" adds one "blast" to ProbeTask::runs, so the size of that list is the
  // number of explosions.
  void startWithBlastSequence() {
    writeTaskList("Common.json", taskList("COMMON_LIST", {sequence("Blast", {probe("blast")})}));
    start();
  }
};

// Player and enemy walk the same path through the zone, which leaves their layer as the difference
// that decides who fires the trigger.
TEST_F(SceneTriggersTest, LocationTriggerFiresOnEveryPlayerEntryOnly) {
  start();
  constexpr int kPlayerLayer = 9, kEnemyLayer = 10;
  world->defineLayer(kPlayerLayer, "PLAYER");
  world->defineLayer(kEnemyLayer, "ENEMY");
  world->service<engine::PhysicsWorld>();
  auto& listener = world->createObject("Listener", root).addComponent<TriggerListener>();
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_LEVEL_OBJECTIVE_TRIGGERED,
                            EventCallback::Make<&TriggerListener::onTriggered>(&listener));

  engine::SceneObject& zone = world->createObject("Zone");
  auto& box = zone.addComponent<engine::BoxCollider>();
  box.setSize({2, 2, 2});
  box.setTrigger(true);
  zone.addComponent<LoacationObjectiveTrigger>().m_strObjectiveTriggerID = "AREA_EXIT";

  // Makes a character with radius 0.3 at x = -5, outside the box, which ends at x = -1. Lanes at z
  // = -0.8 and 0.8 both cross the 2-wide box yet lie 1.6 apart, so the two do not bump into each
  // other.
  auto walker = [&](const char* name, int layer, float lane) -> engine::CharacterController& {
    engine::SceneObject& o = world->createObject(name);
    o.setLayer(layer);
    o.transform().setPosition({-5, 0, lane});
    auto& c = o.addComponent<engine::CharacterController>();
    c.setShape(0.3f, 1.0f, {});
    return c;
  };
  engine::CharacterController& player = walker("Player", kPlayerLayer, -0.8f);
  engine::CharacterController& enemy = walker("Enemy", kEnemyLayer, 0.8f);
  step();
  // x goes -5 to 0 (entry), 0 to 5 (exit), 5 to 0 (second entry). That makes two events for the
  // player and none for leaving or for the enemy.
  for (engine::Vec3 move : {engine::Vec3{5, 0, 0}, engine::Vec3{5, 0, 0}, engine::Vec3{-5, 0, 0}}) {
    player.move(move);
    enemy.move(move);
    step();
  }
  EXPECT_EQ(listener.ids, (std::vector<std::string>{"AREA_EXIT", "AREA_EXIT"})) << log();
}

TEST_F(SceneTriggersTest, MissileStrikesOnTheFirstFrameAfterItsTimeAndFliesStraight) {
  startWithBlastSequence();
  engine::SceneObject* missile = nullptr;
  engine::SceneObject* plane = nullptr;
  engine::SceneObject* blast = nullptr;
  Level103_MissileStrikeTask* strike = nullptr;
  // The fields are assigned after addComponent but inside build, and the strike has already
  // started with them when build returns.
  world->build([&](engine::SceneBuilder& b) {
    engine::SceneObject& launcher = b.object("Launcher");
    missile = &b.object("Missile", &launcher);
    missile->transform().setLocalPosition({3, 3, 3});  // moved to the launcher when the strike starts
    engine::SceneObject& sky = b.object("Sky");
    sky.transform().setPosition({0, 100, 0});
    plane = &b.object("Plane", &sky);
    blast = &b.object("Blast");
    blast->transform().setPosition({100, 0, 0});
    strike = &b.object("Strike").addComponent<Level103_MissileStrikeTask>();
    strike->m_strTaskOnBlast = "Blast";
    strike->m_transMissile = missile;
    strike->m_transAirplane = plane;
    strike->m_transBlastPosition = blast;
  });
  // Starting the strike hides the blast object until the impact.
  EXPECT_FALSE(blast->activeSelf());
  EXPECT_FLOAT_EQ(missile->transform().position().x, 0);
  step(160);  // 2.5 s: half way
  // Half of the way from the launcher at x = 0 to the blast at x = 100.
  EXPECT_NEAR(missile->transform().position().x, 50, 1e-3);
  EXPECT_NEAR(plane->transform().position().y, 50, 1e-3);
  // 320 steps of 1/64 s add up to 5 s without rounding, so this really tests the boundary: the
  // strike waits until the time has been exceeded.
  step(160);  // exactly 5 s: not yet
  EXPECT_TRUE(ProbeTask::runs.empty());
  EXPECT_TRUE(missile->activeSelf());
  step();
  EXPECT_EQ(ProbeTask::runs, (std::vector<std::string>{"blast"}));
  EXPECT_FALSE(missile->activeSelf());
  EXPECT_FALSE(plane->activeSelf());
  EXPECT_TRUE(blast->activeSelf());
  // The strike is over after one blast; further frames must not run the sequence again.
  step(100);
  EXPECT_EQ(ProbeTask::runs.size(), 1u);

  // Enabled again, it starts over.
  strike->object().setActive(false);
  strike->object().setActive(true);
  EXPECT_FALSE(blast->activeSelf());
  EXPECT_TRUE(missile->activeSelf());
  // Again 320 frames of flight and one more for the impact, so the timer restarted from zero.
  step(321);
  EXPECT_EQ(ProbeTask::runs.size(), 2u);
}

// Unlike the missile, the bomb fires on the frame that reaches its time: with 1 s to go that is
// frame 64, not 65.
TEST_F(SceneTriggersTest, BombFiresOnTheFrameItsTimeReachesZeroAndStopsItsTick) {
  startWithBlastSequence();
  auto& sound = world->createObject("Sound", root).addComponent<SoundManager>();
  AudioData tick;
  tick.m_strAudioID = "Tick";
  tick.m_AudClip = std::make_shared<engine::AudioClip>(engine::AudioClip{"Tick", 0.5});
  // The bomb asks for its sound by the id "Tick" as soon as it starts, so the sound manager must
  // know the clip before the bomb is built.
  sound.m_lstAudioData = {tick};
  sound.initialize();

  engine::AudioSource* source = nullptr;
  BombCountdownTimer* bomb = nullptr;
  world->build([&](engine::SceneBuilder& b) {
    engine::SceneObject& o = b.object("Bomb");
    source = &o.addComponent<engine::AudioSource>();
    auto& unpooled = o.addComponent<UnpooledAudioSource>();
    unpooled.m_AudSrc = source;
    bomb = &o.addComponent<BombCountdownTimer>();
    bomb->m_fTotalTime = 1;
    bomb->m_AudSrc = &unpooled;
    bomb->m_strAudClipID = "Tick";
    bomb->m_strTaskOnBlast = "Blast";
  });
  // No frame has been stepped yet; the tick starts together with the component.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop());
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  // Leaves 1/64 s on the clock.
  step(63);
  EXPECT_TRUE(ProbeTask::runs.empty());
  EXPECT_TRUE(bomb->object().activeSelf());
  step();
  EXPECT_EQ(ProbeTask::runs, (std::vector<std::string>{"blast"}));
  EXPECT_FALSE(bomb->object().activeSelf());
  EXPECT_FALSE(source->isPlaying());

  // Activating the object again refills the time and restarts the tick.
  bomb->object().setActive(true);
  EXPECT_FLOAT_EQ(bomb->m_fCurrentTimeLeft, 1.0f);
  EXPECT_TRUE(source->isPlaying());
  bomb->setEnabled(false);  // disabling stops the tick too
  EXPECT_FALSE(source->isPlaying());
  sound.destroy();
}

}  // namespace
