// The gameplay task kinds on real managers: drops, weapons, the player and enemies. Each task is
// built and run the way a sequence runs it, and must complete whatever its data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../enemies/EnemyTestWorld.hpp"
#include "core/GameObjectManager.hpp"
#include "enemies/AutomatedTurret.hpp"
#include "engine/Physics.hpp"
#include "inventory/BulletDrop.hpp"
#include "inventory/CrackedHelmetDrop.hpp"
#include "inventory/GunWeaponDrop.hpp"
#include "inventory/HelmetDrop.hpp"
#include "inventory/ItemDropManager.hpp"
#include "scripting/AttributeTable.hpp"
#include "scripting/TaskEnemy.hpp"
#include "scripting/TaskItem.hpp"
#include "scripting/TaskPlayer.hpp"
#include "scripting/TaskWeapon.hpp"
#include "weapons/GunWeaponBase.hpp"
#include "weapons/WeaponManager.hpp"

using namespace ns_Brindle;

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;
// Drop templates are placed here by addDrop, so an item found at this spot was never moved by its
// task. It is neither the origin nor any position a task in these tests asks for.
constexpr engine::Vec3 kPoolPlace{5, 0, 7};

// Adds nothing to WeaponBase; it only gives the weapon manager an UNARMED entry beside the pistol.
struct BareHands : WeaponBase {};

// Puts a registry, a weapon manager, a drop manager and an enemy manager into the world of
// EnemyTest, then lets run() drive one task at a time against them. The tasks report back through
// done(), and the tests read the outcome from the managers' static lookups, the pistol and the
// captured log. SetUp fills each manager's list before initializing it, and TearDown undoes the
// managers before the base class finishes.
class GameplayTasksTest : public enemy_test::EnemyTest {
protected:
  void SetUp() override {
    EnemyTest::SetUp();
    registry = &world->createObject("Registry", root).addComponent<GameObjectManager>();
    registry->initialize();

    engine::SceneObject& rig = world->createObject("Weapons", root);
    weapons = &rig.addComponent<WeaponManager>();
    auto& hands = world->createObject("Hands", &rig).addComponent<BareHands>();
    hands.m_WeaponType = WEAPON_TYPE::UNARMED;
    pistol = &world->createObject("FN57", &rig).addComponent<GunWeaponBase>();
    // The type name is also the text the tasks use: "WeaponType" 'FN57' has to lead to this
    // pistol.
    pistol->m_WeaponType = WEAPON_TYPE::FN57;
    pistol->m_WeaponCategoryType = WEAPON_CATEGORY_TYPE::SECONDARY;
    weapons->m_lstWeapons = {&hands, pistol};
    weapons->initialize();

    drops = &world->createObject("Drops", root).addComponent<ItemDropManager>();
    // The 30 set on both bullet-carrying templates differs from every count the tests expect (0,
    // 12 and 8), so a count left over from the template shows up as a failure.
    addDrop<GunWeaponDrop>("Drop_FN57", ITEM_TYPE::ITEM_FN57).m_iBulletCount = 30;
    addDrop<BulletDrop>("Drop_Ammo", ITEM_TYPE::ITEM_SECONDARY_BULLETS).m_iBulletCount = 30;
    addDrop<HelmetDrop>("Drop_Helmet", ITEM_TYPE::ITEM_HELMET);
    // A helmet drop filed under the cracked type: only a true helmet takes a strength.
    addDrop<HelmetDrop>("Drop_Cracked", ITEM_TYPE::ITEM_CRACKED_HELMET);
    // Comes after the last addDrop, because each addDrop still appends its template to the
    // manager's list.
    drops->initialize();

    engine::SceneObject& t = world->createTemplate("Enemy_Turret");
    auto& turret = t.addComponent<AutomatedTurret>();
    turret.m_EnemyType = ENEMY_TYPE::AUTOMATED_TURRET;
    engine::SceneObject& middle = world->createObject("Middle", &t);
    turret.m_transGunMiddle = &middle;
    turret.m_transGunTop = &world->createObject("Top", &middle);
    // These limits are what a turret has when its task brings no usable pair; the data error test
    // checks for the -10.
    turret.setLeftRightMaxYAngle(-10, 10);
    auto& zombie = *zombieTemplate().getComponent<EnemyZombie>();
    // Only these two enemy types are handed over. The 'SHOOTER' case below relies on that: the
    // name is a valid enemy type, yet it has no pool.
    makeManager({&turret, &zombie});
    // Whatever was logged during setup is dropped, so the error counts in the tests cover the
    // tasks alone.
    world->logCapture()->clear();
  }
  // Takes the managers down in the reverse of the order SetUp made them, and before the base class
  // does its own cleanup.
  void TearDown() override {
    drops->destroy();
    weapons->destroy();
    registry->destroy();
    EnemyTest::TearDown();
  }

