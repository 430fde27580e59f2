// The shipped enemy templates and animator controllers load and wire up.
#include <gtest/gtest.h>

#include "enemies/AutomatedTurret.hpp"
#include "enemies/AutomatedTurretDeactivator.hpp"
#include "enemies/EnemyAnimationEventHandler.hpp"
#include "enemies/EnemyHitCollider.hpp"
#include "enemies/EnemyShooter.hpp"
#include "enemies/EnemyZombie.hpp"
#include "enemies/ProximityBomb.hpp"
#include "enemies/StealthTurret.hpp"
#include "engine/Animation.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

#ifndef VELDRUN_DATA_DIR
// Loads the enemy templates from the data directory, clones them and checks that the components,
// references and animation events the enemy code relies on are in place. The directory comes from
// the build if it defines this macro; otherwise it is "data", relative to the working directory.
// Clones hang under an inactive holder, so their wiring can be inspected without the enemies
// starting to act.
#define VELDRUN_DATA_DIR "data"
#endif

using namespace ns_Brindle;

namespace {

TEST(EnemyDataTest, TemplatesLoadWithTheirRegionsControllersAndReach) {
  testing_support::registerAllTypes();
  engine::WorldConfig config;
  // The root is part of the config because templates are looked up by name in the world built from
  // it.
  config.dataRoot = VELDRUN_DATA_DIR;
  engine::World world(config);
  engine::SceneObject& holder = world.createObject("Holder");  // clones stay dormant under it
  holder.setActive(false);
  for (const char* name : {"Enemy_Zombie", "Enemy_Sentinel", "Enemy_Shooter"}) {
    SCOPED_TRACE(name);
    engine::SceneObject* t = world.findTemplate(name);
    // A failed ASSERT leaves the whole test, so one missing template also skips the checks after
    // the loop.
    ASSERT_NE(t, nullptr);
    engine::SceneObject& clone = world.instantiate(*t, &holder);
    // Looked up by the shared base class, so one loop body serves all three enemy kinds.
    auto* enemy = clone.getComponent<NonStaticEnemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_GT(enemy->m_fMaxAlertTime, 0.0f);
    EXPECT_LE(enemy->m_fMaxDamagePlayerDamageRadius, 12.0f);
    EXPECT_EQ(enemy->m_lstEnemyHitColliders.size(), 10u);
    for (const auto& region : enemy->m_lstEnemyHitColliders) {
      ASSERT_TRUE(region);
      // Cloning has to redirect references inside the template to the copy. A region still
      // pointing at the template's enemy would report its hits to the wrong object.
      EXPECT_EQ(region->GetEnemyBase(), enemy) << "points at the clone";
    }
    EXPECT_EQ(enemy->m_lstRagdollRigidbodies.size(), 10u);
    ASSERT_TRUE(enemy->m_Animator && enemy->m_Animator->controller());
    const auto& states = enemy->m_Animator->controller()->states;
    // Collected over all states, since the events may sit in different clips. Either a strike or a
    // gunshot event will do, because some enemies hit and others shoot.
    bool strikeOrShot = false, footstep = false;
    for (const auto& s : states)
      for (const auto& [time, e] : s.events) {
        strikeOrShot |= e.name == "onStrikeAttack" || e.name == "onGunFired";
        footstep |= e.name == "onFootstep";
      }
    EXPECT_TRUE(strikeOrShot);
    EXPECT_TRUE(footstep);
    EXPECT_EQ(clone.getComponent<EnemyAnimationEventHandler>()->m_EnemyBase.get(), enemy);
  }
  auto* shooter = world.instantiate(*world.findTemplate("Enemy_Shooter"), &holder).getComponent<EnemyShooter>();
  EXPECT_TRUE(shooter->m_GunTransformRayPoint && shooter->m_TracerParticleSystem && shooter->m_WeaponAudSrc);
  auto* turret = world.instantiate(*world.findTemplate("Enemy_Turret"), &holder).getComponent<AutomatedTurret>();
  EXPECT_TRUE(turret->m_transGunMiddle && turret->m_transGunTop && turret->m_matTurretActivated);
  auto* bomb = world.instantiate(*world.findTemplate("Enemy_Bomb"), &holder).getComponent<ProximityBomb>();
  EXPECT_TRUE(bomb->m_ColliderTriggerEngager && bomb->m_ProximityBombBody && bomb->m_matAlerted);
  auto* stealth = world.instantiate(*world.findTemplate("StealthTurret"), &holder).getComponent<StealthTurret>();
  EXPECT_EQ(stealth->m_lstDefaultShootPositions.size(), 2u);
  engine::SceneObject& lever = world.instantiate(*world.findTemplate("AutomatedTurretLever"), &holder);
  // The switch component sits on the child object named "Lever", not on the template's root.
  auto* leverSwitch = lever.findChild("Lever")->getComponent<AutomatedTurretDeactivator>();
  EXPECT_TRUE(leverSwitch->m_AutomatedTurretTrigger && leverSwitch->m_OutlineHighlighterGrp);
  // Checked last so that it covers every template loaded and cloned above.
  EXPECT_EQ(world.logCapture()->count(engine::LogLevel::Error), 0u) << testing_support::logDump(world);
}

}  // namespace
