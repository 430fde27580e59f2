// A level-sized frame with enemies: 100 zombies chasing the player on a 100 x 100 m mesh with
// pillars and long walls, 50 running sequences, the pointer's ray and the player's pistol firing
// at the nearest zombie (reloaded with the remote pointed at the floor whenever the magazine is
// empty), beside the same world and rig without enemies, sequences or firing. The zombies take
// the hits and their hit reactions but have life enough never to die, so all 100 keep chasing.
// The "allocs/frame" counter must read 0 once warm (it counts the C libraries' allocations too).
// Figures: frame.enemies_empty_us, frame.enemies100_us, allocs.per_frame.enemies100.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <unistd.h>

#include "BenchSupport.hpp"
#include "audio/AudioData.hpp"
#include "audio/EffectsBase.hpp"
#include "audio/EffectsManager.hpp"
#include "audio/PooledAudioSource.hpp"
#include "audio/SoundManager.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "core/EventManager.hpp"
#include "core/GameObjectManager.hpp"
#include "core/GameTypes.hpp"
#include "enemies/EnemyAnimationEventHandler.hpp"
#include "enemies/EnemyHitCollider.hpp"
#include "enemies/EnemyManager.hpp"
#include "enemies/EnemyZombie.hpp"
#include "engine/Animation.hpp"
#include "engine/Audio.hpp"
#include "engine/Log.hpp"
#include "engine/Navigation.hpp"
#include "engine/Physics.hpp"
#include "engine/Pointer.hpp"
#include "engine/Random.hpp"
#include "engine/Reflection.hpp"
#include "engine/Render.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"
#include "player/ControllerManager.hpp"
#include "player/CustomPointer.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerManager.hpp"
#include "scripting/TaskManager.hpp"
#include "weapons/GunShootEvent.hpp"
#include "weapons/GunWeaponBase.hpp"
#include "weapons/MeleeWeaponBase.hpp"
#include "weapons/WeaponManager.hpp"

#ifndef VELDRUN_DATA_DIR
// Used when the build names no data folder; config() copies the animator files from here.
#define VELDRUN_DATA_DIR "data"
#endif

