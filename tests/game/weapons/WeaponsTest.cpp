// Guns, the per-frame attack, the reload gesture, gunshots, hit routing, pick-ups and the chainsaw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../player/PlayerTestRig.hpp"
#include "audio/EffectsManager.hpp"
#include "audio/UnpooledAudioSource.hpp"
#include "engine/Random.hpp"
#include "core/GameEventTypeConst.hpp"
#include "enemies/EnemyHitCollider.hpp"
#include "engine/Animation.hpp"
#include "engine/Audio.hpp"
#include "engine/Physics.hpp"
#include "engine/Pointer.hpp"
#include "environment/IEnvironmentTrigger.hpp"
#include "environment/SmashableHitCollider.hpp"
#include "inventory/BulletDrop.hpp"
#include "inventory/GunWeaponDrop.hpp"
#include "inventory/ItemDropManager.hpp"
#include "support/TestWorld.hpp"
#include "weapons/ChainsawWeaponBase.hpp"
#include "weapons/GunWeaponBase.hpp"
#include "weapons/MeleeWeaponBase.hpp"
#include "weapons/WeaponManager.hpp"

using namespace ns_Brindle;
using testing_support::kFrame;
using Lines = std::vector<std::string>;
using STATE = ChainsawWeaponBase::CHAINSAW_STATE;

namespace {

float degreesBetween(engine::Quat a, engine::Quat b) {
  const float d = std::min(1.0f, std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w));
  return 2.0f * std::acos(d) * 57.29578f;
}

// SetUp names these layers and puts the first three in the manager's hit mask; kLayerOther stays
// out so that a test can place something that shots pass through.
constexpr int kLayerEnemyHit = 13, kLayerSmashable = 10, kLayerTaskObject = 11, kLayerOther = 9;

// Hit collider doubles: they record what reached them.
struct EnemyHitDouble : EnemyHitCollider {
  // The damage is stored before onHit runs, so a hit still counts when its callback hides the
  // weapon that dealt it.
  void inflictDamage(int a_iDamage, const engine::Vec3& a_v3Point) override {
    damage.push_back(a_iDamage);
    point = a_v3Point;
    if (onHit) onHit();
  }
  std::vector<int> damage;
  engine::Vec3 point;
  std::function<void()> onHit;
};
struct SmashableDouble : SmashableHitCollider {
  void inflictDamage(int a_iDamage) override { damage.push_back(a_iDamage); }
  std::vector<int> damage;
};
// Only object hits are counted; the pointer callbacks do nothing.
struct TriggerDouble : engine::Component, IEnvironmentTrigger {
  void onPointerEnter() override {}
  void onPointerExit() override {}
  void onPointerInteract() override {}
  void onObjectHit() override { ++hits; }
  int hits = 0;
};

// Events of the weapon manager as text lines.
struct WeaponEvents {
  // The subscriptions keep the address of this object, so it must stay in place while they are
  // active. The fixture holds it as a member and calls this once its managers are up.
  void subscribe() {
    subs.subscribe<&WeaponEvents::onFired>(GAME_EVENT_TYPE::ON_WEAPON_FIRED, this);
    subs.subscribe<&WeaponEvents::onReloaded>(GAME_EVENT_TYPE::ON_WEAPON_RELOADED, this);
    subs.subscribe<&WeaponEvents::onToggled>(GAME_EVENT_TYPE::ON_RELOAD_TOGGLED, this);
    subs.subscribe<&WeaponEvents::onAdded>(GAME_EVENT_TYPE::ON_BULLETS_ADDED, this);
  }
  void onFired(const EventHash& a) { lines.push_back("FIRED " + counts(a)); }
  void onReloaded(const EventHash& a) { lines.push_back("RELOADED " + counts(a)); }
  void onToggled(const EventHash& a) {
    lines.push_back(std::string("RELOAD ") + (*a.GetBool(GameEventTypeConst::ID_RELOAD_TOGGLED_ON) ? "on" : "off"));
  }
  // Records only that the event came, not how many bullets were added; tests read that from the
  // gun.
  void onAdded(const EventHash&) { lines.push_back("ADDED"); }
  // Gives type, loaded magazine and total, where the total includes the magazine: firing once from
  // 10/30 gives "FN57 9/29". The event must carry all three values, as each lookup is dereferenced
  // at once.
  static std::string counts(const EventHash& a) {
    return std::string(engine::enumName(*a.GetEnum<WEAPON_TYPE>(GameEventTypeConst::ID_WEAPON_TYPE))) + " " +
           std::to_string(*a.GetInt(GameEventTypeConst::ID_FIRST_MAG_COUNT)) + "/" +
           std::to_string(*a.GetInt(GameEventTypeConst::ID_TOTAL_BULLETS));
  }
  // Hands out the lines and leaves the list empty, so each check sees only what happened since the
  // one before.
  Lines take() { return std::exchange(lines, {}); }
  Lines lines;
  EventSubscriptions subs;
};

