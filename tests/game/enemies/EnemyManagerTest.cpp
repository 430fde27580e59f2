// Pools, damage through hit regions, death and the post-death return, alert counting, ids and
// dependants.
#include <gtest/gtest.h>

#include "enemies/EnemyDependantBase.hpp"
#include "enemies/EnemyHitCollider.hpp"
#include "engine/Registration.hpp"
#include "game/enemies/EnemyTestWorld.hpp"

using namespace ns_Brindle;
using namespace enemy_test;

namespace {

// Counts its activations, so that a test with two of these can tell which one was activated and
// how often.
struct CountingDependant : EnemyDependantBase {
  int activations = 0;
  void onActivate() override { ++activations; }
};

class EnemyManagerTest : public EnemyTest {
protected:
  // The order matters: the floor has to exist before buildNav() reads it, and the mesh has to be
  // there before zombies are placed on it. The manager comes after the template because it builds
  // its pools from it.
  void SetUp() override {
    EnemyTest::SetUp();
    // The registry is global to the process while SetUp() runs once per test, so the type is
    // looked up first and registered on the first run alone.
    if (!engine::TypeRegistry::global().find<CountingDependant>())
      engine::registerType<CountingDependant>(engine::TypeRegistry::global(), "test.CountingDependant")
          .base<EnemyDependantBase>();
    floor({0, 0, 0}, 40, 40);
    buildNav();
    placePlayer({0, 0.9f, -15});  // behind every spawn: nobody sees the player
    makeManager({zombieTemplate().getComponent<EnemyBase>()});
    // Empties the log, so that tests comparing whole event lists start from nothing.
    events.take();
  }
  EnemyZombie* zombie(const std::string& id, engine::Vec3 pos = {0, 0, 0}) {
    return spawn<EnemyZombie>(ENEMY_TYPE::ZOMBIE, id, pos);
  }
  // Neither lookup is checked for null, so the name must be a part that zombieTemplate() builds
  // with a hit region: "Head" or "LeftArm".
  static EnemyHitCollider* region(EnemyBase* e, const char* name) {
    return e->object().findChild(name)->getComponent<EnemyHitCollider>();
  }
  EnemyPool* pool() { return enemies->getPoolOfEnemyType(ENEMY_TYPE::ZOMBIE); }
};

TEST_F(EnemyManagerTest, PoolsStartWithTwoClonesAndAMissingTypeIsReported) {
  ASSERT_NE(pool(), nullptr);
  EXPECT_EQ(pool()->freeCount(), 2u);
  EXPECT_EQ(EnemyManager::GetEnemyFromPool(ENEMY_TYPE::SHOOTER, "s", {}, {}), nullptr);
  EXPECT_TRUE(testing_support::logHas(*world, "EnemyManager::getPoolOfEnemyType:: Enemy Pool of type 'SHOOTER' does not "
                                              "exist in the registered enemy pool dictionary."));
  EXPECT_EQ(EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::SHOOTER, "s"), nullptr);

  EnemyZombie* z = zombie("Z1", {3, 0, 2});
  ASSERT_NE(z, nullptr);
  EXPECT_TRUE(z->object().activeSelf());
  EXPECT_EQ(z->NavState(), ENEMY_STATE::IDLE);
  EXPECT_TRUE(engine::approxEqual(z->transform().position(), {3, 0, 2}, 0.25f)) << "warped onto the mesh";
  EXPECT_EQ(z->getEnemyAttackType(), ENEMY_ATTACK_TYPE::MELEE);
}

TEST_F(EnemyManagerTest, SecondTemplateOfATypeIsSkipped) {
  // makeManager() overwrites enemies, and TearDown() destroys just the manager found there, so the
  // one from SetUp() has to be destroyed by hand first.
  enemies->destroy();
  // Braced lists are evaluated left to right, so the new template exists before findTemplate()
  // runs. SetUp() made one of the same name, but either of them is a ZOMBIE, which is all the
  // duplicate needs to be.
  EnemyManager& second = makeManager({zombieTemplate().getComponent<EnemyBase>(),
                                      world->findTemplate("Enemy_Zombie")->getComponent<EnemyBase>()});
  EXPECT_TRUE(testing_support::logHas(*world, "a second template of type 'ZOMBIE'"));
  EXPECT_NE(second.getPoolOfEnemyType(ENEMY_TYPE::ZOMBIE), nullptr);
}