  // Makes a drop template of class T, filed under the given item type, and appends it to the
  // manager's list. The class and the type are independent, which lets a test file a HelmetDrop
  // under the cracked type. The returned reference is the template itself, so the caller can still
  // set its starting values before the manager is initialized.
  template <class T>
  T& addDrop(const char* name, ITEM_TYPE type) {
    engine::SceneObject& t = world->createTemplate(name);
    t.transform().setPosition(kPoolPlace);
    auto& drop = t.addComponent<T>();
    drop.m_ItemType = type;
    drop.m_goItemModel = &world->createObject("Model", &t);
    drop.m_goItemTitle = &world->createObject("Title", &t);
    drop.m_Collider = &t.addComponent<engine::BoxCollider>();
    drops->m_lstItemDropObjects.push_back(&drop);
    return drop;
  }

  bool logHas(std::string_view fragment) { return testing_support::logHas(*world, fragment); }
  // Each task gets this as its callback, so comparing completions with the number of run() calls
  // shows whether every task finished.
  void done() { ++completions; }
  // Builds and runs one task of kind T as a sequence would, named "task '<n>'" in error lines.
  template <class T>
  T& run(const Attributes& attributes) {
    auto table = std::make_unique<AttributeTable>();
    for (const auto& [key, value] : attributes) table->m_Values.emplace(key, value);
    // The number is the count of tables stored so far, so the first run() of a test is task '0'
    // and the second is task '1'. The expected log lines depend on this numbering.
    table->m_strOwner = "sequence 'S', task '" + std::to_string(tables.size()) + "'";
    auto task = std::make_unique<T>();
    T& ref = *task;
    // Initialization reads the attributes and has to come before execution, the same two steps in
    // the same order as in a sequence.
    ref.onStartInitialization(*table);
    ref.onStartExecution(TaskCallback::Make<&GameplayTasksTest::done>(this));
    // The table and the task are kept until the fixture is destroyed, so the returned reference
    // stays valid for the whole test and the task never outlives its attributes.
    tables.push_back(std::move(table));
    owned.push_back(std::move(task));
    return ref;
  }
  // Gives null both when no active item has this type and ID and when the item is of another class
  // than D, so tests check the result before using it.
  template <class D>
  D* activeDrop(ITEM_TYPE type, const char* id) {
    return dynamic_cast<D*>(ItemDropManager::GetActiveItem(type, id));
  }

  GameObjectManager* registry = nullptr;
  WeaponManager* weapons = nullptr;
  GunWeaponBase* pistol = nullptr;
  ItemDropManager* drops = nullptr;
  int completions = 0;
  // Declared before the tasks on purpose: members are destroyed in reverse order, so the tasks go
  // first and their tables after them.
  std::vector<std::unique_ptr<AttributeTable>> tables;
  std::vector<std::unique_ptr<TaskBase>> owned;
};