namespace {

using namespace ns_Brindle;
using engine::Vec3;

constexpr float kFrame = 1.0f / 72.0f;
constexpr int kEnemies = 100;
constexpr int kSequences = 50;
constexpr int kPlayerLayer = 12;
constexpr int kInteractiveLayer = 8;
constexpr int kEnemyLayer = 9;
constexpr int kHitLayer = 13;

// Drops each message, so that log output adds neither time nor allocations to the measured frames.
class NullLog final : public engine::Logger {
public:
  void write(engine::LogLevel, std::string_view) override {}
};

// The process id keeps benchmark processes running side by side out of each other's folder. Within
// one process the path stays the same, so config() and ~Level agree on it.
std::filesystem::path dataRoot() {
  return std::filesystem::temp_directory_path() / ("veldrun_enemybench_" + std::to_string(::getpid()));
}

// Prepares a small data root on disk and describes a world that reads from it. It runs once per
// Level, but the type registry is static: the types are registered once, and the registry outlives
// each world that points to it.
engine::WorldConfig config() {
  static engine::TypeRegistry types;
  static bool registered = false;
  if (!registered) {
    registerGameTypes(types);
    registered = true;
  }
  std::filesystem::create_directories(dataRoot() / "animators");
  // Overwriting lets a folder left behind by an earlier run be filled again; without it copy_file
  // would throw on an existing file.
  for (const char* name : {"Zombie.json", "Gun_FN57.json"})
    std::filesystem::copy_file(std::filesystem::path(VELDRUN_DATA_DIR) / "animators" / name,
                               dataRoot() / "animators" / name, std::filesystem::copy_options::overwrite_existing);
  const std::filesystem::path folder = dataRoot() / "Resources" / "TaskListAssets";
  std::filesystem::create_directories(folder);
  // One sequence, "Hold", whose single task waits 1000000, far longer than the benchmark needs, so
  // the started copies stay running. The stream is a temporary, so the file is closed and complete
  // at the end of this statement, before a world can read it.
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

// The shipped controllers (their states, events and trigger names) and clip lengths.
std::shared_ptr<const engine::AnimatorControllerDef> shippedController(engine::World& world, const char* name) {
  // A missing controller stops the set-up with its name, instead of leaving an animator with a
  // null one.
  auto c = world.assets().find<engine::AnimatorControllerDef>(name);
  if (!c) throw std::runtime_error(std::string("no animator controller ") + name);
  return c;
}

// Clip ids paired with their lengths; buildRig() makes a clip of each, and the pistol's audio
// fields refer to them by id.
constexpr std::pair<const char*, double> kClips[] = {{"AudClip_PistolShot", 0.3}, {"AudClip_GunReload", 0.8},
                                                     {"AudClip_GunCock", 0.4},    {"AudClip_GunEmpty", 0.15},
                                                     {"AudClip_BulletHit", 0.2}};

// One benchmark scene: the world, its managers, the player with the rig, and the zombies if asked
// for. The raw pointers refer to objects created in `world`, so they must not be used once it is
// gone. Call frame() to advance it.
struct Level {
  // Builds in dependency order: geometry and mesh, then the event bus, then the managers, the
  // player and the rig, and the enemies last because they need the mesh to be placed on.
  explicit Level(bool withEnemies) : world(config()) {
    world.defineLayer(kInteractiveLayer, "INTERACTIVE");
    world.defineLayer(kEnemyLayer, "ENEMY");
    world.defineLayer(kPlayerLayer, "PLAYER");
    world.defineLayer(kHitLayer, "ENEMY_HIT_COLLIDER");
    world.service<engine::PhysicsWorld>();
    engine::NavBuildSettings nav;
    // Set before rebuild() below, so that the mesh is made for agents of this radius, the same as
    // the zombies' capsules.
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
    // Places 80 pillars, 9 x 9 less the one at (5, 5), with centres from -35 to 45 in steps of 10.
    // At 3 high and centred on 1.5 they stand on the floor.
    for (int x = -4; x <= 4; ++x)
      for (int z = -4; z <= 4; ++z)
        if (x || z) box({x * 10.0f + 5, 1.5f, z * 10.0f + 5}, {2, 3, 2}, engine::NavigationGeometry::Obstacle);
    // Four walls along z at x = -40, -20, 20 and 40, with none at x = 0, and five along x at z =
    // -30 to 50. The latter are turned by -10, -5, 0, 5 and 10, so paths do not meet a plain grid.
    for (int i = -2; i <= 2; ++i) {
      if (i) box({i * 20.0f, 1.5f, -20}, {0.5f, 3, 50}, engine::NavigationGeometry::Obstacle);
      box({-20, 1.5f, i * 20.0f + 10}, {50, 3, 0.5f}, engine::NavigationGeometry::Obstacle, 5.0f * i);
    }
    // The geometry must be complete by now: the spawn loop below asks this mesh for nearby points.
    world.service<engine::NavigationWorld>().rebuild();

    // The bus comes up before the other managers and goes down after them, so it is there for
    // whatever they subscribe or dispatch.
    bus = &world.createObject("Bus").addComponent<EventManager>();
    bus->initialize();
    registry = &world.createObject("Registry").addComponent<GameObjectManager>();
    registry->initialize();
    tasks = &world.createObject("Tasks").addComponent<TaskManager>();
    tasks->initialize();

    player = &world.createObject("Player");
    player->setLayer(kPlayerLayer);
    // The point of frame()'s circle at angle 0, so the first step does not make the player jump.
    player->transform().setPosition({5, 0.9f, 0});
    player->addComponent<engine::CharacterController>().setShape(0.3f, 1.8f, {});
    auto& controller = player->addComponent<PlayerController>();
    players = &world.createObject("PlayerManager").addComponent<PlayerManager>();
    players->m_PlayerController = &controller;
    players->initialize();
    // Needs `player` as the parent of the head and remote, and the initialized PlayerManager for
    // setting the player's state.
    buildRig();

    // The baseline stops here with the same world and rig. `enemies` stays null, and frame() and
    // ~Level test for that.
    if (!withEnemies) return;
    engine::SceneObject& t = world.createTemplate("Enemy_Zombie");
    t.setLayer(kEnemyLayer);
    auto& zombie = t.addComponent<EnemyZombie>();
    zombie.m_EnemyType = ENEMY_TYPE::ZOMBIE;
    zombie.m_AttackLayerMask = engine::PhysicsWorld::maskOf({kPlayerLayer, 0});
    zombie.m_fMaxDamagePlayerDamageRadius = 1.6f;
    // An alert time far beyond the run's length, so that the chase does not end by timing out.
    zombie.m_fMaxAlertTime = 1e9f;
    zombie.m_fAlertNavigationSpeed = 1.5f;
    // With no strike damage, zombies that reach the player can keep striking without wearing the
    // player down.
    zombie.m_iStrikeDamage = 0;
    // 1 << 30 is 1,073,741,824, about half of what a 32-bit int can hold, so hits over the whole
    // run barely dent it.
    zombie.m_iMaxLifeCapacityCounter = zombie.m_iCurrentLifeCounter = 1 << 30;
    auto& agent = t.addComponent<engine::NavAgent>();
    zombie.m_NavMeshAgent = &agent;
    t.addComponent<engine::CapsuleCollider>().setShape(0.3f, 1.8f);
    auto& animator = t.addComponent<engine::Animator>();
    animator.setController(shippedController(world, "Zombie"));
    zombie.m_Animator = &animator;
    t.addComponent<EnemyAnimationEventHandler>().m_EnemyBase = &zombie;
    for (const char* name : {"Head", "Torso"}) {
      engine::SceneObject& part = world.createObject(name, &t);
      part.setLayer(kHitLayer);
      // The height that aim() points at. These spheres are on the hit layer, which the pistol's
      // mask includes, while the body's capsule on the enemy layer is not in that mask.
      part.transform().setLocalPosition({0, 1.4f, 0});
      part.addComponent<engine::SphereCollider>().setRadius(0.2f);
      auto& region = part.addComponent<EnemyHitCollider>();
      region.m_EnemyBase = &zombie;
      zombie.m_lstEnemyHitColliders.emplace_back(&region);
      auto& bone = part.addComponent<engine::RigidBody>();
      // Kinematic, so physics does not pull the parts away from the animated body.
      bone.setKinematic(true);
      zombie.m_lstRagdollRigidbodies.emplace_back(&bone);
    }
    enemies = &world.createObject("EnemyManager").addComponent<EnemyManager>();
    // The finished template is listed before initialize(), as GetEnemyFromPool below is asked for
    // its type.
    enemies->m_lstEnemyTemplates.emplace_back(&zombie);
    enemies->initialize();

    engine::NavigationWorld& navigation = world.service<engine::NavigationWorld>();
    // A fixed seed gives each run the same spawn points, so timings can be compared.
    engine::SeededRandom random(7);
    int spawned = 0;
    while (spawned < kEnemies) {
      const Vec3 p{random.rangeFloat(-48, 48), 0, random.rangeFloat(-48, 48)};
      // Skips points less than 8 from the origin, which leaves 3 m to the player's circle of 5,
      // and points with no mesh close by, such as those inside a pillar.
      if (engine::length(p) < 8 || !navigation.nearestPoint(p, {0.1f, 1, 0.1f})) continue;
      EnemyBase* e = EnemyManager::GetEnemyFromPool(ENEMY_TYPE::ZOMBIE, "Z" + std::to_string(spawned), p, {});
      if (e) e->SetNavState(ENEMY_STATE::ALERT);
      // Counts tries at accepted points, even when the pool returned null, so the loop ends in
      // either case. The "chasing" counter shows how many zombies are really on the move.
      ++spawned;
    }
    for (int i = 0; i < kSequences; ++i) TaskManager::ExecuteSequence("Hold");
  }
  // The player's side of a game frame: sounds with their voice pool, impact effects, the
  // headset and right remote with the pointer, and the weapon manager holding the pistol.
  void buildRig() {
    engine::SceneObject& voiceTemplate = world.createTemplate("Voice");
    voiceTemplate.addComponent<engine::AudioSource>();
    auto& voice = voiceTemplate.addComponent<PooledAudioSource>();
    sound = &world.createObject("Sound").addComponent<SoundManager>();
    sound->m_ManagedAudioSrcPrefab = &voice;
    // The clips are listed before initialize(), so the manager has them from the start.
    for (auto [id, length] : kClips) {
      AudioData data;
      data.m_strAudioID = id;
      data.m_AudClip = std::make_shared<engine::AudioClip>(engine::AudioClip{id, length});
      sound->m_lstAudioData.push_back(data);
    }
    sound->initialize();
    engine::SceneObject& fxTemplate = world.createTemplate("Effect_Impact");
    auto& fx = fxTemplate.addComponent<EffectsBase>();
    fxTemplate.addComponent<engine::AudioSource>();
    fx.m_UnpooledAudSrc = &fxTemplate.addComponent<UnpooledAudioSource>();
    effects = &world.createObject("Effects").addComponent<EffectsManager>();
    effects->m_EffectPrefab = &fx;
    effects->initialize();

    engine::SceneObject& head = world.createObject("HeadCamera", player);
    // 0.7 above the player's 0.9 puts the head at 1.6; the remote below ends up at 1.3 in the same
    // way.
    head.transform().setLocalPosition({0, 0.7f, 0});
    rightAnchor = &world.createObject("RightControllerAnchor", player);
    rightAnchor->transform().setLocalPosition({0.25f, 0.4f, 0.2f});
    engine::SceneObject& pointerObject = world.createObject("Pointer");
    auto& custom = pointerObject.addComponent<CustomPointer>();
    custom.m_HeadsetCursor = &world.createObject("Cursor");
    custom.m_meshrendUICursor = &pointerObject.addComponent<engine::MeshRenderer>();
    custom.m_spriterendCrosshair = &pointerObject.addComponent<engine::SpriteRenderer>();
    custom.m_LineRenderer = &pointerObject.addComponent<engine::LineRenderer>();
    auto& pointer = pointerObject.addComponent<engine::PointerModule>();
    pointer.setCursor(&custom);
    // As shipped: the pointer finds interactive and default-layer things within 9 m.
    pointer.setRaycast(engine::PhysicsWorld::maskOf({0, kInteractiveLayer}), 9);
    controllers = &world.createObject("Controllers").addComponent<ControllerManager>();
    controllers->m_CustomPointer = &custom;
    controllers->m_InputModule = &pointer;
    controllers->m_goHeadsetControllerAnchor = &head;
    controllers->m_goLeftControllerAnchor = &world.createObject("LeftControllerAnchor", player);
    controllers->m_goRightControllerAnchor = rightAnchor;
    controllers->m_InteractionLayer = engine::PhysicsWorld::maskOf({0, kInteractiveLayer});
    controllers->initialize();

    engine::SceneObject& holder = world.createObject("WeaponHolder", rightAnchor);
    weapons = &world.createObject("Weapons").addComponent<WeaponManager>();
    weapons->m_WeaponHolder = &holder;
    // Shots look for the zombies' hit spheres and the default layer, so walls and pillars stop
    // them but the body capsules do not.
    weapons->m_GunHitInteractionLayer = engine::PhysicsWorld::maskOf({0, kHitLayer});
    weapons->m_strGunWeaponHitAudID = "AudClip_BulletHit";
    auto& hands = world.createObject("Wpn_Hands", &holder).addComponent<MeleeWeaponBase>();
    hands.m_WeaponType = WEAPON_TYPE::UNARMED;
    engine::SceneObject& gunObject = world.createObject("Wpn_FN57", &holder);
    gun = &gunObject.addComponent<GunWeaponBase>();
    gun->m_WeaponType = WEAPON_TYPE::FN57;
    gun->m_WeaponCategoryType = WEAPON_CATEGORY_TYPE::SECONDARY;
    gun->m_WeaponItemType = ITEM_TYPE::ITEM_FN57;
    gun->m_BulletItemType = ITEM_TYPE::ITEM_SECONDARY_BULLETS;
    // At 72 frames a second this is about 87 frames, so the 432 warm frames in run() have room for
    // reloads.
    gun->m_fWeaponReloadTime = 1.2f;
    gun->m_strAudClipIDOnShoot = "AudClip_PistolShot";
    gun->m_strAudClipIDReloadStarted = "AudClip_GunReload";
    gun->m_strAudClipIDOnGunCock = "AudClip_GunCock";
    gun->m_strAudClipIDNoFire = "AudClip_GunEmpty";
    engine::SceneObject& recoil = world.createObject("Recoil", &gunObject);
    gun->m_WeaponHolder = &recoil;
    engine::SceneObject& handsObject = world.createObject("Hands", &recoil);
    auto& animator = handsObject.addComponent<engine::Animator>();
    animator.setController(shippedController(world, "Gun_FN57"));
    handsObject.addComponent<GunShootEvent>();
    gun->m_animatorHands = &animator;
    gun->m_GunRayTransformParent = &world.createObject("Muzzle", &recoil);
    // Both weapons must be listed before initialize(); the static WeaponManager calls further down
    // then select the pistol by its type.
    weapons->m_lstWeapons = {&hands, gun};
    weapons->initialize();
    // Subscribed once the bus is running; ~Level removes it before the bus is destroyed.
    subscriptions.subscribe<&Level::onWeaponFired>(GAME_EVENT_TYPE::ON_WEAPON_FIRED, this);

    auto& input = dynamic_cast<engine::vr::FakeVrInput&>(world.vrInput());
    input.mount();
    input.setConnected(engine::vr::Controller::RightRemote, true);
    input.setActiveController(engine::vr::Controller::RightRemote);
    PlayerManager::SetPlayerState(PLAYER_STATE::IN_GAME_MOVEMENT, true);
    gun->initBulletCount(100, 10);
    // The pistol is first made the weapon of its category, then that category becomes the current
    // one. The other way round, the category would be chosen before it held the pistol.
    WeaponManager::SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::SECONDARY, WEAPON_TYPE::FN57);
    WeaponManager::SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE::SECONDARY);
  }