TEST_F(EnemyManagerTest, RegionReportsItselfOnlyOnceWornDownAndAgainAfterReset) {
  EnemyZombie* z = zombie("Z");
  EnemyHitCollider* head = region(z, "Head");  // multiplier 1.5, resistance 20
  // 30 * 1.5 = 45 damage: life goes from 100 to 55, and the resistance of 20 stops at 0 instead of
  // going down to -25. With no resistance left, the region reports itself and the head reaction
  // plays.
  head->inflictDamage(30, {});
  EXPECT_EQ(z->m_iCurrentLifeCounter, 55);
  EXPECT_EQ(head->m_iCurrentDamageResistance, 0);
  EXPECT_EQ(z->m_EnemyHitCollision, ENEMY_HIT_COLLISION::HIT_COLLISION_HEAD);
  EXPECT_TRUE(z->m_Animator->isTriggerSet("Hit_head"));
  head->inflictDamage(2, {});  // 3 damage: still worn down
  EXPECT_EQ(z->m_EnemyHitCollision, ENEMY_HIT_COLLISION::HIT_COLLISION_HEAD);
  // With the resistance back at 20, the same 3 damage leaves 17, so the hit counts as a plain body
  // hit.
  head->reset();
  head->inflictDamage(2, {});
  EXPECT_EQ(head->m_iCurrentDamageResistance, 17);
  EXPECT_EQ(z->m_EnemyHitCollision, ENEMY_HIT_COLLISION::HIT_COLLISION_DEFAULT);
  EXPECT_TRUE(z->m_Animator->isTriggerSet("Hit_body")) << "a fresh region plays the body reaction";
}

TEST_F(EnemyManagerTest, KillCountsOnceTurnsRagdollAndReturnsAfterTheDelayWithAFreshBody) {
  EnemyZombie* z = zombie("Z");
  EnemyHitCollider* arm = region(z, "LeftArm");
  // The arm's multiplier is 1, so life runs 100, 60, 20, -20: two hits leave the zombie suffering
  // and the third kills it. Life is not clamped at zero.
  arm->inflictDamage(40, {});
  arm->inflictDamage(40, {});
  EXPECT_EQ(z->NavState(), ENEMY_STATE::SUFFER);
  arm->inflictDamage(40, {});
  EXPECT_EQ(z->m_iCurrentLifeCounter, -20);
  EXPECT_EQ(z->NavState(), ENEMY_STATE::DEAD);
  // A hit on the corpse must change neither the state nor the number of KILL lines.
  arm->inflictDamage(40, {});
  EXPECT_EQ(z->NavState(), ENEMY_STATE::DEAD);
  EXPECT_EQ(events.count("KILL"), 1u);
  EXPECT_FALSE(z->m_Animator->enabled());
  EXPECT_FALSE(z->m_lstRagdollRigidbodies[0]->isKinematic());
  engine::Transform& bone = z->m_lstRagdollRigidbodies[0]->transform();
  const engine::Vec3 rest = bone.localPosition();
  bone.setLocalPosition(rest + engine::Vec3{0.4f, -1.2f, 0.3f});  // where the fall left it

  // The two waits bracket the return delay: the body still lies there after 1.9 s and is gone by
  // 2.1 s.
  seconds(1.9);
  EXPECT_TRUE(z->object().activeSelf());
  seconds(0.2);
  EXPECT_FALSE(z->object().activeSelf());
  EXPECT_EQ(z->NavState(), ENEMY_STATE::NONE);
  EXPECT_TRUE(pool()->isFree(z));
  EXPECT_EQ(EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::ZOMBIE, "Z"), nullptr);

  // The same object has to come back with full life, a running animator, a kinematic bone in its
  // rest pose and full arm resistance, although its last life ended with all of these changed.
  EnemyZombie* again = zombie("Z2");
  ASSERT_EQ(again, z) << "the last returned is taken first";
  EXPECT_EQ(again->m_iCurrentLifeCounter, 100);
  EXPECT_TRUE(again->m_Animator->enabled());
  EXPECT_TRUE(again->m_lstRagdollRigidbodies[0]->isKinematic());
  EXPECT_LT(engine::distance(again->m_lstRagdollRigidbodies[0]->transform().localPosition(), rest), 1e-4f)
      << "the parts are back on the body, where shots and blades find them";
  EXPECT_EQ(region(again, "LeftArm")->m_iCurrentDamageResistance, 20);
}