// Magazine limits and damage keep their class defaults, on which the pistol tests rely: 10
// magazines of 10 bullets and 15 damage a hit. Tests that need other limits set them afterwards.
GunWeaponBase& makeGun(engine::World& w, engine::SceneObject& parent, const char* name, WEAPON_TYPE type,
                       WEAPON_CATEGORY_TYPE category, ITEM_TYPE item, ITEM_TYPE ammo) {
  engine::SceneObject& o = w.createObject(name, &parent);
  auto& gun = o.addComponent<GunWeaponBase>();
  gun.m_WeaponType = type;
  gun.m_WeaponCategoryType = category;
  gun.m_WeaponItemType = item;
  gun.m_BulletItemType = ammo;
  gun.m_strAudClipIDOnShoot = "Shot";
  gun.m_strAudClipIDNoFire = "Empty";
  gun.m_strAudClipIDReloadStarted = "Reload";
  // The frame counts of the reload gesture test follow from this value: at 64 frames a second it
  // takes 32 frames.
  gun.m_fWeaponReloadTime = 0.5f;
  gun.m_animatorHands = &w.createObject(std::string(name) + "_Hands", &o).addComponent<engine::Animator>();
  // The aiming ray is hung from this object while the gun is held; the gunshot test asserts that
  // before it measures from the ray.
  gun.m_GunRayTransformParent = &w.createObject(std::string(name) + "_Muzzle", &o);
  return gun;
}

class WeaponsTest : public ::testing::Test {
protected:
  // The rig is built without initializing, so SetUp can first add clips, layers and the input
  // module. options is static because it runs in the member initializer list, before the fixture
  // is complete.
  WeaponsTest() : rig(world, options()) {}
  static player_testing::RigOptions options() {
    player_testing::RigOptions o;
    o.initialize = false;
    return o;
  }

  void SetUp() override {
    testing_support::addClips(*rig.sound, {"Shot", "Empty", "Reload", "Hit", "Saw"}, 0.1);
    // Only the first entry spells out std::pair; it fixes the element type to which the bare
    // braces after it convert.
    for (auto [layer, name] : {std::pair{kLayerEnemyHit, "ENEMY_HIT_COLLIDER"}, {kLayerSmashable, "SMASHABLE"},
                               {kLayerTaskObject, "ENVIRONMENT_TASK_OBJECT"}, {kLayerOther, "ENEMY"}})
      world.defineLayer(layer, name);
    module = &rig.pointer->object().addComponent<engine::PointerModule>();
    // The module must be in place before the rig initializes on the next line.
    rig.controllers->m_InputModule = module;
    rig.initialize();
    rig.mountWithRightRemote();

    engine::SceneObject& fxTemplate = world.createTemplate("Impact");
    auto& fx = fxTemplate.addComponent<EffectsBase>();
    fxTemplate.addComponent<engine::AudioSource>();
    fx.m_UnpooledAudSrc = &fxTemplate.addComponent<UnpooledAudioSource>();
    effects = &world.createObject("Effects").addComponent<EffectsManager>();
    // The prefab is complete and assigned before initialize. Its object name matters too: the
    // gunshot test expects the impact sound under "Impact".
    effects->m_EffectPrefab = &fx;
    effects->initialize();

    engine::SceneObject& managerObject = world.createObject("Weapons");
    manager = &managerObject.addComponent<WeaponManager>();
    // The holder hangs from the right hand's anchor, so pointRemote turns every weapon, and with
    // it the held gun's ray.
    holder = &world.createObject("Holder", rig.rightAnchor);
    manager->m_WeaponHolder = holder;
    // Shots stop only at these three layers; leaving out kLayerOther lets the gunshot test put a
    // box in the line of fire.
    manager->m_GunHitInteractionLayer = engine::PhysicsWorld::maskOf({kLayerEnemyHit, kLayerSmashable, kLayerTaskObject});
    manager->m_strGunWeaponHitAudID = "Hit";
    hands = &world.createObject("Hands", holder).addComponent<MeleeWeaponBase>();
    hands->m_WeaponType = WEAPON_TYPE::UNARMED;
    pistol = &makeGun(world, *holder, "FN57", WEAPON_TYPE::FN57, WEAPON_CATEGORY_TYPE::SECONDARY, ITEM_TYPE::ITEM_FN57,
                      ITEM_TYPE::ITEM_SECONDARY_BULLETS);
    rifle = &makeGun(world, *holder, "AK47", WEAPON_TYPE::AK47, WEAPON_CATEGORY_TYPE::PRIMARY, ITEM_TYPE::ITEM_AK47,
                     ITEM_TYPE::ITEM_PRIMARY_ASSAULT_BULLETS);
    smg = &makeGun(world, *holder, "Thompson", WEAPON_TYPE::THOMPSON, WEAPON_CATEGORY_TYPE::PRIMARY,
                   ITEM_TYPE::ITEM_THOMPSON, ITEM_TYPE::ITEM_PRIMARY_ASSAULT_BULLETS);
    engine::SceneObject& sawObject = world.createObject("Chainsaw", holder);
    saw = &sawObject.addComponent<ChainsawWeaponBase>();
    saw->m_WeaponType = WEAPON_TYPE::CHAINSAW;
    saw->m_WeaponItemType = ITEM_TYPE::ITEM_CHAINSAW;
    saw->m_transformBlade = &world.createObject("Blade", &sawObject);
    // The trigger box is the volume in which the saw finds hit colliders. The kinematic body lets
    // it take part in physics while only its transform moves it.
    auto& blade = sawObject.addComponent<engine::BoxCollider>();
    blade.setTrigger(true);
    blade.setSize({0.2f, 0.2f, 1.0f});
    sawObject.addComponent<engine::RigidBody>().setKinematic(true);
    manager->m_lstWeapons = {hands, pistol, rifle, smg, saw};
    manager->initialize();
    events.subscribe();
    // This state shows and arms the weapon; without it neither the trigger nor the reload gesture
    // would act.
    setPlayerState(PLAYER_STATE::IN_GAME_MOVEMENT);
  }
  // The manager goes first because its hits draw on the effects.
  void TearDown() override {
    manager->destroy();
    effects->destroy();
  }

