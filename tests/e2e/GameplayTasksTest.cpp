// The gameplay tasks of the shipped level scripts, played through the whole game: each kind's
// effect is visible in the game between the script's sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameSession.hpp"
#include "RunProgram.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameObjectManager.hpp"
#include "core/HandlerSupport.hpp"
#include "enemies/AutomatedTurret.hpp"
#include "enemies/EnemyBase.hpp"
#include "enemies/EnemyManager.hpp"
#include "environment/InteractiveDoor.hpp"
#include "environment/SmashableBase.hpp"
#include "inventory/BulletDrop.hpp"
#include "inventory/ItemDropManager.hpp"
#include "player/PlayerManager.hpp"
#include "weapons/GunWeaponBase.hpp"
#include "weapons/WeaponManager.hpp"

using namespace e2e;
using namespace ns_Brindle;

namespace {

// The script's sections, in order (each ends at a "# section end" line).
std::vector<std::string> sections(const std::string& text) {
  std::vector<std::string> out(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line == "# section end")
      out.emplace_back();
    else
      out.back() += line + "\n";
    start = end + 1;
  }
  return out;
}

struct TriggerLog {
  void subscribe() { subs.subscribe<&TriggerLog::onTrigger>(GAME_EVENT_TYPE::ON_LEVEL_OBJECTIVE_TRIGGERED, this); }
  void onTrigger(const EventHash& a) { ids.emplace_back(a.GetText(GameEventTypeConst::ID_OBJECTIVE_TRIGGER_ID)); }
  std::vector<std::string> ids;
  EventSubscriptions subs;
};

template <class C>
C* registeredComponent(const char* id) {
  engine::SceneObject* o = GameObjectManager::GetGameObjectById(id);
  return o ? o->getComponent<C>() : nullptr;
}

TEST(GameplayTasksTest, EachGameplayTaskOfTheLevelScriptsShowsItsEffectInPlay) {
  ScratchDir dir("gameplay-tasks");
  SessionOptions options;
  options.prefs = dir.file("prefs.sqlite");
  GameSession game(options);
  TriggerLog triggers;  // after the session: unsubscribes while the bus still exists
  const std::vector<std::string> parts = sections(scriptText("gameplay_tasks.txt"));
  ASSERT_EQ(parts.size(), 6u);
  auto play = [&](std::size_t i) {
    app::RunResult r = game.play(parts[i]);
    ASSERT_EQ(r.status, app::RunResult::Status::Finished) << "section " << i << ": " << r.message;
  };

  ASSERT_NO_FATAL_FAILURE(play(0));
  triggers.subscribe();

  // Training: the pistol in the secondary category, current, with 30 rounds (10 in the magazine).
  ASSERT_NO_FATAL_FAILURE(play(1));
  EXPECT_EQ(WeaponManager::GetWeaponInCategory(WEAPON_CATEGORY_TYPE::SECONDARY), WEAPON_TYPE::FN57);
  EXPECT_EQ(WeaponManager::CurrentWeaponCategoryType(), WEAPON_CATEGORY_TYPE::SECONDARY);
  auto* pistol = dynamic_cast<GunWeaponBase*>(WeaponManager::GetCurrentWeaponBase());
  ASSERT_NE(pistol, nullptr);
  EXPECT_EQ(pistol->m_WeaponType, WEAPON_TYPE::FN57);
  EXPECT_EQ(pistol->TotalBullets(), 30);
  EXPECT_EQ(pistol->BulletCountInFirstMag(), std::min(30, pistol->m_iMaxSingleMagazineBulletCapacity));

  // The test level: the ammunition drop, the locked door, the smashed crate and both enemies.
  ASSERT_NO_FATAL_FAILURE(play(2));
  auto* ammo = dynamic_cast<BulletDrop*>(ItemDropManager::GetActiveItem(ITEM_TYPE::ITEM_SECONDARY_BULLETS, "T1_Ammo"));
  ASSERT_NE(ammo, nullptr);
  EXPECT_EQ(ammo->BulletCount(), 10);
  EXPECT_EQ(ammo->transform().position(), (engine::Vec3{2, 0.9f, 3}));
  EXPECT_TRUE(ammo->IsColliderActive());
  auto* door = registeredComponent<InteractiveDoor>("T1_Door");
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->IsDoorLocked());
  auto* crate = registeredComponent<SmashableBase>("T1_Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_TRUE(crate->IsSmashed());
  EXPECT_NE(EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::ZOMBIE, "T1_Zombie"), nullptr);
  auto* turret =
      dynamic_cast<AutomatedTurret*>(EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::AUTOMATED_TURRET, "T1_Turret"));
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->transform().position(), (engine::Vec3{6, 0, 20}));
  EXPECT_FLOAT_EQ(turret->m_fLeftMaxZ, -45.0f);
  EXPECT_FLOAT_EQ(turret->m_fRightMaxZ, 45.0f);

  // Leaving the level takes the enemies back.
  ASSERT_NO_FATAL_FAILURE(play(3));
  EXPECT_EQ(EnemyManager::GetActiveEnemyWithID(ENEMY_TYPE::ZOMBIE, "T1_Zombie"), nullptr);

  // Level1_101's damage task.
  const int before = PlayerManager::HealthMeter();
  ASSERT_NO_FATAL_FAILURE(play(4));
  EXPECT_EQ(PlayerManager::HealthMeter(), before - 20);

  // The credits' objective trigger completes their only objective, and the game goes home.
  triggers.ids.clear();
  ASSERT_NO_FATAL_FAILURE(play(5));
  EXPECT_NE(std::find(triggers.ids.begin(), triggers.ids.end(), "TRIG_CREDITS_END"), triggers.ids.end());
  EXPECT_GE(game.findLog("Entering State: Home_000   , Old State : Credits_000"), 0);
  EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

}  // namespace
