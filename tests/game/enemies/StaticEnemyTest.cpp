// The automated turret with its lever and trigger, the proximity bomb and the stealth turret.
#include <gtest/gtest.h>

#include "enemies/AutomatedTurret.hpp"
#include "enemies/AutomatedTurretDeactivator.hpp"
#include "enemies/AutomatedTurretTrigger.hpp"
#include "enemies/ProximityBomb.hpp"
#include "enemies/StealthTurret.hpp"
#include "engine/Particles.hpp"
#include "environment/ColliderTriggerEngager.hpp"
#include "game/enemies/EnemyTestWorld.hpp"

using namespace ns_Brindle;
using namespace enemy_test;

namespace {

// Builds a turret template plus the level's lever and trigger volume, so that a test only has to
// place the player and spawn. The trigger is given no turret, only the lever, and the lever is
// given only the id "T1". The turret that a test spawns under that id is the one both of them act
// on.
class TurretTest : public EnemyTest {
protected:
  void SetUp() override {
    EnemyTest::SetUp();
    floor({0, 0, 0}, 60, 60);
    // The wall reaches from x = -5.25 to -4.75 and from z = -2 to 2, three units high. A player at
    // (-8, 0.9, 0) is therefore near the turret at the origin but hidden from it.
    wall({-5, 1.5f, 0}, {0.5f, 3, 4});
    engine::SceneObject& t = world->createTemplate("Enemy_Turret");
    auto& turret = t.addComponent<AutomatedTurret>();
    turret.m_EnemyType = ENEMY_TYPE::AUTOMATED_TURRET;
    turret.m_AttackLayerMask = engine::PhysicsWorld::maskOf({kPlayerLayer, kDefaultLayer});
    engine::SceneObject& middle = world->createObject("Middle", &t);
    engine::SceneObject& top = world->createObject("Top", &middle);
    top.transform().setLocalPosition({0, 1, 0});
    turret.m_transGunMiddle = &middle;
    turret.m_transGunTop = &top;
    turret.m_particleMuzzleFlash1 = &top.addComponent<engine::ParticleEffect>();
    // The template goes to the manager last, with its gun parts, mask and muzzle flash already
    // set, because spawned turrets are made from it.
    makeManager({&turret});

    // The lever and the trigger volume of the level (turret id "T1").
    engine::SceneObject& leverObject = world->createObject("Lever");
    lever = &leverObject.addComponent<AutomatedTurretDeactivator>();
    lever->m_strEnemyID = "T1";
    auto& leverVolume = leverObject.addComponent<engine::BoxCollider>();
    leverVolume.setTrigger(true);
    // This collider and the trigger volume below both start disabled, and no test enables them.
    // When a test finds either one working, the components themselves have switched it on.
    leverVolume.setEnabled(false);
    lever->m_colTurretSwitch = &leverVolume;
    engine::SceneObject& volumeObject = world->createObject("TurretTrigger");
    volumeObject.setLayer(kTriggerLayer);
    // With a size of 4 x 2 x 4 the volume covers x from -2 to 2, y from 0 to 2 and z from 18 to
    // 22, so a player at (0, 0.9, 20) stands in it while staying out of the turret's range.
    volumeObject.transform().setPosition({0, 1, 20});
    trigger = &volumeObject.addComponent<AutomatedTurretTrigger>();
    auto& box = volumeObject.addComponent<engine::BoxCollider>();
    box.setTrigger(true);
    box.setSize({4, 2, 4});
    box.setEnabled(false);
    trigger->m_colTrigger = &box;
    trigger->m_TurretDeactivator = lever;
    lever->m_AutomatedTurretTrigger = trigger;
  }
  // The sweep limits are set after the spawn, on the live turret. The default id matches the
  // lever's; any other id gives a turret the lever must not control.
  AutomatedTurret* spawnTurret(const std::string& id = "T1") {
    auto* t = spawn<AutomatedTurret>(ENEMY_TYPE::AUTOMATED_TURRET, id, {0, 0, 0});
    t->setLeftRightMaxYAngle(-60, 60);
    return t;
  }
  // Measures the yaw as a signed difference from 0, so that an angle reported as 300 reads as -60
  // and can be compared with the left limit.
  float middleYaw(AutomatedTurret* t) {
    return engine::deltaAngleDegrees(0, t->m_transGunMiddle->transform().localEulerAngles().y);
  }
  AutomatedTurretDeactivator* lever = nullptr;
  AutomatedTurretTrigger* trigger = nullptr;
};

TEST_F(TurretTest, DormantUntilTheTriggerThenSweepsFourSecondsEachWay) {
  placePlayer({0, 0.9f, -30});  // out of range
  AutomatedTurret* t = spawnTurret();
  EXPECT_EQ(t->NavState(), ENEMY_STATE::NONE);
  EXPECT_EQ(lever->ControlledTurret(), t);
  seconds(1);
  EXPECT_EQ(t->NavState(), ENEMY_STATE::NONE);
  placePlayer({0, 0.9f, 20});  // into the trigger (and out of range: 20 away)
  step();
  ASSERT_EQ(t->NavState(), ENEMY_STATE::PATROL);
  EXPECT_FALSE(trigger->m_colTrigger->enabled()) << "fires once";
  EXPECT_TRUE(lever->m_colTurretSwitch->enabled());
  // The sweep starts at the left limit. Covering 120 degrees in 4 s means 30 degrees a second, so
  // the samples taken every 2 s are 0, 60, 0 and -60. One frame of 1/64 s turns the gun by about
  // 0.47 degrees, which makes the tolerance of 1.5 about three frames.
  EXPECT_NEAR(middleYaw(t), -60, 1);
  seconds(2);
  EXPECT_NEAR(middleYaw(t), 0, 1.5f);
  seconds(2);
  EXPECT_NEAR(middleYaw(t), 60, 1.5f);
  seconds(2);
  EXPECT_NEAR(middleYaw(t), 0, 1.5f);
  seconds(2);
  EXPECT_NEAR(middleYaw(t), -60, 1.5f);
}

TEST_F(TurretTest, SeesAllAroundWithinRangeFiresEveryThreeTenthsAndLeverSwitchesItOff) {
  AutomatedTurret* t = spawnTurret();
  t->onTurretTriggeredToActivate();
  // At 14 units the player is seen in two directions a quarter turn apart. At 16 the view is open
  // but the distance too great, and at (-8, 0.9, 0) the distance is fine but the wall is in
  // between.
  struct Case {
    engine::Vec3 at;
    bool seen;
  } cases[] = {{{0, 0.9f, -14}, true}, {{14, 0.9f, 0}, true}, {{16, 0.9f, 0}, false}, {{-8, 0.9f, 0}, false}};
  for (const Case& c : cases) {
    placePlayer(c.at);
    EXPECT_EQ(t->isPlayerInSight(), c.seen) << c.at.x << "," << c.at.z;
  }
  placePlayer({0, 0.9f, -14});
  step();
  ASSERT_EQ(t->NavState(), ENEMY_STATE::ALERT);
  events.take();
  // One second is 64 frames, which holds the shots at 20, 40 and 60 frames; the fourth would need
  // 80.
  seconds(1.0);
  // 0.3 s must be exceeded: a shot every 20 frames of 1/64 s (0.3125 s).
  EXPECT_EQ(events.count("DAMAGE 10"), 3u);
  EXPECT_TRUE(t->m_particleMuzzleFlash1->isPlaying());
  placePlayer({-8, 0.9f, 0});  // behind the wall
  step();
  EXPECT_EQ(t->NavState(), ENEMY_STATE::PATROL);
  EXPECT_FALSE(t->m_particleMuzzleFlash1->isPlaying());

  placePlayer({0, 0.9f, -14});
  step();
  ASSERT_EQ(t->NavState(), ENEMY_STATE::ALERT);
  // Empties the record while the turret is alert, so the zero counts of damage and kills further
  // down cover only the time from the lever onwards.
  events.take();
  lever->onLeverActivate();
  lever->onPointerInteract();
  EXPECT_EQ(t->NavState(), ENEMY_STATE::IDLE);
  EXPECT_FALSE(lever->m_colTurretSwitch->enabled());
  EXPECT_FALSE(lever->isOutlineOn());
  // The dot product with straight down is 0 for a level barrel and 1 for one pointing at the
  // floor. Requiring that it never shrinks checks that the gun sinks steadily; the final 0.7 means
  // at least about 44 degrees below level.
  float lastDot = engine::dot(t->m_transGunTop->transform().forward(), engine::Vec3::down());
  int frames = 0;
  // The limit of 64 * 30 frames is 30 s. A turret that stays idle then fails the DEAD check below
  // instead of hanging the test.
  while (t->NavState() == ENEMY_STATE::IDLE && frames++ < 64 * 30) {
    step();
    const float d = engine::dot(t->m_transGunTop->transform().forward(), engine::Vec3::down());
    EXPECT_GE(d, lastDot - 1e-4f);
    lastDot = d;
  }
  EXPECT_EQ(t->NavState(), ENEMY_STATE::DEAD);
  EXPECT_GE(lastDot, 0.7f);
  EXPECT_EQ(events.count("DAMAGE 10"), 0u);
  EXPECT_EQ(events.count("KILL"), 0u) << "switched off is not a kill";
  seconds(3);
  EXPECT_TRUE(t->object().activeSelf()) << "nor returned on its own";
}

TEST_F(TurretTest, StopsFiringOnceThePlayerIsDead) {
  AutomatedTurret* t = spawnTurret();
  t->onTurretTriggeredToActivate();
  placePlayer({0, 0.9f, -14});
  step();
  ASSERT_EQ(t->NavState(), ENEMY_STATE::ALERT);
  // Takes the whole health meter in one hit. The player stays in range and in plain view, so only
  // the death can explain the return to patrol. The record is emptied next because this hit is not
  // one of the turret's.
  PlayerManager::InflictDamage(PlayerManager::HealthMeter(), DAMAGE_INFLICTION_TYPE::GUNFIRE);
  events.take();
  seconds(1.0);
  EXPECT_EQ(events.count("DAMAGE 10"), 0u);
  EXPECT_EQ(t->NavState(), ENEMY_STATE::PATROL);
  EXPECT_FALSE(t->m_particleMuzzleFlash1->isPlaying());
}

TEST_F(TurretTest, LeverIgnoresATurretObjectReusedUnderAnotherId) {
  placePlayer({0, 0.9f, -30});
  AutomatedTurret* t = spawnTurret("T1");
  ASSERT_EQ(lever->ControlledTurret(), t);
  EnemyManager::ReturnAllToPool();
  AutomatedTurret* other = spawnTurret("Elsewhere");
  // The rest of the test depends on this. Only when the pool hands out the same object does a
  // lever that compares nothing but the pointer get caught; the id has to be checked as well.
  ASSERT_EQ(other, t) << "the same object came out again";
  EXPECT_EQ(lever->ControlledTurret(), nullptr);
  lever->onLeverActivate();
  lever->onPointerInteract();
  EXPECT_EQ(other->NavState(), ENEMY_STATE::NONE);
  placePlayer({0, 0.9f, 20});
  step();
  EXPECT_EQ(other->NavState(), ENEMY_STATE::NONE) << "the trigger wakes no stranger";
}

// Sets up a bomb whose child volume detects whoever walks in, with a navigation mesh and a zombie
// template so that an enemy can do so too. The volume reaches 1.5 units from the bomb along x and
// z, and the player starts 20 units away, outside it.
class BombTest : public EnemyTest {
protected:
  void SetUp() override {
    EnemyTest::SetUp();
    floor({0, 0, 0}, 60, 60);
    buildNav();
    engine::SceneObject& t = world->createTemplate("Enemy_Bomb");
    auto& bomb = t.addComponent<ProximityBomb>();
    bomb.m_EnemyType = ENEMY_TYPE::PROXIMITY_BOMB;
    bomb.m_AttackLayerMask = engine::PhysicsWorld::maskOf({kPlayerLayer, kEnemyLayer});
    engine::SceneObject& body = world->createObject("Body", &t);
    bomb.m_ProximityBombBody = &body;
    engine::SceneObject& volume = world->createObject("Volume", &t);
    volume.setLayer(kTriggerLayer);
    auto& box = volume.addComponent<engine::BoxCollider>();
    box.setTrigger(true);
    box.setSize({3, 2, 3});
    box.setCenter({0, 1, 0});
    bomb.m_ColliderTriggerEngager = &volume.addComponent<ColliderTriggerEngager>();
    makeManager({&bomb, zombieTemplate().getComponent<EnemyBase>()});
    placePlayer({0, 0.9f, -20});
  }
  ProximityBomb* spawnBomb(engine::Vec3 at = {0, 0, 0}) {
    return spawn<ProximityBomb>(ENEMY_TYPE::PROXIMITY_BOMB, "B", at);
  }
};

TEST_F(BombTest, BlastDamageFallsWithDistance) {
  // The damage falls in a straight line from 20 at the centre to 0 at the radius: 7.5 of 15 leaves
  // half, 10, and 14 of 15 leaves 1.33, which becomes 1. Beyond the radius it stays 0 instead of
  // going negative, and a radius of zero or less gives 0 without a division.
  struct Case {
    float distance, radius;
    int damage;
  } cases[] = {{0, 15, 20}, {7.5f, 15, 10}, {14, 15, 1}, {15, 15, 0}, {30, 15, 0}, {5, 0, 0}, {5, -1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ProximityBomb::BlastDamage(20, c.distance, c.radius), c.damage) << c.distance << " of " << c.radius;
}

TEST_F(BombTest, ArmsOnceExplodesAfterTwoSecondsCountsAsOneKillAndGoesBack) {
  ProximityBomb* bomb = spawnBomb();
  EXPECT_EQ(bomb->NavState(), ENEMY_STATE::IDLE);
  events.take();
  placePlayer({0, 0.9f, 1});  // into the volume
  step();
  ASSERT_EQ(bomb->NavState(), ENEMY_STATE::ALERT);
  placePlayer({5, 0.9f, 1});  // leaves and comes back: no restart
  step();
  placePlayer({0, 0.9f, 1.2f});
  step();
  placePlayer({6, 0.9f, 0});
  world->runUntil([&] { return bomb->NavState() == ENEMY_STATE::DEAD; }, 64 * 5, testing_support::kFrame);
  EXPECT_NEAR(bomb->m_fCurrTimeInAlertMode, 2.0f, 1.5f / 64) << "the first frame after 2 s";
  EXPECT_FALSE(bomb->m_ProximityBombBody->activeSelf());
  // The full list is compared, so the order counts and a repeated event fails the test. The
  // blast's 11.9 points arrive as 11, so the fraction is dropped, not rounded.
  const std::vector<std::string> expected{"STARTED B", "COUNT 0->1", "ENDED B",  "COUNT 1->0",
                                          "STARTED forced", "DAMAGE 11", "KILL"};
  EXPECT_EQ(events.take(), expected) << "6.07 of 15 units (the player's centre is 0.9 up): 20 x 0.595";
  seconds(2.1);
  EXPECT_FALSE(bomb->object().activeSelf());
  EXPECT_TRUE(enemies->getPoolOfEnemyType(ENEMY_TYPE::PROXIMITY_BOMB)->isFree(bomb));
  // The record was emptied just before the wait, so this shows that going back to the pool reports
  // no second kill.
  EXPECT_EQ(events.count("KILL"), 0u);
}

TEST_F(BombTest, AnEnemyWalkingInArmsItAndTheBlastWakesEnemiesNearThePlayer) {
  ProximityBomb* bomb = spawnBomb({0, 0, 6});
  auto* z = spawn<EnemyZombie>(ENEMY_TYPE::ZOMBIE, "Z", {0, 0, 0});
  // Far longer than the two waits of at most 5 s, so the idle time cannot run out and change the
  // zombie's state before the blast does.
  z->m_fMaxIdleTime = 100;
  z->NavMeshAgent()->setSpeed(3);
  z->NavMeshAgent()->resume();
  // The target lies beyond the bomb, so the path leads through its volume, which begins at z =
  // 4.5. At speed 3 the zombie gets there in about 1.5 s, well within the limit of 5 s.
  z->NavMeshAgent()->setDestination({0, 0, 10});
  world->runUntil([&] { return bomb->NavState() == ENEMY_STATE::ALERT; }, 64 * 5, testing_support::kFrame);
  ASSERT_EQ(bomb->NavState(), ENEMY_STATE::ALERT);
  EXPECT_EQ(z->NavState(), ENEMY_STATE::IDLE) << "the player is 26 units away by path";
  placePlayer({0, 0.9f, 20});  // 14 from the bomb, near the zombie by path
  z->NavMeshAgent()->stop();
  world->runUntil([&] { return bomb->NavState() == ENEMY_STATE::DEAD; }, 64 * 5, testing_support::kFrame);
  EXPECT_EQ(z->NavState(), ENEMY_STATE::ALERT);
}

// Places a turret directly in the world, without a pool or manager. Its range volume reaches 5
// units along x and z, and a single decoy at x = -20 gives it something to shoot at when the
// player is outside.
class StealthTurretTest : public EnemyTest {
protected:
  void SetUp() override {
    EnemyTest::SetUp();
    floor({0, 0, 0}, 60, 60);
    engine::SceneObject& o = world->createObject("StealthTurret");
    o.transform().setPosition({0, 1, 0});
    // The object stays inactive while its fields are filled in. Each test places the player and
    // then activates it, so the start delay begins with everything connected.
    o.setActive(false);
    turret = &o.addComponent<StealthTurret>();
    turret->m_AttackLayerMask = engine::PhysicsWorld::maskOf({kPlayerLayer, kDefaultLayer});
    engine::SceneObject& range = world->createObject("Range", &o);
    range.setLayer(kTriggerLayer);
    auto& box = range.addComponent<engine::BoxCollider>();
    box.setTrigger(true);
    box.setSize({10, 4, 10});
    turret->m_ColliderTriggerEngager = &range.addComponent<ColliderTriggerEngager>();
    decoy = &world->createObject("Decoy");
    decoy->transform().setPosition({-20, 1, 0});
    engine::SceneObject& target = world->createObject("DecoyWall");
    target.transform().setPosition({-21, 1, 0});
    target.addComponent<engine::BoxCollider>();
    turret->m_lstDefaultShootPositions.emplace_back(decoy);
    tracer = &world->createObject("Tracer", &o).addComponent<engine::ParticleEffect>();
    turret->m_GunTracerParticleSystem = tracer;
  }
  StealthTurret* turret = nullptr;
  engine::SceneObject* decoy = nullptr;
  engine::ParticleEffect* tracer = nullptr;
};

TEST_F(StealthTurretTest, RoundsAtThePlayerInRangeAndAtDecoysOtherwise) {
  placePlayer({2, 0.9f, 0});
  turret->object().setActive(true);
  step();
  ASSERT_TRUE(turret->IsPlayerInShootingRange());
  // One step and 0.95 s stay just short of the 1 s start delay, and the next 0.05 s pass it. Shots
  // then come about half a second apart: two in the following 1.1 s and two more in the second
  // after that, which completes the round of four.
  seconds(0.95);
  EXPECT_EQ(turret->CurrentShootState(), StealthTurret::SHOOT_STATE::START_DELAY);
  seconds(0.05);
  EXPECT_EQ(turret->CurrentShootState(), StealthTurret::SHOOT_STATE::SHOOT);
  seconds(1.1);
  EXPECT_EQ(events.count("DAMAGE 10"), 2u);
  player->transform().setPosition({20, 0.9f, 20});  // walks out between two shots
  seconds(1.0);
  EXPECT_EQ(events.count("DAMAGE 10"), 2u) << "the next shots go to the decoy";
  EXPECT_EQ(turret->CurrentShootState(), StealthTurret::SHOOT_STATE::PAUSE_BETWEEN_ROUND);
  EXPECT_EQ(tracer->playCount(), 4u);

  // Re-enabled mid-round: the delay and a fresh round.
  player->transform().setPosition({2, 0.9f, 0});
  seconds(5.2);
  ASSERT_EQ(turret->CurrentShootState(), StealthTurret::SHOOT_STATE::SHOOT);
  // Long enough for one shot. Without it the bullet count would already be 0, and the last check
  // could not tell a fresh round from a resumed one.
  seconds(0.55);
  turret->setEnabled(false);
  turret->setEnabled(true);
  EXPECT_EQ(turret->CurrentShootState(), StealthTurret::SHOOT_STATE::START_DELAY);
  seconds(1.05);
  EXPECT_EQ(turret->CurrentShootState(), StealthTurret::SHOOT_STATE::SHOOT);
  EXPECT_EQ(turret->m_iBulletsFiredInCurrentRound, 0);
}

TEST_F(StealthTurretTest, WithoutDecoysAShotOutOfRangeFiresNothingButKeepsTheRhythm) {
  turret->m_lstDefaultShootPositions.clear();
  placePlayer({20, 0.9f, 20});
  turret->object().setActive(true);
  // The start delay and a little over four shot intervals, about 3.13 s in all. Reaching the pause
  // proves that shots without a target still count towards the round.
  seconds(1.05 + 4 * 0.52);
  EXPECT_EQ(turret->CurrentShootState(), StealthTurret::SHOOT_STATE::PAUSE_BETWEEN_ROUND);
  EXPECT_EQ(tracer->playCount(), 0u);
}

}  // namespace
