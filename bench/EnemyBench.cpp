// A level-sized frame with enemies: 100 zombies chasing the player on a 100 x 100 m mesh with
// pillars and long walls, 50 running sequences and the pointer's ray, beside the same world
// without enemies or sequences. The "allocs/frame" counter must read 0 once warm (it counts the C
// libraries' allocations too).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "BenchSupport.hpp"
#include "core/EventManager.hpp"
#include "core/GameObjectManager.hpp"
#include "core/GameTypes.hpp"
#include "enemies/EnemyAnimationEventHandler.hpp"
#include "enemies/EnemyHitCollider.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/EnemyZombie.hpp"
#include "engine/Animation.hpp"
#include "engine/Log.hpp"
#include "engine/Navigation.hpp"
#include "engine/Physics.hpp"
#include "engine/Pointer.hpp"
#include "engine/Random.hpp"
#include "engine/Reflection.hpp"
#include "engine/World.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerManager.hpp"
#include "scripting/TaskManager.hpp"

namespace {

using namespace ns_Brindle;
using engine::Vec3;

constexpr float kFrame = 1.0f / 72.0f;
constexpr int kEnemies = 100;
constexpr int kSequences = 50;
constexpr int kPlayerLayer = 12;
constexpr int kEnemyLayer = 9;
constexpr int kHitLayer = 13;

class NullLog final : public engine::Logger {
public:
  void write(engine::LogLevel, std::string_view) override {}
};

std::filesystem::path dataRoot() {
  return std::filesystem::temp_directory_path() / ("veldrun_enemybench_" + std::to_string(::getpid()));
}

engine::WorldConfig config() {
  static engine::TypeRegistry types;
  static bool registered = false;
  if (!registered) {
    registerGameTypes(types);
    registered = true;
  }
  const std::filesystem::path folder = dataRoot() / "Resources" / "TaskListAssets";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Common.json")
      << R"({"m_strName": "COMMON_LIST", "m_lstSequences": [{"m_strSequenceType": "SimpleSequence",
            "m_strSequenceID": "Hold", "m_lstTasks": [{"m_strTaskType": "TaskWait", "m_lstTaskAttributes": [
            {"m_strKey": "TaskType", "m_strValue": "TaskWait"}, {"m_strKey": "WaitTime", "m_strValue": "1000000"}]}]}]})";
  engine::WorldConfig c;
  c.types = &types;
  c.dataRoot = dataRoot();
  c.log = std::make_shared<NullLog>();
  return c;
}

std::shared_ptr<engine::AnimatorControllerDef> zombieController() {
  auto c = std::make_shared<engine::AnimatorControllerDef>();
  c->defaultState = "Idle";
  c->states.push_back({"Idle", 2, true, {}});
  c->states.push_back({"Walk", 1, true, {{0.25f, {"onFootstep", std::nullopt, std::nullopt, ""}}}});
  c->states.push_back({"Attack", 1, false, {{0.5f, {"onStrikeAttack", 1, std::nullopt, ""}}}});
  c->transitions.push_back({"*", "Idle", "Idle", std::nullopt, false});
  c->transitions.push_back({"*", "Walk", "walk", std::nullopt, false});
  c->transitions.push_back({"*", "Attack", "Attack_1", std::nullopt, false});
  c->transitions.push_back({"Attack", "Idle", "", std::nullopt, true});
  return c;
}