// Activates one item for each kind of setup and checks that each takes only the attributes that
// suit it: bullets for the gun and the ammunition, strength for the true helmet.
TEST_F(GameplayTasksTest, ItemActivateSetsCountsAndPlacementByCategory) {
  // No "BulletCount": the gun and the bullets lie there empty, not with the template's 30.
  run<TaskItem>({{"Code", "Activate"}, {"ItemType", "ITEM_FN57"}, {"Item_ID", "Gun"}, {"Position", "1,0,2"},
                 {"Rotation", "0,90,0"}});
  run<TaskItem>({{"Code", "Activate"}, {"ItemType", "ITEM_SECONDARY_BULLETS"}, {"Item_ID", "Ammo"}, {"BulletCount", "12"}});
  run<TaskItem>({{"Code", "Activate"}, {"ItemType", "ITEM_HELMET"}, {"Item_ID", "Helmet"}, {"StrengthPercentage", "40"}});
  run<TaskItem>({{"Code", "Activate"}, {"ItemType", "ITEM_CRACKED_HELMET"}, {"Item_ID", "Cracked"},
                 {"StrengthPercentage", "40"}});
  EXPECT_EQ(completions, 4);
  EXPECT_EQ(world->logCapture()->count(engine::LogLevel::Error), 0u) << log();

  // The item was activated as "Gun" and is looked up as "gun", so this also checks that IDs match
  // whatever their letter case.
  auto* gun = activeDrop<GunWeaponDrop>(ITEM_TYPE::ITEM_FN57, "gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->BulletCount(), 0);
  EXPECT_EQ(gun->transform().position(), (engine::Vec3{1, 0, 2}));
  // Compared with a tolerance, because an angle read back from a rotation can be off by rounding.
  EXPECT_NEAR(gun->transform().eulerAngles().y, 90.0f, 1e-3f);
  // The task gave no "IsInteractive", and the collider is expected to be on; the next test turns
  // it off with 'false'.
  EXPECT_TRUE(gun->IsColliderActive());
  ASSERT_NE(activeDrop<BulletDrop>(ITEM_TYPE::ITEM_SECONDARY_BULLETS, "Ammo"), nullptr);
  EXPECT_EQ(activeDrop<BulletDrop>(ITEM_TYPE::ITEM_SECONDARY_BULLETS, "Ammo")->BulletCount(), 12);
  ASSERT_NE(activeDrop<HelmetDrop>(ITEM_TYPE::ITEM_HELMET, "Helmet"), nullptr);
  EXPECT_EQ(activeDrop<HelmetDrop>(ITEM_TYPE::ITEM_HELMET, "Helmet")->StrengthPercentage(), 40);
  ASSERT_NE(activeDrop<HelmetDrop>(ITEM_TYPE::ITEM_CRACKED_HELMET, "Cracked"), nullptr);
  EXPECT_EQ(activeDrop<HelmetDrop>(ITEM_TYPE::ITEM_CRACKED_HELMET, "Cracked")->StrengthPercentage(), 100)
      << "a drop that is not of the helmet type keeps its strength";
}

// A bad parent costs the item its placement and nothing else: the error is logged, the position is
// skipped, and the collider, trigger, distance and bullet count are still applied.
TEST_F(GameplayTasksTest, ItemActivateUnderAnUnknownParentStaysWhereThePoolPutItAndIsStillSetUp) {
  run<TaskItem>({{"Code", "Activate"}, {"ItemType", "ITEM_SECONDARY_BULLETS"}, {"Item_ID", "Ammo"}, {"Position", "1,2,3"},
                 {"ParentID", "Nowhere"}, {"IsInteractive", "false"}, {"ObjectiveTrigger", "GotAmmo"},
                 {"MinViewDistance", "3"}, {"BulletCount", "8"}});
  EXPECT_EQ(completions, 1);
  auto* ammo = activeDrop<BulletDrop>(ITEM_TYPE::ITEM_SECONDARY_BULLETS, "ammo");
  ASSERT_NE(ammo, nullptr);
  // Position '1,2,3' was not used; the item still has the 5,0,7 of its template.
  EXPECT_EQ(ammo->transform().position(), kPoolPlace);
  EXPECT_FALSE(ammo->IsColliderActive());
  EXPECT_EQ(ammo->ObjectiveTriggerOnPickup(), "GotAmmo");
  EXPECT_FLOAT_EQ(ammo->MinViewableDistance(), 3.0f);
  EXPECT_EQ(ammo->BulletCount(), 8);
  EXPECT_EQ(world->logCapture()->count(engine::LogLevel::Error), 1u) << log();
  EXPECT_TRUE(logHas("TaskItem::onExecute:: sequence 'S', task '0': \"ParentID\" 'Nowhere' names no registered object"))
      << log();
}

TEST_F(GameplayTasksTest, WeaponSetBulletCountFillsTheFirstMagazineToo) {
  struct Case {
    const char* total;
    int expectedTotal;
    int expectedFirst;  // the whole count, up to one magazine's capacity (10)
  } cases[] = {{"7", 7, 7}, {"25", 25, 10}, {"", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    // Every case starts from 50 bullets in magazines of 10, so a value from the previous case
    // cannot pass for the result. A total of 25 then fills the first magazine to 10, a total of 7
    // leaves it at 7, and an empty text counts as 0.
    pistol->initBulletCount(50, 10);
    run<TaskWeapon>({{"Code", "SetBulletCount"}, {"WeaponType", "FN57"}, {"TotalBullets", c.total}});
    EXPECT_EQ(pistol->TotalBullets(), c.expectedTotal);
    EXPECT_EQ(pistol->BulletCountInFirstMag(), c.expectedFirst);
  }
  EXPECT_EQ(completions, 3);
}

TEST_F(GameplayTasksTest, PlayerTasksSetStateAndHealthAndAnEmptyStateDoesNothing) {
  // Sets a known state directly, so that a task that does nothing can be told from one that
  // changes the state.
  PlayerManager::SetPlayerState(PLAYER_STATE::MENU_SELECTION, false);
  world->logCapture()->clear();
  run<TaskPlayer>({{"Code", "SetPlayerState"}, {"PlayerState", ""}});
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::MENU_SELECTION);
  // Leaving the key out has to behave like the empty text above: no change and no error.
  run<TaskPlayer>({{"Code", "SetPlayerState"}});
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::MENU_SELECTION);
  EXPECT_EQ(world->logCapture()->count(engine::LogLevel::Error), 0u) << log();
  run<TaskPlayer>({{"Code", "SetPlayerState"}, {"PlayerState", "IN_GAME_MOVEMENT"}});
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);
  run<TaskPlayer>({{"Code", "SetPlayerHealth"}, {"PlayerHealth", "40"}});
  EXPECT_EQ(PlayerManager::HealthMeter(), 40);
  // Damage is taken off the health the previous task set: 40 - 15 = 25.
  run<TaskPlayer>({{"Code", "InflictDamage"}, {"InflictDamage", "15"}});
  EXPECT_EQ(PlayerManager::HealthMeter(), 25);
  // Five runs, counting the two that changed nothing; those must complete as well, or a sequence
  // would hang on them.
  EXPECT_EQ(completions, 5);
}

