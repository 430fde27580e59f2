// Player state and health: damage, death, pain sounds, pause and resume.
#include <gtest/gtest.h>

#include "PlayerTestRig.hpp"
#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameObjectManager.hpp"
#include "engine/Json.hpp"
#include "engine/Physics.hpp"
#include "engine/Pointer.hpp"
#include "engine/Random.hpp"
#include "engine/SceneLoader.hpp"
#include "support/TestWorld.hpp"

#include <limits>

using namespace ns_Brindle;
using player_testing::PlayerRig;
using player_testing::RigOptions;
using Lines = std::vector<std::string>;

namespace {

// Checks the player manager's health sums, its state changes and the events and pain sounds that
// go with them. Tests build a rig, call PlayerManager's static functions and compare the recorded
// lines in their exact order. take() and takePlays() return a record and empty it, so each
// comparison covers only what happened since the last one. Pauses are sent as events on the bus.
// Two tests do without the rig's manager: one has none at all, the other loads one from scene
// data.
DAMAGE_TYPE_SOUND sounds(DAMAGE_INFLICTION_TYPE type, std::vector<std::string> clips) {
  DAMAGE_TYPE_SOUND s;
  s.m_DamageInflictionType = type;
  s.m_lstAudClips = std::move(clips);
  return s;
}

// Stands in for the sender of the pause event: the arguments are filled into the event manager's
// table and dispatched from there, so no GameManager is needed.
void sendPause(bool paused) {
  EventHash& args = EventManager::GetEventHashtable();
  args.AddBool(GameEventTypeConst::ID_GAME_PAUSED, paused);
  args.AddBool(GameEventTypeConst::ID_PAUSE_FORCED, false);
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_GAME_PAUSED_TOGGLED, args);
}

RigOptions moving() {
  RigOptions o;
  o.startState = PLAYER_STATE::IN_GAME_MOVEMENT;
  return o;
}

}  // namespace

TEST(PlayerManagerTest, StartAnnouncesTheConfiguredStateAndRegistersThePlayerObjects) {
  engine::World world;
  PlayerRig rig(world, moving());
  // At startup the state is announced with itself as the previous one. Although nothing changes,
  // listeners need this first event: it gives the player controller its handler, as checked below.
  EXPECT_EQ(rig.events.take(), (Lines{"ON_CONTROLLER_CHANGED CONTROLLER_NONE(HeadAnchor)->CONTROLLER_NONE(HeadAnchor)",
                                      "ON_PLAYER_STATE_CHANGED IN_GAME_MOVEMENT->IN_GAME_MOVEMENT"}));
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);
  EXPECT_EQ(PlayerManager::LastPlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);
  EXPECT_EQ(PlayerManager::HealthMeter(), 100);
  EXPECT_EQ(GameObjectManager::GetGameObjectById("Player"), rig.playerObject);
  EXPECT_EQ(GameObjectManager::GetGameObjectById("PlayerParent"), rig.playerObject->parent());
  EXPECT_TRUE(rig.controller->hasStateHandler());

  // After shutdown the static instances have to be empty, or a later rig would find the objects of
  // this one.
  rig.shutdown();
  EXPECT_EQ(GameObjectManager::s_Instace.get(), nullptr);
  EXPECT_FALSE(PlayerManager::s_Instance);
  EXPECT_FALSE(PlayerController::s_Instance);
}

TEST(PlayerManagerTest, SecondManagerStaysInertAndDestroyLeavesTheFirstRegistered) {
  engine::World world;
  PlayerRig rig(world);
  auto& other = world.createObject("OtherPlayers").addComponent<PlayerManager>();
  rig.events.take();
  // The first manager already holds the static instance, so this one must not announce a state of
  // its own.
  other.initialize();
  EXPECT_TRUE(rig.events.lines.empty());
  // Destroying the second manager must not clear an instance that belongs to the first.
  other.destroy();
  EXPECT_EQ(PlayerManager::s_Instance.get(), rig.players);
}

