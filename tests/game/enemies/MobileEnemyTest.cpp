// Mobile enemies on navigation meshes built from small scenes: sight, hearing within a walking
// distance, chase around a wall and strike, patrol, alert countdown, hit reactions, the shooter.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameEventTypeConst.hpp"
#include "enemies/EnemyAnimationEventHandler.hpp"
#include "enemies/EnemyHitCollider.hpp"
#include "enemies/EnemyPatrolPoint.hpp"
#include "enemies/EnemyShooter.hpp"
#include "enemies/PatrolManager.hpp"
#include "game/enemies/EnemyTestWorld.hpp"

using namespace ns_Brindle;
using namespace enemy_test;

namespace {

class MobileEnemyTest : public EnemyTest {
protected:
  EnemyZombie* zombieAt(engine::Vec3 pos, const std::string& id = "Z", float yaw = 0) {
    return spawn<EnemyZombie>(ENEMY_TYPE::ZOMBIE, id, pos, yaw);
  }
  // The event carries no position. The hearing test therefore measures from where the player
  // stands.
  void fireGun() { EventManager::Dispatch(GAME_EVENT_TYPE::ON_WEAPON_FIRED, EventManager::GetEventHashtable()); }
};

TEST_F(MobileEnemyTest, SightNeedsDistanceAngleAndAClearLine) {
  floor({0, 0, 0}, 40, 40);
  wall({-6, 1.5f, 6}, {1, 3, 1});
  buildNav();
  makeManager({zombieTemplate().getComponent<EnemyBase>()});
  // With yaw 0 the zombie looks along +z, which is the "ahead" of the cases below.
  EnemyZombie* z = zombieAt({0, 0, 0});
  const float a = 80 * engine::kDeg2Rad;
  struct Case {
    const char* what;
    engine::Vec3 player;
    // The cases bracket the limits: range ends between 14 and 16, and the half angle lies between
    // 45 and 80 degrees. The pillar at (-6, 6) stands right on the line to (-9.5, 9.5), while its
    // mirror image on the other side is clear; both are about 13.4 away, so distance does not
    // decide them.
    bool seen;
  } cases[] = {
      {"14 ahead", {0, 0.9f, 14}, true},
      {"16 ahead", {0, 0.9f, 16}, false},
      {"14 at 80 degrees", {14 * std::sin(a), 0.9f, 14 * std::cos(a)}, false},
      {"behind a pillar", {-9.5f, 0.9f, 9.5f}, false},
      {"clear at 45 degrees", {9.5f, 0.9f, 9.5f}, true},
  };
  for (const Case& c : cases) {
    // No frame runs inside the loop, so the zombie neither turns nor changes state and each case
    // is judged from the same pose.
    placePlayer(c.player);
    EXPECT_EQ(z->isPlayerDetected(), c.seen) << c.what;
  }
  placePlayer({0, 0.9f, 14});
  step();
  EXPECT_EQ(z->NavState(), ENEMY_STATE::ALERT);
}

// A wall along x = 0 from z = -20 to z = 14: east and west meet only through the gap at the north.
class HearingTest : public MobileEnemyTest {
protected:
  // The main floor ends at x = 15 and the island begins at x = 17, so the mesh has a gap between
  // them. The wall stops at z = 14 and the floor at z = 20, which leaves the northern way round.
  void SetUp() override {
    MobileEnemyTest::SetUp();
    floor({0, 0, 0}, 30, 40);
    floor({19, 0, 0}, 4, 4);  // an island nobody can walk to
    wall({0, 1.5f, -3}, {0.5f, 3, 34});
    buildNav();
    makeManager({zombieTemplate().getComponent<EnemyBase>()});
    placePlayer({5, 0.9f, 0});
  }
};

TEST_F(HearingTest, GunshotAlertsWithinTheWalkingDistanceOnly) {
  EnemyZombie* near = zombieAt({5, 0, 12}, "near");        // 12 by path, facing away
  EnemyZombie* behindWall = zombieAt({-5, 0, 0}, "wall");  // 10 in a line, about 31 by path
  EnemyZombie* island = zombieAt({19, 0, 0}, "island");    // 14 in a line, no complete path
  // One frame without a shot shows that sight plays no part: the near zombie has its back to the
  // player, so a later alert must come from the sound.
  step();
  ASSERT_EQ(near->NavState(), ENEMY_STATE::IDLE) << "nobody sees the player";
  fireGun();
  EXPECT_EQ(near->NavState(), ENEMY_STATE::ALERT);
  EXPECT_GT(PatrolManager::GetNavDistanceToTarget(&behindWall->NavMeshPath()), 23.0f);
  EXPECT_EQ(behindWall->NavState(), ENEMY_STATE::IDLE) << "the shot and the near enemy's alert are both too far";
  // With no complete path the island zombie stays idle, though it is only 14 away in a straight
  // line.
  EXPECT_NE(island->NavMeshPath().status(), engine::NavPathStatus::Complete);
  EXPECT_EQ(island->NavState(), ENEMY_STATE::IDLE);

  // A forced alert is a request to test the distance again; a disabled agent ignores it.
  placePlayer({-5, 0.9f, -8});
  // The player is now 8 away on the zombie's own side of the wall, but behind its back. No frame
  // runs either, so the forced request is what changes its state.
  behindWall->NavMeshAgent()->setEnabled(false);
  EnemyManager::ForceAllEnemyAlertOnProximity();
  EXPECT_EQ(behindWall->NavState(), ENEMY_STATE::IDLE);
  behindWall->NavMeshAgent()->setEnabled(true);
  EnemyManager::ForceAllEnemyAlertOnProximity();
  EXPECT_EQ(behindWall->NavState(), ENEMY_STATE::ALERT);
}

TEST_F(HearingTest, AlertedZombieWalksAroundTheWallAndStrikesWithinReach) {
  placePlayer({5, 0.9f, 10});
  EnemyZombie* z = zombieAt({-5, 0, 10}, "Z", 90);  // facing the wall, not the player
  z->m_fAlertNavigationSpeed = 4;
  // The way round is about 13 units, over 3 s at speed 4. The template's alert time of 3 s could
  // run out before the zombie sees the player.
  z->m_fMaxAlertTime = 30;
  step();
  z->SetNavState(ENEMY_STATE::ALERT);
  float crossedAt = 0;
  bool struck = false;
  // Ends at the first strike, or after 1280 frames if none lands.
  for (int frame = 0; frame < 64 * 20 && !struck; ++frame) {
    step();
    // Keeps the z of the first frame east of the wall. Zero doubles as "not crossed yet", which
    // works because the gap lies beyond z = 14.
    if (z->transform().position().x > 0 && crossedAt == 0) crossedAt = z->transform().position().z;
    struck = events.count("DAMAGE 10") > 0;
  }
  ASSERT_TRUE(struck) << "never struck";
  EXPECT_GT(crossedAt, 14.0f) << "went round through the gap";
  // The distance includes height: with the player's centre 0.9 above the zombie's feet, a reach of
  // 1.5 leaves about 1.2 along the ground.
  EXPECT_LE(engine::distance(z->transform().position(), player->transform().position()), 1.5f);
  EXPECT_EQ(players->m_iHealthMeter, 90);
  // The player steps away during the next swing: it misses.
  placePlayer({12, 0.9f, 10});
  // Calls the strike handler directly instead of waiting for the clip, so the reach is tested at
  // the moment of the strike and not when the swing began.
  z->onStrikeAttackHitDetection(1);
  EXPECT_EQ(players->m_iHealthMeter, 90);
}

TEST_F(MobileEnemyTest, PatrolsOverThreePointsAndWaitsAtEach) {
  floor({0, 0, 0}, 40, 40);
  buildNav();
  makeManager({zombieTemplate().getComponent<EnemyBase>()});
  placePlayer({0, 0.9f, -100});  // nowhere near
  // A to B is 10, A to C about 13 and B to C about 8.6. The round goes on from C to A although B
  // is nearer, so the zombie does not just turn back.
  for (auto [name, pos] : {std::pair{"A", engine::Vec3{-8, 0, 0}}, std::pair{"B", engine::Vec3{0, 0, 6}},
                           std::pair{"C", engine::Vec3{5, 0, -1}}}) {
    engine::SceneObject& p = world->createObject(name);
    p.transform().setPosition(pos);
    p.addComponent<EnemyPatrolPoint>();
  }
  EnemyZombie* z = zombieAt({-8, 0, 0});
  z->m_fMaxIdleTime = 0.5f;
  z->m_fPatrollingNavigationSpeed = 3;
  z->m_fPatrolStoppingDistance = 0.2f;
  std::vector<std::string> arrivals;
  ENEMY_STATE last = z->NavState();
  for (int frame = 0; frame < 64 * 30 && arrivals.size() < 5; ++frame) {
    step();
    // An arrival is the change from patrol to idle between two frames. At that moment the next
    // destination is still the point just reached, so its name can be recorded.
    if (last == ENEMY_STATE::PATROL && z->NavState() == ENEMY_STATE::IDLE)
      arrivals.push_back(z->NextPatrolDestination()->object().name());
    last = z->NavState();
  }
  // The zombie starts on A itself, so the first patrol ends there and A heads the list.
  EXPECT_EQ(arrivals, (std::vector<std::string>{"A", "B", "C", "A", "B"}));
}

TEST_F(MobileEnemyTest, NextPatrolPointSharesOneRunningMinimum) {
  floor({0, 0, 0}, 40, 40);
  buildNav();
  makeManager({zombieTemplate().getComponent<EnemyBase>()});
  EnemyZombie* z = zombieAt({0, 0, 0});
  auto point = [&](const char* name, engine::Vec3 pos) {
    engine::SceneObject& o = world->createObject(name);
    o.transform().setPosition(pos);
    return &o.addComponent<EnemyPatrolPoint>();
  };
  // The order of creation is the order in which the points are compared, so B comes first here on
  // purpose.
  EnemyPatrolPoint* b = point("B", {5, 0, 0});
  EnemyPatrolPoint* c = point("C", {0, 0, 8});
  EnemyPatrolPoint* a = point("A", {0, 0, 0});
  // b is 5 away and lowers the minimum first, so c at 8 no longer gets below it and b is the
  // answer. a, where the zombie stands, is passed over while there are others.
  EXPECT_EQ(PatrolManager::GetNextPatrolPoint(z, a, b), b) << "order B, C, A";
  // Switching the points off and on again lists them in the new order. Now c is taken at 8 before
  // b lowers the minimum to 5, and c stays the answer although it is farther away.
  for (auto* p : {a, b, c}) p->object().setActive(false);
  for (auto* p : {c, b, a}) p->object().setActive(true);
  EXPECT_EQ(PatrolManager::GetNextPatrolPoint(z, a, b), c) << "order C, B, A";
  for (auto* p : {b, c}) p->object().setActive(false);
  EXPECT_EQ(PatrolManager::GetNextPatrolPoint(z, a, nullptr), a) << "the only point";
}

TEST_F(MobileEnemyTest, AlertRunsDownOutOfSightAndRefillsOnSight) {
  floor({0, 0, 0}, 40, 40);
  // Covers x from -2 to 2 just south of the zombie, so a player at z = -3 is hidden while one at
  // (3, 0) is in the open.
  wall({0, 1.5f, -1.5f}, {4, 3, 0.5f});
  buildNav();
  makeManager({zombieTemplate().getComponent<EnemyBase>()});
  placePlayer({0, 0.9f, 3});
  EnemyZombie* z = zombieAt({0, 0, 0});
  // Long enough that the idle time cannot run out and move the zombie on once it has calmed down.
  z->m_fMaxIdleTime = 100;
  step();
  ASSERT_EQ(z->NavState(), ENEMY_STATE::ALERT);
  z->NavMeshAgent()->setSpeed(0);  // turns toward the player but stays where it is
  const engine::Vec3 hidden{0, 0.9f, -3};
  placePlayer(hidden);
  seconds(2.0);
  EXPECT_EQ(z->NavState(), ENEMY_STATE::ALERT);
  // Two of the 3 s are used up, which leaves about 1.0; the bound allows for a few frames.
  EXPECT_LT(z->m_fCurrAlertTimeCounter, 1.1f);
  placePlayer({3, 0.9f, 0});
  seconds(1.0);
  EXPECT_FLOAT_EQ(z->m_fCurrAlertTimeCounter, 3.0f) << "seen again: refilled";
  // From a full counter, 2.9 s is still alert and 3.1 s is past the end, which brackets the limit
  // of 3 s.
  placePlayer(hidden);
  seconds(2.9);
  EXPECT_EQ(z->NavState(), ENEMY_STATE::ALERT);
  seconds(0.2);
  EXPECT_EQ(z->NavState(), ENEMY_STATE::IDLE);

  // One of the two clones is out, so the front of the free list is the one the next spawn takes.
  // Without an alert time, spawning it has to log a complaint.
  dynamic_cast<EnemyZombie*>(enemies->getPoolOfEnemyType(ENEMY_TYPE::ZOMBIE)->getPooledList().front())->m_fMaxAlertTime = 0;
  zombieAt({4, 0, 0}, "careless");
  EXPECT_TRUE(testing_support::logHas(*world, "has no m_fMaxAlertTime"));
}

TEST_F(MobileEnemyTest, HitReactionsByRegionAndTwoHitsKeepItSuffering) {
  floor({0, 0, 0}, 40, 40);
  buildNav();
  makeManager({zombieTemplate().getComponent<EnemyBase>()});
  placePlayer({0, 0.9f, -100});
  EnemyZombie* z = zombieAt({0, 0, 0});
  struct Case {
    ENEMY_HIT_COLLISION region;
    const char* trigger;
  } cases[] = {
      {ENEMY_HIT_COLLISION::HIT_COLLISION_HEAD, "Hit_head"},
      {ENEMY_HIT_COLLISION::HIT_COLLISION_LEFT_ARM, "Hit_shoulder_L"},
      {ENEMY_HIT_COLLISION::HIT_COLLISION_RIGHT_SHOULDER, "Hit_shoulder_R"},
      {ENEMY_HIT_COLLISION::HIT_COLLISION_LEFT_THIGH, "Hit_body"},
      {ENEMY_HIT_COLLISION::HIT_COLLISION_RIGHT_CALF, "Hit_body"},
      {ENEMY_HIT_COLLISION::HIT_COLLISION_DEFAULT, "Hit_body"},
  };
  for (const Case& c : cases) {
    // Clears the trigger of the case before. Three cases in a row expect "Hit_body", and a
    // leftover one would let them pass without a reaction.
    z->m_Animator->restart();
    // Goes straight to the enemy with a given region and so bypasses the resistance. One damage at
    // a time keeps the zombie far from death.
    z->inflictDamage(1, {}, c.region);
    EXPECT_EQ(z->NavState(), ENEMY_STATE::SUFFER);
    EXPECT_TRUE(z->m_Animator->isTriggerSet(c.trigger)) << c.trigger;
  }
  // A fresh left arm reports the body until worn down.
  EnemyHitCollider* arm = z->object().findChild("LeftArm")->getComponent<EnemyHitCollider>();
  z->m_Animator->restart();
  // 5 damage takes the arm's resistance from 20 to 15, so the arm does not report itself yet.
  arm->inflictDamage(5, {});
  EXPECT_TRUE(z->m_Animator->isTriggerSet("Hit_body"));

  step();
  seconds(1.0);
  // The second hit comes at about 1.0 s and starts the 1.3 s again, so suffering ends near 2.3 s.
  // Counted from the first hit alone it would have been over before the check at 2.25 s.
  z->inflictDamage(1, {}, ENEMY_HIT_COLLISION::HIT_COLLISION_DEFAULT);
  seconds(1.25);
  EXPECT_EQ(z->NavState(), ENEMY_STATE::SUFFER) << "2.25 s after the first hit";
  seconds(0.1);
  EXPECT_EQ(z->NavState(), ENEMY_STATE::ALERT) << "over 1.3 s after the second";
}

class ShooterTest : public MobileEnemyTest {
protected:
  void SetUp() override {
    MobileEnemyTest::SetUp();
    floor({0, 0, 0}, 40, 40);
    buildNav();
    engine::SceneObject& t = world->createTemplate("Enemy_Shooter");
    t.setLayer(kEnemyLayer);
    auto& shooter = t.addComponent<EnemyShooter>();
    shooter.m_EnemyType = ENEMY_TYPE::SHOOTER;
    shooter.m_AttackLayerMask = engine::PhysicsWorld::maskOf({kPlayerLayer, kDefaultLayer});
    // The gun's reach: the player at 6 in the test is well inside it.
    shooter.m_fMaxDamagePlayerDamageRadius = 10;
    shooter.m_fMaxAlertTime = 5;
    auto& agent = t.addComponent<engine::NavAgent>();
    shooter.m_NavMeshAgent = &agent;
    auto& animator = t.addComponent<engine::Animator>();
    animator.setController(mobileController());
    shooter.m_Animator = &animator;
    t.addComponent<EnemyAnimationEventHandler>().m_EnemyBase = &shooter;
    muzzle = &world->createObject("Muzzle", &t);
    // At 0.9 the muzzle is level with the player's centre, so a straight ray along +z hits a
    // player standing ahead.
    muzzle->transform().setLocalPosition({0, 0.9f, 0.5f});
    shooter.m_GunTransformRayPoint = muzzle;
    makeManager({&shooter});
  }
  // Belongs to the template. The test turns the gun of a spawned enemy through that enemy's own
  // m_GunTransformRayPoint instead.
  engine::SceneObject* muzzle = nullptr;
};

TEST_F(ShooterTest, FiresWhenAlignedAndInRangeAndWalksWhenTheGunIsTurnedAway) {
  placePlayer({0, 0.9f, 6});
  auto* s = spawn<EnemyShooter>(ENEMY_TYPE::SHOOTER, "S", {0, 0, 0});
  EXPECT_EQ(s->getEnemyAttackType(), ENEMY_ATTACK_TYPE::RANGED);
  // The first frame sees the player and raises the alert; the second starts the attack.
  step();
  ASSERT_EQ(s->NavState(), ENEMY_STATE::ALERT);
  step();
  EXPECT_EQ(s->m_Animator->currentState(), "Attack");
  // Passes the gun-fired event at 0.25 s but not the end of the 0.5 s clip, so exactly one shot is
  // expected.
  seconds(0.3);
  EXPECT_EQ(events.count("DAMAGE 8"), 1u) << "the gun-fired event of the attack clip";

  EnemyManager::ReturnAllToPool();
  auto* turned = spawn<EnemyShooter>(ENEMY_TYPE::SHOOTER, "T", {0, 0, 0});
  ASSERT_NE(turned->m_GunTransformRayPoint.get(), nullptr);
  // Turned by 30 degrees, the ray is about 3 units off to the side when it reaches the player, far
  // more than the capsule's radius of 0.3. The target is in range but not in line, so the shooter
  // walks instead of firing.
  turned->m_GunTransformRayPoint->transform().setLocalEulerAngles({0, 30, 0});
  turned->SetNavState(ENEMY_STATE::ALERT);
  // Drops the hit from the first half, which would otherwise be counted below.
  events.take();
  seconds(1.0);
  EXPECT_EQ(turned->m_Animator->currentState(), "Walk");
  EXPECT_EQ(events.count("DAMAGE 8"), 0u);
}

}  // namespace