struct Level {
  explicit Level(bool withEnemies) : world(config()) {
    world.defineLayer(kEnemyLayer, "ENEMY");
    world.defineLayer(kPlayerLayer, "PLAYER");
    world.defineLayer(kHitLayer, "ENEMY_HIT_COLLIDER");
    world.service<engine::PhysicsWorld>();
    engine::NavBuildSettings nav;
    nav.agentRadius = 0.3f;
    world.service<engine::NavigationWorld>().setDefaultSettings(nav);
    world.service<engine::PointerSystem>();
    auto box = [&](Vec3 centre, Vec3 size, engine::NavigationGeometry kind, float yaw = 0) {
      engine::SceneObject& o = world.createObject("Geometry");
      o.transform().setPositionAndRotation(centre, engine::angleAxis(yaw, Vec3::up()));
      auto& c = o.addComponent<engine::BoxCollider>();
      c.setSize(size);
      c.setNavigationGeometry(kind);
    };
    box({0, -0.1f, 0}, {100, 0.2f, 100}, engine::NavigationGeometry::Walkable);
    for (int x = -4; x <= 4; ++x)
      for (int z = -4; z <= 4; ++z)
        if (x || z) box({x * 10.0f + 5, 1.5f, z * 10.0f + 5}, {2, 3, 2}, engine::NavigationGeometry::Obstacle);
    for (int i = -2; i <= 2; ++i) {
      if (i) box({i * 20.0f, 1.5f, -20}, {0.5f, 3, 50}, engine::NavigationGeometry::Obstacle);
      box({-20, 1.5f, i * 20.0f + 10}, {50, 3, 0.5f}, engine::NavigationGeometry::Obstacle, 5.0f * i);
    }
    world.service<engine::NavigationWorld>().rebuild();

    bus = &world.createObject("Bus").addComponent<EventManager>();
    bus->initialize();
    registry = &world.createObject("Registry").addComponent<GameObjectManager>();
    registry->initialize();
    tasks = &world.createObject("Tasks").addComponent<TaskManager>();
    tasks->initialize();

    player = &world.createObject("Player");
    player->setLayer(kPlayerLayer);
    player->transform().setPosition({5, 0.9f, 0});
    player->addComponent<engine::CharacterController>().setShape(0.3f, 1.8f, {});
    auto& controller = player->addComponent<PlayerController>();
    players = &world.createObject("PlayerManager").addComponent<PlayerManager>();
    players->m_PlayerController = &controller;
    players->initialize();
    engine::SceneObject& head = world.createObject("Head", player);
    head.transform().setLocalPosition({0, 0.7f, 0});
    auto& pointer = world.createObject("Pointer").addComponent<engine::PointerModule>();
    pointer.setRayTransform(&head);
    pointer.setRaycast(engine::kAllLayers, 50);

    if (!withEnemies) return;
    engine::SceneObject& t = world.createTemplate("Enemy_Zombie");
    t.setLayer(kEnemyLayer);
    auto& zombie = t.addComponent<EnemyZombie>();
    zombie.m_EnemyType = ENEMY_TYPE::ZOMBIE;
    zombie.m_AttackLayerMask = engine::PhysicsWorld::maskOf({kPlayerLayer, 0});
    zombie.m_fMaxDamagePlayerDamageRadius = 1.6f;
    zombie.m_fMaxAlertTime = 1e9f;
    zombie.m_fAlertNavigationSpeed = 1.5f;
    zombie.m_iStrikeDamage = 0;
    auto& agent = t.addComponent<engine::NavAgent>();
    zombie.m_NavMeshAgent = &agent;
    t.addComponent<engine::CapsuleCollider>().setShape(0.3f, 1.8f);
    auto& animator = t.addComponent<engine::Animator>();
    animator.setController(zombieController());
    zombie.m_Animator = &animator;
    t.addComponent<EnemyAnimationEventHandler>().m_EnemyBase = &zombie;
    for (const char* name : {"Head", "Torso"}) {
      engine::SceneObject& part = world.createObject(name, &t);
      part.setLayer(kHitLayer);
      part.transform().setLocalPosition({0, 1.4f, 0});
      part.addComponent<engine::SphereCollider>().setRadius(0.2f);
      auto& region = part.addComponent<EnemyHitCollider>();
      region.m_EnemyBase = &zombie;
      zombie.m_lstEnemyHitColliders.emplace_back(&region);
      auto& bone = part.addComponent<engine::RigidBody>();
      bone.setKinematic(true);
      zombie.m_lstRagdollRigidbodies.emplace_back(&bone);
    }
    enemies = &world.createObject("EnemyManager").addComponent<EnemyManager>();
    enemies->m_lstEnemyTemplates.emplace_back(&zombie);
    enemies->initialize();

    engine::NavigationWorld& navigation = world.service<engine::NavigationWorld>();
    engine::SeededRandom random(7);
    int spawned = 0;
    while (spawned < kEnemies) {
      const Vec3 p{random.rangeFloat(-48, 48), 0, random.rangeFloat(-48, 48)};
      if (engine::length(p) < 8 || !navigation.nearestPoint(p, {0.1f, 1, 0.1f})) continue;
      EnemyBase* e = EnemyManager::GetEnemyFromPool(ENEMY_TYPE::ZOMBIE, "Z" + std::to_string(spawned), p, {});
      if (e) e->SetNavState(ENEMY_STATE::ALERT);
      ++spawned;
    }
    for (int i = 0; i < kSequences; ++i) TaskManager::ExecuteSequence("Hold");
  }
  ~Level() {
    if (enemies) enemies->destroy();
    players->destroy();
    tasks->destroy();
    registry->destroy();
    bus->destroy();
    std::error_code ec;
    std::filesystem::remove_all(dataRoot(), ec);
  }
  // The player walks a circle of 5 m at 1 m/s, so the chase keeps changing.
  void frame() {
    angle += kFrame / 5.0f;
    player->transform().setPosition({5 * std::cos(angle), 0.9f, 5 * std::sin(angle)});
    world.step(kFrame);
  }

  engine::World world;
  EventManager* bus = nullptr;
  GameObjectManager* registry = nullptr;
  TaskManager* tasks = nullptr;
  PlayerManager* players = nullptr;
  engine::SceneObject* player = nullptr;
  EnemyManager* enemies = nullptr;
  float angle = 0;
};

void run(benchmark::State& state, bool withEnemies) {
  Level level(withEnemies);
  for (int i = 0; i < 72 * 3; ++i) level.frame();  // warm: paths, pools, event tables
  bench_support::AllocationMeter allocations;
  std::int64_t frames = 0;
  for (auto _ : state) {
    level.frame();
    ++frames;
  }
  const double perFrame = allocations.per(frames);
  if (withEnemies) {
    int chasing = 0;
    for (EnemyBase* e : level.enemies->getPoolOfEnemyType(ENEMY_TYPE::ZOMBIE)->getActiveList())
      chasing += e->NavState() == ENEMY_STATE::ALERT;
    state.counters["chasing"] = chasing;
    state.counters["sequences"] = static_cast<double>(level.tasks->runningSequences().size());
  }
  state.counters["allocs/frame"] = perFrame;
  state.SetItemsProcessed(frames);
}

void BM_EnemyFrameEmpty(benchmark::State& state) { run(state, false); }
void BM_EnemyFrame100Chasing(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_EnemyFrameEmpty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyFrame100Chasing)->Unit(benchmark::kMicrosecond);