TEST(PlayerManagerTest, KillingBlowClampsAnnouncesOnceAndPlaysNoPain) {
  engine::World world;
  RigOptions o = moving();
  // A clip is set up for this kind of damage, so the silence below comes from the death and not
  // from a missing sound.
  o.damageSounds = {sounds(DAMAGE_INFLICTION_TYPE::STRIKE, {"Pain_A"})};
  PlayerRig rig(world, o);
  PlayerManager::SetHealthMeter(20);
  rig.events.take();

  // 20 - 30 is held at 0, yet the damage event carries the full 30. Health and damage are reported
  // first, then the paralysed state, and the death last, so whoever hears of the death already
  // finds the new state.
  PlayerManager::InflictDamage(30, DAMAGE_INFLICTION_TYPE::STRIKE);
  EXPECT_EQ(PlayerManager::HealthMeter(), 0);
  EXPECT_EQ(rig.events.take(), (Lines{"ON_PLAYER_HEALTH_UPDATED 0", "ON_DAMAGE_INFLICTED_ON_PLAYER 30",
                                      "ON_PLAYER_STATE_CHANGED IN_GAME_MOVEMENT->IN_GAME_PARALYSED",
                                      "ON_PLAYER_KILLED"}));
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_PARALYSED);
  // A frame has to run before the check, so that a sound asked for by the blow would have shown
  // up.
  rig.step();
  EXPECT_TRUE(rig.takePlays().empty());

  // Already dead: both events again, but no second death.
  PlayerManager::InflictDamage(10, DAMAGE_INFLICTION_TYPE::STRIKE);
  EXPECT_EQ(rig.events.take(), (Lines{"ON_PLAYER_HEALTH_UPDATED 0", "ON_DAMAGE_INFLICTED_ON_PLAYER 10"}));
  rig.step();
  EXPECT_TRUE(rig.takePlays().empty());
}

TEST(PlayerManagerTest, HealthStaysInRangeAndOnlyDamageKills) {
  engine::World world;
  PlayerRig rig(world, moving());
  rig.events.take();
  PlayerManager::SetHealthMeter(150);
  PlayerManager::SetHealthMeter(-5);  // the property never kills
  EXPECT_EQ(rig.events.take(), (Lines{"ON_PLAYER_HEALTH_UPDATED 100", "ON_PLAYER_HEALTH_UPDATED 0"}));
  // Health is 0 here, but without a damage call there is neither a paralysed state nor a death.
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);

  PlayerManager::SetHealthMeter(50);
  // Negative damage adds health: 50 + 80 = 130, held at 100.
  PlayerManager::InflictDamage(-80, DAMAGE_INFLICTION_TYPE::DEFAULT);  // heals, clamped
  EXPECT_EQ(PlayerManager::HealthMeter(), 100);
  // 100 minus the smallest int is 2147483748, one hundred and one more than the largest int, so a
  // plain int subtraction would overflow. The result has to be held at 100 all the same.
  PlayerManager::InflictDamage(std::numeric_limits<int>::min(), DAMAGE_INFLICTION_TYPE::DEFAULT);
  EXPECT_EQ(PlayerManager::HealthMeter(), 100);
  // The other extreme, 100 - 2147483647, is far below zero and ends at 0.
  PlayerManager::InflictDamage(std::numeric_limits<int>::max(), DAMAGE_INFLICTION_TYPE::DEFAULT);
  EXPECT_EQ(PlayerManager::HealthMeter(), 0);
  // The only death is that of the last blow; setting the health to 0 earlier did not count.
  EXPECT_EQ(rig.events.count("ON_PLAYER_KILLED"), 1u);
}

TEST(PlayerManagerTest, PainSoundsAlternateSourcesEvenWithoutAClip) {
  engine::World world;
  RigOptions o = moving();
  o.damageSounds = {sounds(DAMAGE_INFLICTION_TYPE::GUNFIRE, {"Pain_A"}),
                    sounds(DAMAGE_INFLICTION_TYPE::GUNFIRE, {"Pain_B"}),  // only the first entry counts
                    sounds(DAMAGE_INFLICTION_TYPE::BLAST, {})};
  PlayerRig rig(world, o);
  rig.takePlays();

  PlayerManager::InflictDamage(5, DAMAGE_INFLICTION_TYPE::GUNFIRE);
  PlayerManager::InflictDamage(5, DAMAGE_INFLICTION_TYPE::GUNFIRE);
  // The index moves before the sound is played: the first hit takes it from 0 to 1, which is
  // AudSrc_Player_2, and the second back to 0, which is AudSrc_Player_1.
  EXPECT_EQ(rig.takePlays(), (Lines{"AudSrc_Player_2:Pain_A", "AudSrc_Player_1:Pain_A"}));

  PlayerManager::InflictDamage(5, DAMAGE_INFLICTION_TYPE::BLAST);  // empty list: index still moves
  PlayerManager::InflictDamage(5, DAMAGE_INFLICTION_TYPE::STRIKE);  // no entry: index still moves
  // Four hits have moved the index 0, 1, 0, 1, 0, so the next one goes to 1 and plays on
  // AudSrc_Player_2 again.
  EXPECT_EQ(rig.players->m_iAudSrcIndex, 0);
  PlayerManager::InflictDamage(5, DAMAGE_INFLICTION_TYPE::GUNFIRE);
  EXPECT_EQ(rig.takePlays(), (Lines{"AudSrc_Player_2:Pain_A"}));
  // Five hits of 5 take 25 from 100: the two silent ones hurt as well.
  EXPECT_EQ(PlayerManager::HealthMeter(), 75);
}