TEST_F(EnemyManagerTest, PostDeathReturnTakesBackOnlyTheKilledLife) {
  // Shared empty ids: the corpse goes back, the living enemy stays.
  EnemyZombie* living = zombie("");
  EnemyZombie* victim = zombie("", {5, 0, 0});
  // Both enemies share an id and the living one was spawned first, so a return that went by id and
  // took the first match would remove the wrong one.
  victim->inflictDamage(200, {}, ENEMY_HIT_COLLISION::HIT_COLLISION_DEFAULT);
  seconds(2.1);
  EXPECT_TRUE(living->object().activeSelf());
  EXPECT_TRUE(pool()->isHandedOut(living));
  EXPECT_TRUE(pool()->isFree(victim));

  // The kill ends the sub-level: everything goes back and the same object comes out again at
  // once for the next sub-level. Its new life must not be cut short by the old death.
  struct EndOfSection : engine::Component {
    EnemyZombie* spawned = nullptr;
    // Runs inside the kill's event dispatch, while inflictDamage() has not returned yet. The
    // object is therefore returned and handed out again in the middle of its own death.
    void onObjective(const EventHash&) {
      EnemyManager::ReturnAllToPool();
      spawned = dynamic_cast<EnemyZombie*>(EnemyManager::GetEnemyFromPool(ENEMY_TYPE::ZOMBIE, "", {2, 0, 2}, {}));
    }
  };
  auto& section = world->createObject("Section", root).addComponent<EndOfSection>();
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_LEVEL_OBJECTIVE_TRIGGERED,
                            EventCallback::Make<&EndOfSection::onObjective>(&section));
  living->inflictDamage(200, {}, ENEMY_HIT_COLLISION::HIT_COLLISION_DEFAULT);
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_LEVEL_OBJECTIVE_TRIGGERED,
                                EventCallback::Make<&EndOfSection::onObjective>(&section));
  ASSERT_NE(section.spawned, nullptr);
  // The pending return of the old death must be gone at once. The 3 s that follow are longer than
  // the delay of about 2 s, so a leftover timer would show up as an inactive enemy.
  EXPECT_FALSE(section.spawned->isDeactivatePending());
  seconds(3);
  EXPECT_TRUE(section.spawned->object().activeSelf());
  EXPECT_EQ(section.spawned->NavState(), ENEMY_STATE::IDLE);
  EXPECT_TRUE(pool()->isHandedOut(section.spawned));
}

TEST_F(EnemyManagerTest, AlertEventsAndTheCount) {
  EnemyZombie* a = zombie("A");
  EnemyZombie* b = zombie("B", {0, 0, 18});  // 33 from the player by path: does not join A's alert
  // Alert, suffer and alert again log three STARTED lines but a single COUNT: SUFFER is an alerted
  // state too, so A is counted once.
  a->SetNavState(ENEMY_STATE::ALERT);
  a->SetNavState(ENEMY_STATE::SUFFER);
  a->SetNavState(ENEMY_STATE::ALERT);
  EXPECT_EQ(events.take(), (std::vector<std::string>{"STARTED A", "COUNT 0->1", "STARTED A", "STARTED A"}));
  b->SetNavState(ENEMY_STATE::ALERT);
  EXPECT_EQ(events.count("COUNT 1->2"), 1u);
  // Both enemies are alerted already, so the forced alert adds its one line and leaves the count
  // at 2.
  EnemyManager::ForceAllEnemyAlertOnProximity();
  EXPECT_EQ(events.count("STARTED forced"), 1u);
  EXPECT_EQ(enemies->alertedEnemyCount(), 2u);
  events.take();
  a->inflictDamage(500, {}, ENEMY_HIT_COLLISION::HIT_COLLISION_DEFAULT);
  EXPECT_EQ(events.take(), (std::vector<std::string>{"ENDED A", "COUNT 2->1", "KILL"}));
  EnemyManager::ReturnAllToPool();  // leaving an alerted state this way also ends the alert
  EXPECT_EQ(events.take(), (std::vector<std::string>{"ENDED B", "COUNT 1->0"}));
}

TEST_F(EnemyManagerTest, IdsIgnoreCaseLookupTakesTheLatestAndRemovalTheFirst) {
  EnemyZombie* first = zombie("Twin");
  EnemyZombie* second = zombie("TWIN", {4, 0, 0});
  EXPECT_EQ(EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::ZOMBIE, "twin"), second);
  // The id matches both enemies. The older one goes back, whereas the lookup above gave the newer
  // one.
  EnemyManager::ReturnActiveEnemyToPool(ENEMY_TYPE::ZOMBIE, "tWiN");
  EXPECT_TRUE(pool()->isFree(first));
  EXPECT_TRUE(pool()->isHandedOut(second));
  EnemyManager::ReturnActiveEnemyToPool(ENEMY_TYPE::ZOMBIE, "nobody");
  EXPECT_TRUE(pool()->isHandedOut(second));
}

TEST_F(EnemyManagerTest, SpawningActivatesOnlyTheFirstMatchingDependant) {
  auto& d1 = world->createObject("Lever1").addComponent<CountingDependant>();
  auto& d2 = world->createObject("Lever2").addComponent<CountingDependant>();
  // Both ids match "Turret" when case is ignored. The dependant created first gets the activation
  // and the second stays untouched.
  d1.m_strEnemyID = "turret";
  d2.m_strEnemyID = "TURRET";
  zombie("other");
  EXPECT_EQ(d1.activations + d2.activations, 0);
  zombie("Turret");
  EXPECT_EQ(d1.activations, 1);
  EXPECT_EQ(d2.activations, 0);
}

}  // namespace