  void onWeaponFired(const EventHash&) { ++shots; }

  // Drops the subscription while the bus still exists, then takes down the managers with the bus
  // last. The world itself is a member, so it is destroyed after this body.
  ~Level() {
    subscriptions.unsubscribeAll();
    weapons->destroy();
    controllers->destroy();
    effects->destroy();
    sound->destroy();
    if (enemies) enemies->destroy();
    players->destroy();
    tasks->destroy();
    registry->destroy();
    bus->destroy();
    // The overload with an error code reports failure without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(dataRoot(), ec);
  }
  // The player walks a circle of 5 m at 1 m/s, so the chase keeps changing.
  void frame() {
    // An arc of 1/72 m on a radius of 5 is an angle of 1/360 rad per frame, so a full circle takes
    // about 31 s.
    angle += kFrame / 5.0f;
    player->transform().setPosition({5 * std::cos(angle), 0.9f, 5 * std::sin(angle)});
    // After the move, because the remote hangs from the player and aim() reads its new position.
    if (enemies) aim();
    world.step(kFrame);
  }

  // The remote points at the nearest zombie's chest with the trigger held, or at the floor while
  // the magazine is empty, which reloads it; the reserve is topped up as pick-ups would.
  void aim() {
    auto& input = dynamic_cast<engine::vr::FakeVrInput&>(world.vrInput());
    engine::Transform& remote = rightAnchor->transform();
    // Keeps at least 10 bullets beyond the magazine: a total of 14 with 5 loaded leaves 9, so the
    // total becomes 64.
    if (gun->TotalBullets() - gun->BulletCountInFirstMag() < 10) gun->SetTotalBullets(gun->TotalBullets() + 50);
    if (gun->BulletCountInFirstMag() == 0) {
      // The trigger is let go while reloading and pressed again by a later call, once the magazine
      // has bullets.
      input.setTrigger(engine::vr::Controller::RightRemote, false);
      remote.setRotation(engine::fromToRotation(Vec3::forward(), {0, -1, 0}));
      return;
    }
    const Vec3 from = remote.position();
    const EnemyBase* nearest = nullptr;
    float best = 1e30f;
    // Squared distances give the same order as real ones and save a square root for each zombie on
    // every frame.
    for (const EnemyBase* e : enemies->getPoolOfEnemyType(ENEMY_TYPE::ZOMBIE)->getActiveList()) {
      const float d = engine::sqrDistance(e->transform().position(), from);
      if (d < best) best = d, nearest = e;
    }
    // With no active zombie the remote keeps its last direction and trigger state.
    if (!nearest) return;
    const Vec3 chest = nearest->transform().position() + Vec3{0, 1.4f, 0};
    // Turns the forward axis onto the line from the remote to the chest, in world space, whatever
    // the parent's rotation.
    remote.setRotation(engine::fromToRotation(Vec3::forward(), engine::normalized(chest - from)));
    input.setTrigger(engine::vr::Controller::RightRemote, true);
  }

