#pragma once
// The persistent root of the game built in code, as the start-up scene holds it: bus, player
// data, registry, sound, level catalogue, gameplay manager (UI, enemies, drops, weapons,
// inventory, player) and the game state machine with its start-up state. Scenes "Home",
// "Cinematic1", "Training", "Level1" and "Credits" hold one marker object each.
// A recorder listed before the state machine writes every flow event as one text line.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.hpp"
#include "core/AbsComponentHandler.hpp"
#include "core/EventManager.hpp"
#include "core/GameManager.hpp"
#include "core/GameStateMachine.hpp"
#include "core/HomeGameState.hpp"
#include "core/InitGameState.hpp"
#include "enemies/EnemyManager.hpp"
#include "engine/Prefs.hpp"
#include "engine/World.hpp"
#include "inventory/InventoryHelmet.hpp"
#include "inventory/InventoryManager.hpp"
#include "inventory/ItemDropManager.hpp"
#include "levels/LevelManager.hpp"
#include "levels/PlayerDataManager.hpp"
#include "player/PlayerManager.hpp"
#include "support/TestWorld.hpp"
#include "ui/UI_LoadingPanel.hpp"
#include "ui/AbsUISingleton.hpp"
#include "ui/UI_NotificationPanel.hpp"
#include "weapons/GunWeaponBase.hpp"
#include "weapons/WeaponManager.hpp"

namespace flow_test {

// Writes "ENDED a->b", "LEVEL x", "STARTED b<-a", "BEGIN s", "GAMEPLAY_ENDED", "COMPLETED s",
// "PAUSED 1 0", "RESTARTED s", "SCENE a->b". It subscribes after every manager, so an event a
// manager sends from inside its listener is recorded before the event it reacts to.
class FlowRecorder : public ns_Brindle::AbsComponentHandler {
public:
  void initialize() override;
  void destroy() override;
  std::vector<std::string> take();  // the lines so far; clears them
  std::vector<std::string> lines;

private:
  void onEnded(const ns_Brindle::EventHash& a);
  void onLevel(const ns_Brindle::EventHash& a);
  void onStarted(const ns_Brindle::EventHash& a);
  void onBegin(const ns_Brindle::EventHash& a);
  void onGameplayEnded(const ns_Brindle::EventHash& a);
  void onCompleted(const ns_Brindle::EventHash& a);
  void onPaused(const ns_Brindle::EventHash& a);
  void onRestarted(const ns_Brindle::EventHash& a);
  void onScene(const ns_Brindle::EventHash& a);
};

// Hears ON_GAME_STATE_STARTED before every manager (listed right after the bus).
class EarlyStartHook : public ns_Brindle::AbsComponentHandler {
public:
  void initialize() override;
  void destroy() override;
  std::function<void(const std::string& a_strNewState)> onStarted;

private:
  void onStateStarted(const ns_Brindle::EventHash& a);
};

// Counts the returns of all enemies / drops.
class CountingEnemyManager : public ns_Brindle::EnemyManager {
public:
  void returnAllToPool() override { ++returns; }
  int returns = 0;
};
class CountingItemDropManager : public ns_Brindle::ItemDropManager {
public:
  void returnAllToPool() override { ++returns; }
  int returns = 0;
};

// The bare hands: a melee weapon without behaviour.
class TestMeleeWeapon : public ns_Brindle::WeaponBase {
public:
  TestMeleeWeapon() = default;
  TestMeleeWeapon(const TestMeleeWeapon&) = default;
};

// A panel of the pause type (the base panel only shows and hides its object).
class TestPausePanel : public ns_Brindle::AbsUISingleton {
public:
  void initialize() override {}
  void destroy() override {}
};

struct FlowOptions {
  std::shared_ptr<engine::InMemoryKeyValueStore> prefs;  // a fresh store when empty
  std::string user = "u1";
  bool registerHomeState = false;
  int sceneLoadFrames = 2;
};

class FlowTestWorld {
public:
  explicit FlowTestWorld(FlowOptions options = {});
  ~FlowTestWorld();
  FlowTestWorld(const FlowTestWorld&) = delete;
  FlowTestWorld& operator=(const FlowTestWorld&) = delete;

  // Runs the world's first scene ("Init") and steps until home is reached (at most 8 s).
  void startToHome();
  void step(int frames = 1) { world->stepFrames(frames, testing_support::kFrame); }
  void runSeconds(double seconds) { world->runFor(seconds, testing_support::kFrame); }
  // Completes the objectives of the current state, as the objective manager announces it.
  void completeCurrentGroup();
  std::string state() const { return ns_Brindle::GameStateMachine::GetCurrentState(); }
  // The clip the ambient voice plays, or "" when none plays.
  std::string ambientClip();
  std::string log() { return testing_support::logDump(*world); }
  bool loadingShown() const;
  std::string prefString(const std::string& key) const { return prefs->getString(key); }

  std::shared_ptr<engine::InMemoryKeyValueStore> prefs;
  std::shared_ptr<engine::platform::FakePlatform> platform;
  std::unique_ptr<engine::World> world;

  // Filled once "Init" is built.
  FlowRecorder* recorder = nullptr;
  EarlyStartHook* earlyHook = nullptr;
  ns_Brindle::LevelManager* levels = nullptr;
  ns_Brindle::GameManager* game = nullptr;
  ns_Brindle::GameStateMachine* machine = nullptr;
  ns_Brindle::InitGameState* initState = nullptr;
  ns_Brindle::SoundManager* sound = nullptr;
  ns_Brindle::UI_LoadingPanel* loading = nullptr;
  ns_Brindle::UI_NotificationPanel* notification = nullptr;
  engine::UIText* notificationTitle = nullptr;
  engine::UIText* notificationMsg = nullptr;
  TestPausePanel* pausePanel = nullptr;
  CountingEnemyManager* enemies = nullptr;
  CountingItemDropManager* drops = nullptr;
  ns_Brindle::PlayerController* player = nullptr;
  ns_Brindle::GunWeaponBase* fn57 = nullptr;
  ns_Brindle::GunWeaponBase* ak47 = nullptr;
  ns_Brindle::GunWeaponBase* shotgun = nullptr;
  ns_Brindle::InventoryHelmet* helmet = nullptr;
  ns_Brindle::InventoryItem* c4 = nullptr;
  ns_Brindle::InventoryItem* powerNode = nullptr;
  ns_Brindle::InventoryItem* bloodBags = nullptr;
};

// The catalogue the fixture uses:
//   Home_000 (menu, no ambient)   Cinematic1_000 (cinematic, next Level1_100)   Training_100 (checkpoint)
//   Level1_100 (PRE_REGISTERED: health 90, melee, FN57 20/5, secondary current; ambient "AmbientAudio"; at 1,0,1)
//   Level1_101 (LOAD_FROM_PREVIOUS)
//   Level1_102 (checkpoint, LOAD_FROM_PREVIOUS, save key _VELDRUN_LEVEL1_102, ambient if same)
//   Level1_103 (LOAD_FROM_PREVIOUS, always placed at 5,0,5; no ambient)   next Credits_000
//   Credits_000 (next Home_000)
std::vector<ns_Brindle::LevelData> makeCatalogue();

}  // namespace flow_test
