/*
 * Builds the small game world the enemy tests run in and turns game events into text lines they
 * can compare. SetUp() creates the layers, services, event bus and player, and subscribes the log
 * last; a test then adds floors and walls, bakes the mesh with buildNav(), makes templates and
 * hands them to makeManager(). From there events raised by enemies travel over the bus to
 * EventLog, whose lines tests read with take() or count(). TearDown() unsubscribes the log before
 * it destroys the managers and the bus, and drops the world last because the fixture's pointers
 * lead into it.
 */
#include "game/enemies/EnemyTestWorld.hpp"

#include "core/GameEventTypeConst.hpp"
#include "enemies/EnemyAnimationEventHandler.hpp"
#include "enemies/EnemyHitCollider.hpp"
#include "engine/Log.hpp"

using namespace ns_Brindle;

namespace enemy_test {

// The callbacks hold this, so the log must stay where it is until unsubscribe(). The bus has to be
// initialized before this is called.
void EventLog::subscribe() {
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_ENEMY_ALERT_STARTED, EventCallback::Make<&EventLog::onStarted>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_ENEMY_ALERT_ENDED, EventCallback::Make<&EventLog::onEnded>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_ENEMY_ALERT_COUNT_CHANGED, EventCallback::Make<&EventLog::onCount>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_DAMAGE_INFLICTED_ON_PLAYER, EventCallback::Make<&EventLog::onDamage>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_LEVEL_OBJECTIVE_TRIGGERED, EventCallback::Make<&EventLog::onObjective>(this));
}

// Names the same pairs of event and handler as subscribe(); an event added there needs its line
// here too.
void EventLog::unsubscribe() {
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_ENEMY_ALERT_STARTED, EventCallback::Make<&EventLog::onStarted>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_ENEMY_ALERT_ENDED, EventCallback::Make<&EventLog::onEnded>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_ENEMY_ALERT_COUNT_CHANGED, EventCallback::Make<&EventLog::onCount>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_DAMAGE_INFLICTED_ON_PLAYER, EventCallback::Make<&EventLog::onDamage>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_LEVEL_OBJECTIVE_TRIGGERED, EventCallback::Make<&EventLog::onObjective>(this));
}

// Moves the lines out and leaves the log empty, so the next take() returns just what was logged in
// between. count() leaves the lines in place.
std::vector<std::string> EventLog::take() { return std::exchange(lines, {}); }