  engine::World world;
  EventManager* bus = nullptr;
  GameObjectManager* registry = nullptr;
  TaskManager* tasks = nullptr;
  PlayerManager* players = nullptr;
  engine::SceneObject* player = nullptr;
  EnemyManager* enemies = nullptr;
  SoundManager* sound = nullptr;
  EffectsManager* effects = nullptr;
  ControllerManager* controllers = nullptr;
  WeaponManager* weapons = nullptr;
  GunWeaponBase* gun = nullptr;
  engine::SceneObject* rightAnchor = nullptr;
  float angle = 0;
  int shots = 0;
  // Declared after `world`, so it is destroyed before it; members go in reverse order.
  EventSubscriptions subscriptions;
};

// Warms a Level, measures its frames and fills the counters. Set-up and warm frames lie outside
// the timed loop.
void run(benchmark::State& state, bool withEnemies) {
  Level level(withEnemies);
  // 432 frames, six seconds of game time, in which the player walks about 6 m.
  for (int i = 0; i < 72 * 6; ++i) level.frame();  // warm: paths, pools, event tables, reloads
  bench_support::warmAudioHistory();
  // A strike's event keys are interned on their first dispatch, which the warm frames may not reach.
  PlayerManager::InflictDamage(0, DAMAGE_INFLICTION_TYPE::STRIKE);
  // One more frame, so that work left over from the strike falls before the measurement.
  level.frame();
  // Forgets the warm-up shots, so shots/frame covers the measured frames alone.
  level.shots = 0;
  bench_support::AllocationMeter allocations;
  std::int64_t frames = 0;
  for (auto _ : state) {
    level.frame();
    ++frames;
  }
  // Read before the counters are filled, as adding entries to that map allocates and would be
  // charged to the frames.
  const double perFrame = allocations.per(frames);
  if (withEnemies) {
    // A snapshot after the last frame: each comparison adds 1 or 0, so the two sums count zombies
    // in either state.
    int chasing = 0, hit = 0;
    for (EnemyBase* e : level.enemies->getPoolOfEnemyType(ENEMY_TYPE::ZOMBIE)->getActiveList()) {
      chasing += e->NavState() == ENEMY_STATE::ALERT;
      hit += e->NavState() == ENEMY_STATE::SUFFER;
    }
    state.counters["chasing"] = chasing;
    state.counters["reacting"] = hit;
    state.counters["sequences"] = static_cast<double>(level.tasks->runningSequences().size());
    // Guards against dividing by zero when no frame was run.
    state.counters["shots/frame"] = frames ? static_cast<double>(level.shots) / static_cast<double>(frames) : 0;
  }
  state.counters["allocs/frame"] = perFrame;
  state.SetItemsProcessed(frames);
}

// The difference between these two timings is the cost of the zombies, the sequences and the
// firing together.
void BM_EnemyFrameEmpty(benchmark::State& state) { run(state, false); }
void BM_EnemyFrame100Chasing(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_EnemyFrameEmpty)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyFrame100Chasing)->Unit(benchmark::kMicrosecond);