TEST(PlayerManagerTest, RandomPainClipIsDrawnFromTheWholeList) {
  engine::World world;
  DAMAGE_TYPE_SOUND s = sounds(DAMAGE_INFLICTION_TYPE::STRIKE, {"Pain_A", "Pain_B"});
  // The scripted generator hands out its numbers in the order queued: 1 picks the second clip,
  // then 0 the first.
  testing_support::scriptedRandom(world).queueInt(1);
  testing_support::scriptedRandom(world).queueInt(0);
  EXPECT_EQ(s.getRandomAudClipID(), "Pain_B");
  EXPECT_EQ(s.getRandomAudClipID(), "Pain_A");
  EXPECT_EQ(sounds(DAMAGE_INFLICTION_TYPE::STRIKE, {}).getRandomAudClipID(), "");
}

TEST(PlayerManagerTest, SetPlayerStateForcesOnlyWhenAsked) {
  engine::World world;
  PlayerRig rig(world, moving());
  PlayerManager::SetPlayerState(PLAYER_STATE::IN_GAME_HALTED, false);
  // The last state is the one just left, which the forced call further down will overwrite.
  EXPECT_EQ(PlayerManager::LastPlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);
  rig.events.take();

  // Asking for the state already in force, without force, sends no event.
  PlayerManager::SetPlayerState(PLAYER_STATE::IN_GAME_HALTED, false);
  EXPECT_TRUE(rig.events.lines.empty());
  PlayerManager::SetPlayerState(PLAYER_STATE::IN_GAME_HALTED, true);
  EXPECT_EQ(rig.events.take(), (Lines{"ON_PLAYER_STATE_CHANGED IN_GAME_HALTED->IN_GAME_HALTED"}));
  // A forced repeat counts as a full change: the last state becomes IN_GAME_HALTED too, and
  // IN_GAME_MOVEMENT is forgotten.
  EXPECT_EQ(PlayerManager::LastPlayerState(), PLAYER_STATE::IN_GAME_HALTED);
}

TEST(PlayerManagerTest, PauseAndResumeReturnToTheStateBeforeThePause) {
  engine::World world;
  PlayerRig rig(world, moving());
  rig.events.take();
  sendPause(true);
  sendPause(true);  // already paused: nothing
  // Had the second pause stored the state again, the resume would lead back to IN_GAME_PAUSED.
  sendPause(false);
  EXPECT_EQ(rig.events.take(), (Lines{"ON_PLAYER_STATE_CHANGED IN_GAME_MOVEMENT->IN_GAME_PAUSED",
                                      "ON_PLAYER_STATE_CHANGED IN_GAME_PAUSED->IN_GAME_MOVEMENT"}));
}

TEST(PlayerManagerTest, ResumeKeepsAStateSetWhilePaused) {
  engine::World world;
  PlayerRig rig(world, moving());
  sendPause(true);
  PlayerManager::SetPlayerState(PLAYER_STATE::CINEMATIC, false);  // e.g. a task during the pause
  // The resume acts only while the player is still in IN_GAME_PAUSED; here the state has moved on,
  // so it stays.
  sendPause(false);
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::CINEMATIC);

  // Paused, then the state is changed and paused again: the resume restores the state in force
  // when the pause arrived, not the stale "last" state.
  PlayerManager::SetPlayerState(PLAYER_STATE::IN_GAME_MOVEMENT, false);
  sendPause(true);
  PlayerManager::SetPlayerState(PLAYER_STATE::IN_GAME_HALTED, false);
  // Now the last state is IN_GAME_HALTED, while the pause event arrived in IN_GAME_MOVEMENT. A
  // resume that used the last state would end up halted.
  PlayerManager::SetPlayerState(PLAYER_STATE::IN_GAME_PAUSED, false);
  sendPause(false);
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);
}