  void setPlayerState(PLAYER_STATE a_State) { PlayerManager::SetPlayerState(a_State, true); }
  // Loads the gun, puts it in its category, then makes that category current. The last step is
  // needed because filling a category that is not in use does not switch to it.
  void hold(GunWeaponBase& gun, int total, int first) {
    gun.initBulletCount(total, first);
    WeaponManager::SetCurrentWeaponInCategory(gun.m_WeaponCategoryType, gun.m_WeaponType);
    WeaponManager::SetCategoryAsCurrent(gun.m_WeaponCategoryType);
  }
  void trigger(bool held) { rig.input().setTrigger(engine::vr::Controller::RightRemote, held); }
  // Turns the anchor until its forward axis lies along the direction, which callers pass with unit
  // length.
  void pointRemote(engine::Vec3 direction) {
    rig.rightAnchor->transform().setRotation(engine::fromToRotation(engine::Vec3::forward(), direction));
  }
  // The collider keeps its default size of 1, so its near face lies 0.5 in front of the given
  // point along an axis of the box.
  engine::BoxCollider& box(const char* name, engine::Vec3 at, int layer) {
    engine::SceneObject& o = world.createObject(name);
    o.setLayer(layer);
    o.transform().setPosition(at);
    return o.addComponent<engine::BoxCollider>();
  }
  std::vector<EffectsBase*> activeEffects() { return effects->EffectsPoolPtr()->getActiveList(); }

  // Declared before the rig, which is constructed from it; members are built in this order and
  // destroyed in reverse.
  engine::World world;
  player_testing::PlayerRig rig;
  engine::PointerModule* module = nullptr;
  EffectsManager* effects = nullptr;
  WeaponManager* manager = nullptr;
  engine::SceneObject* holder = nullptr;
  MeleeWeaponBase* hands = nullptr;
  GunWeaponBase* pistol = nullptr;
  GunWeaponBase* rifle = nullptr;
  GunWeaponBase* smg = nullptr;
  ChainsawWeaponBase* saw = nullptr;
  WeaponEvents events;
};

// ---- magazines ----------------------------------------------------------------------------------

TEST(GunMagazineTest, ArithmeticOfTheLoadedMagazineAndTheReserve) {
  // The total includes the loaded magazine, so 25/3 means 22 in reserve: three magazines, the last
  // one started, plus the loaded one make 4. Room is counted for the reserve only, (10 - 1) * 10 -
  // 22 = 68, not the 75 missing from a full 100.
  struct Case {
    int magazines, capacity, total, first;
    int magCount, canBeAdded;
    bool reloadPossible, reloadRequired, canFire;
  };
  const Case cases[] = {
      {10, 10, 25, 3, 4, 68, true, false, true},      // 2 reserve magazines (one started) + the loaded one
      {10, 10, 100, 10, 10, 0, false, false, true},   // full
      {10, 10, 40, 10, 4, 60, false, false, true},    // a full magazine needs no reload
      {10, 10, 40, 2, 5, 52, true, false, true},      // the empty part of the loaded magazine is no room
      {10, 10, 0, 0, 0, 90, false, false, false},     // empty gun
      {10, 10, 5, 0, 1, 85, true, true, false},       // empty magazine with reserve
      {10, 0, 0, 0, 0, 0, false, false, false},       // capacity 0: no reserve magazines, no division
  };
  for (const Case& c : cases) {
    // This gun has no world, object or event bus, so only its counting methods are used here.
    GunWeaponBase gun;
    gun.m_iMaxMagazinesAllowed = c.magazines;
    gun.m_iMaxSingleMagazineBulletCapacity = c.capacity;
    gun.initBulletCount(c.total, c.first);
    const std::string at = std::to_string(c.total) + "/" + std::to_string(c.first);
    EXPECT_EQ(gun.CurrentMagCount(), c.magCount) << at;
    EXPECT_EQ(gun.getBulletsThatCanBeAdded(), c.canBeAdded) << at;
    EXPECT_EQ(gun.isReloadPossible(), c.reloadPossible) << at;
    EXPECT_EQ(gun.isReloadRequired(), c.reloadRequired) << at;
    EXPECT_EQ(gun.canCurrentWeaponBeFired(), c.canFire) << at;
  }
}

