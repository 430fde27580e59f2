#pragma once
// A world for the enemy tests: event bus, player (manager, controller, capsule on "PLAYER"),
// physics and navigation services, enemy templates built in code and an enemy manager. Floors
// and walls are colliders marked as navigation geometry; buildNav() makes the mesh from them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/EnemyZombie.hpp"
#include "engine/Animation.hpp"
#include "engine/Navigation.hpp"
#include "engine/Physics.hpp"
#include "engine/World.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerManager.hpp"
#include "support/TestWorld.hpp"

namespace enemy_test {

constexpr int kDefaultLayer = 0;
constexpr int kTriggerLayer = 7;
constexpr int kEnemyLayer = 9;
constexpr int kPlayerLayer = 12;
constexpr int kHitLayer = 13;

// Event lines: "STARTED <id>", "STARTED forced", "ENDED <id>", "COUNT 0->1", "DAMAGE 10", "KILL".
class EventLog {
public:
  void subscribe();
  void unsubscribe();
  std::vector<std::string> take();
  std::size_t count(std::string_view line) const;
  std::vector<std::string> lines;

private:
  void onStarted(const ns_Brindle::EventHash& a);
  void onEnded(const ns_Brindle::EventHash& a);
  void onCount(const ns_Brindle::EventHash& a);
  void onDamage(const ns_Brindle::EventHash& a);
  void onObjective(const ns_Brindle::EventHash& a);
};

// Walk, attack and hit-reaction states on the triggers the enemies use; the attack clip strikes
// at 0.25 s (start at 0), the walk clip steps at 0.1 s.
std::shared_ptr<engine::AnimatorControllerDef> mobileController();

class EnemyTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  engine::SceneObject& floor(engine::Vec3 centre, float sizeX, float sizeZ);
  engine::SceneObject& wall(engine::Vec3 centre, engine::Vec3 size);
  void buildNav();
  // A zombie template: body capsule (ENEMY), head and left-arm regions (ENEMY_HIT_COLLIDER), one
  // ragdoll bone, an animator and the event relay. Sight and attack mask: PLAYER + Default.
  engine::SceneObject& zombieTemplate();
  // The manager over the given templates (initialized).
  ns_Brindle::EnemyManager& makeManager(std::vector<ns_Brindle::EnemyBase*> templates);
  template <class T = ns_Brindle::EnemyBase>
  T* spawn(ns_Brindle::ENEMY_TYPE type, const std::string& id, engine::Vec3 pos, float yawDegrees = 0) {
    return dynamic_cast<T*>(
        ns_Brindle::EnemyManager::GetEnemyFromPool(type, id, pos, engine::fromEulerDegrees({0, yawDegrees, 0})));
  }
  void placePlayer(engine::Vec3 pos);
  void step(int frames = 1) { world->stepFrames(frames, testing_support::kFrame); }
  void seconds(double s) { world->runFor(s, testing_support::kFrame); }
  std::string log() { return testing_support::logDump(*world); }
  std::size_t errors() const { return world->logCapture()->count(engine::LogLevel::Error); }

  std::unique_ptr<engine::World> world;
  engine::SceneObject* root = nullptr;
  ns_Brindle::EventManager* bus = nullptr;
  ns_Brindle::PlayerManager* players = nullptr;
  engine::SceneObject* player = nullptr;
  ns_Brindle::EnemyManager* enemies = nullptr;
  EventLog events;
};

}  // namespace enemy_test