TEST(PlayerManagerTest, WithoutAManagerOperationsLogAndDoNothing) {
  engine::World world;
  // Only the types are registered; no rig and so no manager exists in this world.
  testing_support::registerAllTypes();
  PlayerManager::InflictDamage(10, DAMAGE_INFLICTION_TYPE::DEFAULT);
  PlayerManager::SetPlayerState(PLAYER_STATE::CINEMATIC, true);
  // The getters fall back to fixed values without a manager, and the forced CINEMATIC above was
  // not kept anywhere.
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::NO_INTERACTION);
  EXPECT_TRUE(testing_support::logHas(world, "PlayerManager::InflictDamage:: PlayerManager is null"));
  EXPECT_EQ(PlayerManager::GetPosition(), engine::Vec3::zero());
}

TEST(PlayerManagerTest, ThePlayerRigLoadsFromSceneData) {
  engine::World world;
  testing_support::registerAllTypes();
  // References may point to objects further down, as the pointer's does to the cursor, so they can
  // be resolved only after the objects exist. Enum values are given both as a name and as a
  // number.
  const auto scene = engine::Json::parse(R"({"objects": [
    {"name": "Bus", "components": [{"type": "EventManager"}]},
    {"name": "Head", "id": "head"}, {"name": "Left", "id": "left"}, {"name": "Right", "id": "right"},
    {"name": "Pointer", "id": "pointer", "components": [{"type": "CustomPointer", "m_HeadsetCursor": {"ref": "cursor"}}]},
    {"name": "Cursor", "id": "cursor"},
    {"name": "Module", "id": "module", "components": [{"type": "PointerModule"}]},
    {"name": "Controllers", "components": [{"type": "ControllerManager",
      "m_CustomPointer": {"ref": "pointer", "component": "CustomPointer"},
      "m_InputModule": {"ref": "module", "component": "PointerModule"},
      "m_goHeadsetControllerAnchor": {"ref": "head"}, "m_goLeftControllerAnchor": {"ref": "left"},
      "m_goRightControllerAnchor": {"ref": "right"}, "m_InteractionLayer": 256,
      "m_fMaxCursorInteractableDistance": 1.5, "m_bIsLineRendererOn": false}]},
    {"name": "Player", "id": "player", "components": [
      {"type": "CharacterController"},
      {"type": "PlayerController", "m_CharacterController": {"ref": "player", "component": "CharacterController"},
       "m_CustomPointer": {"ref": "pointer", "component": "CustomPointer"}, "m_fMovementSpeedMax": 3.5,
       "m_v3GravityModifier": [0, -9.8, 0]}]},
    {"name": "Players", "components": [{"type": "PlayerManager",
      "m_PlayerController": {"ref": "player", "component": "PlayerController"},
      "m_PlayerState": "IN_GAME_HALTED", "m_iHealthMeter": 70,
      "m_lstDamageTypeSounds": [{"m_DamageInflictionType": "GUNFIRE", "m_lstAudClips": ["Pain_A"]},
                                {"m_DamageInflictionType": 3, "m_lstAudClips": []}]}]}
  ]})");
  ASSERT_EQ(engine::SceneLoader(world).loadSceneJson(scene, "player.json"), 0) << testing_support::logDump(world);
  auto* players = world.findComponent<PlayerManager>("Players");
  auto* cm = world.findComponent<ControllerManager>("Controllers");
  auto* pc = world.findComponent<PlayerController>("Player");
  // Asserted, not just expected, because the pointers are used in the lines below.
  ASSERT_TRUE(players && cm && pc);
  EXPECT_EQ(players->m_PlayerController.get(), pc);
  EXPECT_EQ(players->m_PlayerState, PLAYER_STATE::IN_GAME_HALTED);
  ASSERT_EQ(players->m_lstDamageTypeSounds.size(), 2u);
  // The second entry was written as the number 3, which has to be read as BLAST.
  EXPECT_EQ(players->m_lstDamageTypeSounds[1].DamageInflictionType(), DAMAGE_INFLICTION_TYPE::BLAST);
  EXPECT_EQ(cm->m_InteractionLayer, 256u);
  EXPECT_EQ(cm->m_InputModule.get(), world.findComponent<engine::PointerModule>("Module"));
  EXPECT_NE(pc->CharacterController(), nullptr);
  EXPECT_EQ(pc->MovementSpeedMax(), 3.5f);

  // FLYING names no player state. The load has to report 1 instead of 0 and name the scene in the
  // log, so that the mistake can be found.
  const auto bad = engine::Json::parse(
      R"({"objects": [{"name": "P", "components": [{"type": "PlayerManager", "m_PlayerState": "FLYING"}]}]})");
  EXPECT_EQ(engine::SceneLoader(world).loadSceneJson(bad, "bad.json"), 1);
  EXPECT_TRUE(testing_support::logHas(world, "bad.json")) << testing_support::logDump(world);
}