TEST_F(WeaponsTest, ReloadFillsTheMagazineFromTheTotalAndAddingSendsItsEventEvenWhenFull) {
  pistol->initBulletCount(25, 3);
  // Reloading moves bullets from the reserve and leaves the total alone: 22 in reserve become 15,
  // two magazines beside the loaded one. Called on the gun itself it sends no event, as the list
  // at the end shows.
  pistol->reload();
  EXPECT_EQ(pistol->BulletCountInFirstMag(), 10);
  EXPECT_EQ(pistol->TotalBullets(), 25);
  EXPECT_EQ(pistol->CurrentMagCount(), 3);

  pistol->initBulletCount(40, 10);
  pistol->addBullets(80);  // 60 fit
  EXPECT_EQ(pistol->TotalBullets(), 100);
  pistol->addBullets(5);  // no room: nothing added, still announced
  EXPECT_EQ(pistol->TotalBullets(), 100);
  EXPECT_EQ(events.take(), (Lines{"ADDED", "ADDED"}));
}

// ---- firing -------------------------------------------------------------------------------------------

TEST_F(WeaponsTest, ConsecutiveShotsAlternateTheTwoGunfireVoicesAndRecoilStopsAtItsLimit) {
  // The magazine holds enough for all five shots, so no reload or empty gun interrupts the
  // alternation.
  hold(*pistol, 30, 10);
  auto& recoil = world.createObject("Recoil", &pistol->object());
  // A child object of its own takes the recoil, so its local rotation starts at identity and shows
  // nothing but the kick.
  pistol->m_WeaponHolder = &recoil;
  rig.takePlays();
  // No frame runs between the shots, so the recoil cannot settle in between and builds up to its
  // limit of 13 degrees.
  for (int i = 0; i < 5; ++i) WeaponManager::FireProjectileWithCurrentGun();
  EXPECT_EQ(rig.takePlays(), (Lines{"AudSrc_GunFire1:Shot", "AudSrc_GunFire:Shot", "AudSrc_GunFire1:Shot",
                                    "AudSrc_GunFire:Shot", "AudSrc_GunFire1:Shot"}));
  EXPECT_NEAR(degreesBetween(recoil.transform().localRotation(), engine::Quat::identity()), 13.0f, 1e-3f);
  EXPECT_EQ(events.take(), (Lines{"FIRED FN57 9/29", "FIRED FN57 8/28", "FIRED FN57 7/27", "FIRED FN57 6/26",
                                  "FIRED FN57 5/25"}));
  world.stepFrames(64, kFrame);  // 13 degrees a second back to rest
  EXPECT_NEAR(degreesBetween(recoil.transform().localRotation(), engine::Quat::identity()), 0.0f, 1e-3f);
}