// Compares whole lines, so "STARTED A" does not count a "STARTED AB".
std::size_t EventLog::count(std::string_view line) const {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// The forced flag is tested first because such an event is logged without naming an enemy. A
// missing flag reads as false, and a missing enemy is logged as "?".
void EventLog::onStarted(const EventHash& a) {
  if (a.GetBool(GameEventTypeConst::ID_FORCED_ENEMY_ALERT).value_or(false)) {
    lines.emplace_back("STARTED forced");
    return;
  }
  EnemyBase* e = a.GetObject<EnemyBase>(GameEventTypeConst::ID_ENEMY_BASE);
  lines.push_back("STARTED " + (e ? e->getID() : std::string("?")));
}

void EventLog::onEnded(const EventHash& a) {
  EnemyBase* e = a.GetObject<EnemyBase>(GameEventTypeConst::ID_ENEMY_BASE);
  lines.push_back("ENDED " + (e ? e->getID() : std::string("?")));
}

// A missing number is logged as -1, as in "COUNT -1->1", so a badly filled event fails the
// comparison instead of crashing the test.
void EventLog::onCount(const EventHash& a) {
  lines.push_back("COUNT " + std::to_string(a.GetInt(GameEventTypeConst::ID_OLD_ENEMY_ALERT_COUNT).value_or(-1)) + "->" +
                  std::to_string(a.GetInt(GameEventTypeConst::ID_NEW_ENEMY_ALERT_COUNT).value_or(-1)));
}

void EventLog::onDamage(const EventHash& a) {
  lines.push_back("DAMAGE " + std::to_string(a.GetInt(GameEventTypeConst::ID_DAMAGE_INFLICTED).value_or(-1)));
}

void EventLog::onObjective(const EventHash& a) {
  // The event also serves other triggers, so the id decides whether it was an enemy's death.
  if (a.GetText(GameEventTypeConst::ID_OBJECTIVE_TRIGGER_ID) == EnemyManager::ENEMY_OBJECTIVE_ID) lines.emplace_back("KILL");
}

std::shared_ptr<engine::AnimatorControllerDef> mobileController() {
  auto c = std::make_shared<engine::AnimatorControllerDef>();
  c->name = "TestMobile";
  c->defaultState = "Idle";
  // Returns a reference into c->states. Finish with it before adding the next state, since growing
  // the list can move its elements.
  auto state = [&](const char* name, float length, bool loop) -> engine::AnimationStateDef& {
    c->states.push_back({name, length, loop, {}});
    return c->states.back();
  };
  state("Idle", 1, true);
  state("IdleAgony", 1, true);
  state("Walk", 0.5f, true).events.push_back({0.1f, {"onFootstep", std::nullopt, std::nullopt, ""}});
  auto& attack = state("Attack", 0.5f, false);
  // Zombie and shooter share this clip: the strike and the gun-fired event sit at the same 0.25 s,
  // and each kind of enemy is tested through its own event.
  attack.events.push_back({0.0f, {"onStrikeAttackStart", 1, std::nullopt, ""}});
  attack.events.push_back({0.25f, {"onStrikeAttack", 1, std::nullopt, ""}});
  attack.events.push_back({0.25f, {"onGunFired", std::nullopt, std::nullopt, ""}});
  // The length of 1.3 s is what the suffering test measures against, so changing it shifts the
  // times expected there.
  for (const char* hit : {"HitHead", "HitBody", "HitL", "HitR"}) state(hit, 1.3f, false);
  auto to = [&](const char* target, const char* trigger) {
    c->transitions.push_back({"*", target, trigger, std::nullopt, false});
  };
  to("Idle", "Idle");
  to("IdleAgony", "idle_agony");
  to("Walk", "walk");
  to("Attack", "Attack_1");
  to("HitHead", "Hit_head");
  to("HitBody", "Hit_body");
  to("HitL", "Hit_shoulder_L");
  to("HitR", "Hit_shoulder_R");
  // The transitions above start from "*" and wait for a trigger. This one belongs to Attack and
  // names no trigger, so the strike falls back to Idle by itself.
  c->transitions.push_back({"Attack", "Idle", "", std::nullopt, true});
  return c;
}

void EnemyTest::SetUp() {
  testing_support::registerAllTypes();
  world = std::make_unique<engine::World>();
  world->defineLayer(kTriggerLayer, "TRIGGER_VOLUME");
  world->defineLayer(kEnemyLayer, "ENEMY");
  world->defineLayer(kPlayerLayer, "PLAYER");
  world->defineLayer(kHitLayer, "ENEMY_HIT_COLLIDER");
  world->service<engine::PhysicsWorld>();
  // The agent radius equals the 0.3 of the zombie's capsule, so paths keep that distance from
  // walls. It is set here, before a test can build the mesh.
  world->service<engine::NavigationWorld>().setDefaultSettings([] {
    engine::NavBuildSettings s;
    s.agentRadius = 0.3f;
    return s;
  }());
  root = &world->createObject("Root");
  bus = &world->createObject("Bus", root).addComponent<EventManager>();
  bus->initialize();
  player = &world->createObject("Player");
  player->setLayer(kPlayerLayer);
  player->addComponent<engine::CharacterController>().setShape(0.3f, 1.8f, {});
  auto& controller = player->addComponent<PlayerController>();
  players = &world->createObject("PlayerManager", root).addComponent<PlayerManager>();
  // The manager is given its controller before initialize() runs.
  players->m_PlayerController = &controller;
  players->initialize();
  events.subscribe();
}

void EnemyTest::TearDown() {
  events.unsubscribe();
  if (enemies) enemies->destroy();
  players->destroy();
  bus->destroy();
  world.reset();
}

engine::SceneObject& EnemyTest::floor(engine::Vec3 centre, float sizeX, float sizeZ) {
  engine::SceneObject& o = world->createObject("Floor");
  // The box is 0.2 thick and lowered by half of that, so its top lies exactly at centre.y.
  o.transform().setPosition(centre + engine::Vec3{0, -0.1f, 0});
  auto& box = o.addComponent<engine::BoxCollider>();
  box.setSize({sizeX, 0.2f, sizeZ});
  box.setNavigationGeometry(engine::NavigationGeometry::Walkable);
  return o;
}

// Unlike for a floor, centre is the middle of the box: a wall 3 high needs y = 1.5 to stand on the
// ground.
engine::SceneObject& EnemyTest::wall(engine::Vec3 centre, engine::Vec3 size) {
  engine::SceneObject& o = world->createObject("Wall");
  o.transform().setPosition(centre);
  auto& box = o.addComponent<engine::BoxCollider>();
  box.setSize(size);
  box.setNavigationGeometry(engine::NavigationGeometry::Obstacle);
  return o;
}

// Reads the colliders present now, so floors and walls come first. A failed assertion leaves this
// function, not the test that called it.
void EnemyTest::buildNav() { ASSERT_TRUE(world->service<engine::NavigationWorld>().rebuild()) << log(); }

engine::SceneObject& EnemyTest::zombieTemplate() {
  engine::SceneObject& t = world->createTemplate("Enemy_Zombie");
  t.setLayer(kEnemyLayer);
  auto& zombie = t.addComponent<EnemyZombie>();
  zombie.m_EnemyType = ENEMY_TYPE::ZOMBIE;
  // Default is in the mask so that walls, which are given no layer of their own, can block the
  // line to the player.
  zombie.m_AttackLayerMask = engine::PhysicsWorld::maskOf({kPlayerLayer, kDefaultLayer});
  zombie.m_fMaxDamagePlayerDamageRadius = 1.5f;
  zombie.m_fMaxAlertTime = 3.0f;
  auto& agent = t.addComponent<engine::NavAgent>();
  agent.setSpeed(2.0f);
  zombie.m_NavMeshAgent = &agent;
  t.addComponent<engine::CapsuleCollider>().setShape(0.3f, 1.8f);
  auto& animator = t.addComponent<engine::Animator>();
  animator.setController(mobileController());
  zombie.m_Animator = &animator;
  t.addComponent<EnemyAnimationEventHandler>().m_EnemyBase = &zombie;
  // Links both ways: the part knows its enemy, to pass damage on, and the enemy lists the part.
  // Both regions sit at the same spot, so tests pick them by name instead of aiming. The
  // resistance keeps its default.
  auto region = [&](const char* name, ENEMY_HIT_COLLISION which, float multiplier) {
    engine::SceneObject& part = world->createObject(name, &t);
    part.setLayer(kHitLayer);
    part.transform().setLocalPosition({0, 1.5f, 0});
    part.addComponent<engine::SphereCollider>().setRadius(0.2f);
    auto& hit = part.addComponent<EnemyHitCollider>();
    hit.m_HitCollision = which;
    hit.m_fDamageMultiplier = multiplier;
    hit.m_EnemyBase = &zombie;
    zombie.m_lstEnemyHitColliders.emplace_back(&hit);
  };
  region("Head", ENEMY_HIT_COLLISION::HIT_COLLISION_HEAD, 1.5f);
  region("LeftArm", ENEMY_HIT_COLLISION::HIT_COLLISION_LEFT_ARM, 1.0f);
  engine::SceneObject& bone = world->createObject("Bone", &t);
  auto& body = bone.addComponent<engine::RigidBody>();
  // Kinematic while the enemy lives; the kill test expects death to release it and reuse to set it
  // again.
  body.setKinematic(true);
  zombie.m_lstRagdollRigidbodies.emplace_back(&body);
  return t;
}

// The templates must be listed before initialize(), which makes the pools from them. A manager
// made earlier has to be destroyed first, because enemies keeps just the latest.
EnemyManager& EnemyTest::makeManager(std::vector<EnemyBase*> templates) {
  enemies = &world->createObject("EnemyManager", root).addComponent<EnemyManager>();
  for (EnemyBase* t : templates) enemies->m_lstEnemyTemplates.emplace_back(t);
  enemies->initialize();
  return *enemies;
}

void EnemyTest::placePlayer(engine::Vec3 pos) {
  auto* cc = player->getComponent<engine::CharacterController>();
  // The controller is off while the transform is set, so this is a plain jump and not a controlled
  // move. Callers pass y = 0.9, half the capsule's height of 1.8, to stand the player on a floor
  // at 0.
  cc->setEnabled(false);
  player->transform().setPosition(pos);
  cc->setEnabled(true);
}

}  // namespace enemy_test
