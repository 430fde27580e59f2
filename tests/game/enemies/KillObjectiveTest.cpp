// Kills by gunfire through the hit regions count toward the current kill objective.
#include <gtest/gtest.h>

#include "core/GameEventTypeConst.hpp"
#include "enemies/EnemyHitCollider.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/EnemyZombie.hpp"
#include "engine/Navigation.hpp"
#include "engine/Physics.hpp"
#include "game/scripting/ScriptingTestWorld.hpp"

using namespace ns_Brindle;
using namespace scripting_test;

namespace {

// Collects the ids of completed groups. The event carries the id under ID_OLD_GAME_STATE, which is
// why that key is read here.
struct GroupListener : engine::Component {
  std::vector<std::string> completed;
  void onCompleted(const EventHash& args) { completed.emplace_back(args.GetText(GameEventTypeConst::ID_OLD_GAME_STATE)); }
};

class KillObjectiveTest : public ScriptingTest {};

TEST_F(KillObjectiveTest, TwoKillsByGunfireCompleteAKillObjectiveOfTwo) {
  // One group with a single objective that asks for two kills, so the second kill completes the
  // whole group. The files are written before start().
  writeObjectiveList("Level1.json",
                     objectiveList("Level1", {group("Level1_100", "OrderedObjectiveGroup",
                                                    {objective("ObjectiveKillEnemy", "Kills", {{"SubObjectiveCount", "2"}})})}));
  writeTaskList("Level1.json", taskList("Level1", {}));
  start();
  auto* listener = &world->createObject("Listener", root).addComponent<GroupListener>();
  // Subscribed before the level and state events, so no completion can slip by unrecorded.
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_OBJECTIVE_GROUP_COMPLETED,
                            EventCallback::Make<&GroupListener::onCompleted>(listener));
  levelChanged("Level1");
  // The state's name is the group's id; this is what makes the kill objective the current one
  // before the first shot.
  stateStarted("Level1_100");

  // A bare template with no agent, animator or ragdoll bone: damage, death and the kill event have
  // to work without them.
  engine::SceneObject& t = world->createTemplate("Enemy_Zombie");
  auto& zombie = t.addComponent<EnemyZombie>();
  zombie.m_EnemyType = ENEMY_TYPE::ZOMBIE;
  zombie.m_fMaxAlertTime = 5;
  engine::SceneObject& head = world->createObject("Head", &t);
  head.addComponent<engine::SphereCollider>();
  auto& region = head.addComponent<EnemyHitCollider>();
  region.m_HitCollision = ENEMY_HIT_COLLISION::HIT_COLLISION_HEAD;
  region.m_fDamageMultiplier = 2;
  region.m_EnemyBase = &zombie;
  auto& manager = world->createObject("EnemyManager", root).addComponent<EnemyManager>();
  manager.m_lstEnemyTemplates.emplace_back(&zombie);
  manager.initialize();

  // Goes through the head region with its multiplier of 2, so 25 becomes 50 and two shots use up
  // the life of 100.
  auto shoot = [&](EnemyBase* e, int shots) {
    auto* hit = e->object().findChild("Head")->getComponent<EnemyHitCollider>();
    for (int i = 0; i < shots; ++i) hit->inflictDamage(25, e->transform().position());  // 50 a shot
  };
  EnemyBase* a = EnemyManager::GetEnemyFromPool(ENEMY_TYPE::ZOMBIE, "A", {}, {});
  EnemyBase* b = EnemyManager::GetEnemyFromPool(ENEMY_TYPE::ZOMBIE, "B", {3, 0, 0}, {});
  shoot(a, 3);  // the third shot hits a corpse
  // If the shot at the corpse counted as another kill, the total would be two already and the
  // group would be complete here.
  EXPECT_TRUE(listener->completed.empty());
  shoot(b, 2);
  EXPECT_EQ(listener->completed, (std::vector<std::string>{"Level1_100"}));
  // This manager was made by the test itself, so the test also destroys it and removes its
  // listener.
  manager.destroy();
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_OBJECTIVE_GROUP_COMPLETED,
                                EventCallback::Make<&GroupListener::onCompleted>(listener));
}

}  // namespace