// The boxes lie along the ray at 3, 6, -4 and 20: one on a layer that does not count, the one to
// be hit, one behind the gun and one out of reach.
TEST_F(WeaponsTest, AGunshotHitsTheNearestColliderOnTheHitLayersWithinReach) {
  hold(*pistol, 30, 10);
  // Read only after hold, since the ray moves to whichever gun is held.
  engine::Transform* ray = ControllerManager::RayTransform();
  ASSERT_NE(ray, nullptr);
  ASSERT_EQ(&ray->parent()->object(), pistol->GunRayTransformParent()) << "the ray hangs from the held gun";
  const engine::Vec3 origin = ray->position();
  const engine::Vec3 ahead = ray->forward();
  auto& blocker = box("OtherLayer", origin + ahead * 3.0f, kLayerOther);  // not a hit layer: the ray passes
  (void)blocker;
  auto& nearEnemy = box("Enemy", origin + ahead * 6.0f, kLayerEnemyHit);
  auto& enemy = nearEnemy.object().addComponent<EnemyHitDouble>();
  auto& behind = box("Behind", origin - ahead * 4.0f, kLayerEnemyHit);
  auto& behindEnemy = behind.object().addComponent<EnemyHitDouble>();
  auto& farSmash = box("FarCrate", origin + ahead * 20.0f, kLayerSmashable);  // beyond 15
  auto& crate = farSmash.object().addComponent<SmashableDouble>();
  // The shot is fired without stepping a frame, so physics has to be told by hand where the new
  // boxes are. The same goes for the second shot, after the enemy is switched off.
  world.service<engine::PhysicsWorld>().syncTransforms();

  WeaponManager::FireProjectileWithCurrentGun();
  ASSERT_EQ(enemy.damage, std::vector<int>{15});
  // The centre is 6 away and the box reaches 0.5 towards the gun, so the hit point lies at 5.5.
  EXPECT_NEAR(engine::distance(enemy.point, origin + ahead * 5.5f), 0.0f, 1e-3f) << "the near face of the box";
  EXPECT_TRUE(behindEnemy.damage.empty());
  EXPECT_TRUE(crate.damage.empty());
  ASSERT_EQ(activeEffects().size(), 1u);
  EXPECT_NEAR(engine::distance(activeEffects()[0]->transform().position(), enemy.point), 0.0f, 1e-4f);
  // The first sound is the impact, ahead of the shot's own sound.
  EXPECT_EQ(rig.takePlays().front(), "Impact:Hit");

  // With the enemy gone only the crate is left ahead, its near face at 19.5. The pool is emptied
  // first so that the active list can show no leftover from the first shot.
  nearEnemy.object().setActive(false);
  effects->returnAllToPool();
  world.service<engine::PhysicsWorld>().syncTransforms();
  WeaponManager::FireProjectileWithCurrentGun();  // nothing within reach: no impact
  EXPECT_TRUE(activeEffects().empty());
  EXPECT_EQ(events.take(), (Lines{"FIRED FN57 9/29", "FIRED FN57 8/28"}));
}

// All four boxes share one place because the hits are passed in directly; the layer picks the kind
// of collider that is looked for. The misplaced enemy collider thus takes no damage, but its hit
// still makes an impact, which gives 4 effects.
TEST_F(WeaponsTest, HitsAreRoutedByTheColliderLayer) {
  auto& enemyBox = box("Enemy", {0, 0, 5}, kLayerEnemyHit);
  auto& enemy = enemyBox.object().addComponent<EnemyHitDouble>();
  auto& crateBox = box("Crate", {0, 0, 5}, kLayerSmashable);
  auto& crate = crateBox.object().addComponent<SmashableDouble>();
  auto& switchBox = box("Switch", {0, 0, 5}, kLayerTaskObject);
  auto& lever = switchBox.object().addComponent<TriggerDouble>();
  auto& wrongBox = box("WrongLayer", {0, 0, 5}, kLayerSmashable);  // an enemy collider on the smashable layer
  auto& misplaced = wrongBox.object().addComponent<EnemyHitDouble>();
  // The casts give the list one common element type, since the four references have the type of
  // the box.
  for (engine::Collider* c : {static_cast<engine::Collider*>(&enemyBox), static_cast<engine::Collider*>(&crateBox),
                              static_cast<engine::Collider*>(&switchBox), static_cast<engine::Collider*>(&wrongBox)})
    WeaponManager::OnWeaponHitItem(c, pistol, {0, 0, 4.5f}, {0, 0, -1}, true);
  WeaponManager::OnWeaponHitItem(nullptr, pistol, {}, {}, false);  // a miss: nothing at all
  EXPECT_EQ(enemy.damage, std::vector<int>{15});
  EXPECT_EQ(crate.damage, std::vector<int>{15});
  EXPECT_EQ(lever.hits, 1);
  EXPECT_TRUE(misplaced.damage.empty());
  EXPECT_EQ(activeEffects().size(), 4u);
}

TEST_F(WeaponsTest, HoldingTheTriggerFiresOnlyWithBulletsInTheMagazine) {
  hold(*pistol, 0, 0);
  rig.takePlays();
  trigger(true);
  // An empty gun clicks once in each frame the trigger is held, and always from the same voice,
  // unlike real shots, which alternate.
  world.stepFrames(3, kFrame);
  EXPECT_FALSE(pistol->m_animatorHands->getBool("shoot"));
  EXPECT_EQ(rig.takePlays(), (Lines{"AudSrc_GunFire:Empty", "AudSrc_GunFire:Empty", "AudSrc_GunFire:Empty"}));

  // The trigger is still held, so refilling the gun is enough for the next frame to raise the
  // shoot flag. The trigger is judged by that flag here; other tests call
  // FireProjectileWithCurrentGun themselves.
  pistol->initBulletCount(20, 10);
  world.step(kFrame);
  EXPECT_TRUE(pistol->m_animatorHands->getBool("shoot"));
  trigger(false);
  world.step(kFrame);
  EXPECT_FALSE(pistol->m_animatorHands->getBool("shoot"));

  // Pausing keeps the pistol in view but disarmed, so a held trigger must not raise the flag even
  // with bullets loaded.
  setPlayerState(PLAYER_STATE::IN_GAME_PAUSED);  // shown but disarmed
  trigger(true);
  world.stepFrames(2, kFrame);
  EXPECT_TRUE(pistol->object().activeSelf());
  EXPECT_FALSE(pistol->m_animatorHands->getBool("shoot"));
}