TEST_F(GameplayTasksTest, EnemyActivateSpawnsAndSetsATurretsAnglesThenDeactivateAndReturnAllTakeThemBack) {
  // "Params" is split at the semicolon into the left and the right limit, and the space before
  // 30.5 must not spoil the number.
  run<TaskEnemy>({{"Code", "Activate"}, {"EnemyType", "AUTOMATED_TURRET"}, {"Enemy_ID", "Gun1"}, {"Position", "2,0,4"},
                  {"Rotation", "0,90,0"}, {"Params", "-45; 30.5"}});
  // A zombie has no use for "Params", so text that is not a pair of numbers must not be reported
  // here.
  run<TaskEnemy>({{"Code", "Activate"}, {"EnemyType", "ZOMBIE"}, {"Enemy_ID", "Z1"}, {"Position", "-2,0,4"},
                  {"Params", "ignored"}});
  EXPECT_EQ(world->logCapture()->count(engine::LogLevel::Error), 0u) << log();
  auto* turret = dynamic_cast<AutomatedTurret*>(EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::AUTOMATED_TURRET, "gun1"));
  ASSERT_NE(turret, nullptr);
  EXPECT_FLOAT_EQ(turret->m_fLeftMaxZ, -45.0f);
  EXPECT_FLOAT_EQ(turret->m_fRightMaxZ, 30.5f);
  EXPECT_EQ(turret->transform().position(), (engine::Vec3{2, 0, 4}));
  EXPECT_NEAR(turret->transform().eulerAngles().y, 90.0f, 1e-3f);
  ASSERT_NE(EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::ZOMBIE, "Z1"), nullptr);

  // Written 'z1' for an enemy activated as 'Z1', so the letter case is ignored here too. Only the
  // zombie may go; the turret has to stay until ReturnAll.
  run<TaskEnemy>({{"Code", "Deactivate"}, {"EnemyType", "ZOMBIE"}, {"Enemy_ID", "z1"}});
  EXPECT_EQ(EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::ZOMBIE, "Z1"), nullptr);
  EXPECT_NE(EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::AUTOMATED_TURRET, "Gun1"), nullptr);
  run<TaskEnemy>({{"Code", "ReturnAll"}});
  EXPECT_EQ(EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::AUTOMATED_TURRET, "Gun1"), nullptr);
  EXPECT_EQ(completions, 4);
}