TEST_F(WeaponsTest, TheReloadGestureNeedsTheRemoteDownForTheReloadTime) {
  hold(*pistol, 10, 10);  // full magazine, no reserve
  pointRemote({0, -1, 0});
  // 64 frames are a full second, twice the reload time, and still nothing may start because the
  // magazine has no room.
  world.stepFrames(64, kFrame);
  EXPECT_TRUE(events.take().empty());

  pistol->initBulletCount(25, 3);
  // 16 frames are 0.25 s, so the reload has started but cannot have finished.
  world.stepFrames(16, kFrame);  // a quarter of the 0.5 s
  EXPECT_TRUE(WeaponManager::IsReloadInProgress());
  // Leaving the downward pose cancels at once: the toggle goes off and the magazine keeps its 3
  // bullets.
  pointRemote(engine::normalized(engine::Vec3{0, -1, 1}));  // 45 degrees off straight down: too shallow
  world.step(kFrame);
  EXPECT_FALSE(WeaponManager::IsReloadInProgress());
  EXPECT_EQ(pistol->BulletCountInFirstMag(), 3);
  EXPECT_EQ(events.take(), (Lines{"RELOAD on", "RELOAD off"}));

  pointRemote(engine::normalized(engine::Vec3{0, -1, 0.5f}));  // about 27 degrees off: counts
  // 32 frames would be exactly 0.5 s; one more takes the gesture past it. The toggle goes off
  // before the reload is announced.
  world.stepFrames(33, kFrame);  // just over 0.5 s
  EXPECT_EQ(pistol->BulletCountInFirstMag(), 10);
  EXPECT_EQ(events.take(), (Lines{"RELOAD on", "RELOAD off", "RELOADED FN57 10/25"}));
}

// With NONE in the current category there is no weapon object at all, so the trigger, the gesture
// and a direct shot all have to cope with a null weapon and send nothing.
TEST_F(WeaponsTest, AnEmptiedCategoryHasNoWeaponToShowFireOrReload) {
  WeaponManager::SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::MELEE, WEAPON_TYPE::NONE);
  EXPECT_EQ(WeaponManager::GetCurrentWeaponBase(), nullptr);
  trigger(true);
  pointRemote({0, -1, 0});
  world.stepFrames(4, kFrame);
  WeaponManager::FireProjectileWithCurrentGun();
  EXPECT_TRUE(events.take().empty());
  EXPECT_FALSE(hands->object().activeSelf());
  hold(*pistol, 20, 10);  // a later choice works as usual
  EXPECT_TRUE(pistol->object().activeSelf());
}

// ---- pick-ups -------------------------------------------------------------------------------------------

class WeaponPickupTest : public WeaponsTest {
protected:
  // The base fixture comes first because the drops live in its world. Each template must be in the
  // list before initialize for its type to be handed out later.
  void SetUp() override {
    WeaponsTest::SetUp();
    engine::SceneObject& dropsObject = world.createObject("Drops");
    drops = &dropsObject.addComponent<ItemDropManager>();
    for (auto [name, type] : {std::pair{"Drop_AK47", ITEM_TYPE::ITEM_AK47}, {"Drop_Thompson", ITEM_TYPE::ITEM_THOMPSON}}) {
      auto& d = world.createTemplate(name).addComponent<GunWeaponDrop>();
      d.m_ItemType = type;
      drops->m_lstItemDropObjects.push_back(&d);
    }
    auto& ammo = world.createTemplate("Drop_Ammo").addComponent<BulletDrop>();
    ammo.m_ItemType = ITEM_TYPE::ITEM_SECONDARY_BULLETS;
    drops->m_lstItemDropObjects.push_back(&ammo);
    drops->initialize();
  }
  // Undone in reverse: the drops go before the managers set up by the base fixture.
  void TearDown() override {
    drops->destroy();
    WeaponsTest::TearDown();
  }
  // The type must be one of the two guns registered in SetUp; for ammunition the cast would give
  // null, and it is used unchecked.
  GunWeaponDrop* gunDrop(ITEM_TYPE type, int bullets, engine::Vec3 at) {
    auto* d = dynamic_cast<GunWeaponDrop*>(ItemDropManager::GetItemDrop(type, "placed"));
    d->SetBulletCount(bullets);
    d->transform().setPosition(at);
    return d;
  }
  ItemDropManager* drops = nullptr;
};

TEST_F(WeaponPickupTest, ASecondPrimaryGunKeepsTheReserveAndPutsTheOldGunDownWithItsMagazine) {
  // Equal limits on both guns leave room for 4 * 30 = 120 in reserve, so no bullet is lost to
  // clamping when the guns are swapped.
  for (GunWeaponBase* gun : {rifle, smg}) {
    gun->m_iMaxMagazinesAllowed = 5;
    gun->m_iMaxSingleMagazineBulletCapacity = 30;
  }
  hold(*rifle, 30, 8);
  // The hands are in use at the pick-up, so finding PRIMARY current afterwards shows that the
  // pick-up itself switched to it.
  WeaponManager::SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE::MELEE);
  GunWeaponDrop* drop = gunDrop(ITEM_TYPE::ITEM_THOMPSON, 12, {3, 0, 4});
  ASSERT_TRUE(WeaponManager::PickupWeapon(drop));
  EXPECT_EQ(WeaponManager::GetWeaponInCategory(WEAPON_CATEGORY_TYPE::PRIMARY), WEAPON_TYPE::THOMPSON);
  EXPECT_EQ(WeaponManager::CurrentWeaponCategoryType(), WEAPON_CATEGORY_TYPE::PRIMARY);
  // The rifle's 30/8 means 22 in reserve. Those pass to the new gun, whose drop brings 12 as its
  // loaded magazine: 22 + 12 = 34. The old 8 leave with the rifle.
  EXPECT_EQ(smg->TotalBullets(), 34);
  EXPECT_EQ(smg->BulletCountInFirstMag(), 12);
  // The rifle must lie where the new gun was taken from; at(0) throws if no such drop was put
  // down.
  ItemDropBase* old = drops->findPool(ITEM_TYPE::ITEM_AK47)->getActiveList().at(0);
  EXPECT_EQ(dynamic_cast<GunWeaponDrop*>(old)->BulletCount(), 8);
  EXPECT_NEAR(engine::distance(old->transform().position(), {3, 0, 4}), 0.0f, 1e-5f);
}

TEST_F(WeaponPickupTest, TheSameGunAgainOnlyTakesItsBulletsAndAmmunitionNeedsTheGunHeld) {
  hold(*rifle, 30, 8);
  WeaponManager::SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE::MELEE);
  // The rifle is already held, so a drop without bullets has nothing to give: it is refused and
  // the hands stay in use.
  EXPECT_FALSE(WeaponManager::PickupWeapon(gunDrop(ITEM_TYPE::ITEM_AK47, 0, {})));
  EXPECT_EQ(WeaponManager::CurrentWeaponCategoryType(), WEAPON_CATEGORY_TYPE::MELEE);
  // The same gun type with 12 bullets is accepted, 30 + 12 = 42, and also makes PRIMARY current.
  EXPECT_TRUE(WeaponManager::PickupWeapon(gunDrop(ITEM_TYPE::ITEM_AK47, 12, {})));
  EXPECT_EQ(rifle->TotalBullets(), 42);
  EXPECT_EQ(WeaponManager::CurrentWeaponCategoryType(), WEAPON_CATEGORY_TYPE::PRIMARY);

  auto* ammo = dynamic_cast<BulletDrop*>(ItemDropManager::GetItemDrop(ITEM_TYPE::ITEM_SECONDARY_BULLETS));
  ammo->SetBulletCount(10);
  EXPECT_FALSE(WeaponManager::PickupBullets(ammo)) << "the secondary category is empty";
  hold(*pistol, 5, 5);
  // The drop refused a moment ago still holds its 10 bullets, so the pistol goes from 5 to 15.
  EXPECT_TRUE(WeaponManager::PickupBullets(ammo));
  EXPECT_EQ(pistol->TotalBullets(), 15);
}

// ---- chainsaw -------------------------------------------------------------------------------------------

class ChainsawTest : public WeaponsTest {
protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    saw->m_UnpooledAudSrc = nullptr;
    // MELEE is current from the start, so this puts the saw in the player's hands without a
    // separate switch.
    WeaponManager::SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::MELEE, WEAPON_TYPE::CHAINSAW);
    // The time between cuts is random; a fixed seed makes each run land the same hits.
    testing_support::scriptedRandom(world).seed(7);
  }
  // Two hit colliders of one enemy inside the blade's volume.
  std::pair<EnemyHitDouble*, EnemyHitDouble*> enemyAtTheBlade() {
    const engine::Vec3 at = saw->transform().position();
    auto& head = box("Head", at + engine::Vec3{0, 0.1f, 0}, kLayerEnemyHit);
    head.setSize({0.2f, 0.2f, 0.2f});
    auto& chest = box("Chest", at - engine::Vec3{0, 0.1f, 0}, kLayerEnemyHit);
    chest.setSize({0.2f, 0.2f, 0.2f});
    return {&head.object().addComponent<EnemyHitDouble>(), &chest.object().addComponent<EnemyHitDouble>()};
  }
};