TEST_F(GameplayTasksTest, EnemyDataErrorsAreOneLineEachAndTheTaskCompletes) {
  struct Case {
    Attributes attributes;
    const char* line;  // after "TaskEnemy::onExecute:: sequence 'S', task '<n>': "
    // True where the fault lies in "Params" alone: the turret is already out when the pair is
    // found wrong, and it stays out.
    bool turretSpawned;
  } cases[] = {
      {{{"Code", "Activate"}, {"EnemyType", "ZOMBY"}}, "\"EnemyType\" 'ZOMBY' is not an ENEMY_TYPE name", false},
      {{{"Code", "Deactivate"}, {"Enemy_ID", "Z1"}}, "\"Deactivate\" needs an \"EnemyType\"", false},
      {{{"Code", "Spawn"}, {"EnemyType", "ZOMBIE"}}, "\"Code\" 'Spawn' is not a code of TaskEnemy", false},
      {{{"Code", "Activate"}, {"EnemyType", "SHOOTER"}}, "enemy type 'SHOOTER' has no enemy pool", false},
      {{{"Code", "Activate"}, {"EnemyType", "AUTOMATED_TURRET"}, {"Enemy_ID", "T"}, {"Params", "45"}},
       "a turret needs \"Params\" as two pieces 'left;right', got '45'", true},
      {{{"Code", "Activate"}, {"EnemyType", "AUTOMATED_TURRET"}, {"Enemy_ID", "T"}},
       "a turret needs \"Params\" as two pieces 'left;right', got ''", true},
  };
  // The index serves twice: each case makes exactly one run(), so case i is also task number i in
  // its log line and leaves i + 1 completions.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.line);
    // Cleared for each case, so the count of one below belongs to this case only.
    world->logCapture()->clear();
    run<TaskEnemy>(c.attributes);
    EXPECT_EQ(completions, static_cast<int>(i + 1));
    EXPECT_EQ(world->logCapture()->count(engine::LogLevel::Error), 1u) << log();
    EXPECT_TRUE(logHas(std::string("TaskEnemy::onExecute:: sequence 'S', task '") + std::to_string(i) + "': " + c.line))
        << log();
    auto* turret = dynamic_cast<AutomatedTurret*>(EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::AUTOMATED_TURRET, "T"));
    EXPECT_EQ(turret != nullptr, c.turretSpawned);
    // A turret without its pair keeps the limits it was made with.
    if (turret) {
      EXPECT_FLOAT_EQ(turret->m_fLeftMaxZ, -10.0f);
    }
    // The last two cases both use the ID "T". Without this, the second lookup could find the
    // turret of the first.
    EnemyManager::ReturnAllToPool();
  }
}

// 'left;' does split into two pieces, so it is not reported as a malformed pair. Neither 'left'
// nor the empty piece is a number, and both limits become 0 in place of the template's -10 and 10.
TEST_F(GameplayTasksTest, UnreadableTurretAnglesAreZero) {
  run<TaskEnemy>({{"Code", "Activate"}, {"EnemyType", "AUTOMATED_TURRET"}, {"Enemy_ID", "T"}, {"Params", "left;"}});
  auto* turret = dynamic_cast<AutomatedTurret*>(EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::AUTOMATED_TURRET, "T"));
  ASSERT_NE(turret, nullptr);
  EXPECT_FLOAT_EQ(turret->m_fLeftMaxZ, 0.0f);
  EXPECT_FLOAT_EQ(turret->m_fRightMaxZ, 0.0f);
  EXPECT_EQ(world->logCapture()->count(engine::LogLevel::Error), 0u) << log();
}

}  // namespace