TEST_F(ChainsawTest, TheMotorSpinsUpIdlesAndSpinsDownOnItsTimings) {
  EXPECT_EQ(saw->CurrentChainsawState(), STATE::STATIC);
  trigger(true);
  // This frame already counts towards the spin-up: with the 63 that follow it makes 64, exactly 1
  // s. The state changes only when the time is over 1 s, so it takes frame 65.
  world.step(kFrame);  // the trigger reaches the manager this frame
  EXPECT_EQ(saw->CurrentChainsawState(), STATE::ROTATE_START);
  world.stepFrames(63, kFrame);  // the first frame counted too
  EXPECT_EQ(saw->CurrentChainsawState(), STATE::ROTATE_START) << "exactly 1 s is not over it";
  world.step(kFrame);
  EXPECT_EQ(saw->CurrentChainsawState(), STATE::ROTATE_IDLE);
  trigger(false);
  world.step(kFrame);
  EXPECT_EQ(saw->CurrentChainsawState(), STATE::ROTATE_STOP);
  // Pressing again while the motor runs down goes straight back to ROTATE_START, without waiting
  // for STATIC.
  trigger(true);  // spins up again at once
  world.step(kFrame);
  EXPECT_EQ(saw->CurrentChainsawState(), STATE::ROTATE_START);
  trigger(false);
  // Released during spin-up, the motor still has to run down; 66 frames, just over a second, bring
  // it to rest.
  world.stepFrames(66, kFrame);
  EXPECT_EQ(saw->CurrentChainsawState(), STATE::STATIC);
}

TEST_F(ChainsawTest, BothHitCollidersOfOneEnemyTakeEveryCutAndNothingLandsWhileStopping) {
  auto [head, chest] = enemyAtTheBlade();
  trigger(true);
  // Spin-up takes 65 of these 128 frames, which leaves 63, about 0.98 s, for cutting.
  world.stepFrames(2 * 64, kFrame);
  EXPECT_EQ(saw->RegisteredColliderCount(), 2u);
  EXPECT_EQ(saw->CurrentChainsawState(), STATE::ROTATE_CUTTING);
  EXPECT_FALSE(head->damage.empty());
  // Equal lists mean that each cut reached both colliders; two parts of one enemy are not merged
  // into a single hit.
  EXPECT_EQ(head->damage, chest->damage);
  EXPECT_EQ(head->damage.front(), 10);
  // Cutting for just under a second with hits every 0.35 to 0.6 s lands one or two.
  EXPECT_GE(head->damage.size(), 1u);
  EXPECT_LE(head->damage.size(), 3u);

  trigger(false);
  // Taken after the release but before the next frame, so even the first frame of stopping must
  // land nothing.
  const std::size_t before = head->damage.size();
  world.stepFrames(66, kFrame);
  EXPECT_EQ(saw->CurrentChainsawState(), STATE::STATIC);
  EXPECT_EQ(head->damage.size(), before);
}

// The hit callback hides the saw and empties its registry while the hit pass is still going
// through it. The pass must notice and stop, or the second collider would be hit too.
TEST_F(ChainsawTest, AHitThatPutsTheChainsawAwayEndsTheHitPass) {
  auto [head, chest] = enemyAtTheBlade();
  // The first hit kills: the sub-level ends and the weapons are hidden, which clears the registry.
  head->onHit = [this] { setPlayerState(PLAYER_STATE::NO_INTERACTION); };
  // Both colliders get the callback so that the test holds whichever of them is hit first.
  chest->onHit = [this] { setPlayerState(PLAYER_STATE::NO_INTERACTION); };
  trigger(true);
  // Three seconds leave time for several more cuts, so a total of one hit shows that the saw
  // really stopped.
  world.stepFrames(3 * 64, kFrame);
  EXPECT_EQ(head->damage.size() + chest->damage.size(), 1u);
  EXPECT_FALSE(saw->object().activeSelf());
  EXPECT_EQ(saw->RegisteredColliderCount(), 0u);
}

TEST_F(ChainsawTest, ACollidingObjectThatGoesAwayIsDroppedFromTheRegistry) {
  auto [head, chest] = enemyAtTheBlade();
  trigger(true);
  // 70 frames carry the motor past its spin-up, with both colliders in the registry.
  world.stepFrames(70, kFrame);
  ASSERT_EQ(saw->RegisteredColliderCount(), 2u);
  chest->object().setActive(false);
  // One frame has to be enough for the saw to drop a collider whose object was switched off.
  world.step(kFrame);
  EXPECT_EQ(saw->RegisteredColliderCount(), 1u);
  const std::size_t chestHits = chest->damage.size();
  world.stepFrames(64, kFrame);
  EXPECT_EQ(chest->damage.size(), chestHits);
  // Both had taken the same cuts until the chest went away, so the extra hits on the head show
  // that the saw went on cutting.
  EXPECT_GT(head->damage.size(), chestHits);
}

}  // namespace
