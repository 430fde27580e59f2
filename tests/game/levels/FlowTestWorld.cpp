/*
 * Builds a complete start-up scene in code for tests of the game flow, and turns the flow events
 * on the bus into lines of text. The constructor creates the world and defines its scenes;
 * startToHome() then runs "Init", whose builder creates the managers and fills the fixture's raw
 * pointers, and steps frames until home is up. From there a test drives the flow through
 * LevelManager or completeCurrentGroup(), steps the world, and reads state(), ambientClip() or the
 * recorder's lines. Level catalogue, scene names and saved-data entries refer to each other by
 * string or key, so they have to change together.
 */
#include "game/levels/FlowTestWorld.hpp"

#include "audio/PooledAudioSource.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameObjectManager.hpp"
#include "core/RegisteredGameObject.hpp"
#include "core/SystemManager.hpp"
#include "enemies/EnemyManager.hpp"
#include "engine/Audio.hpp"
#include "engine/Platform.hpp"
#include "engine/UI.hpp"
#include "inventory/InventoryBloodBags.hpp"
#include "inventory/InventoryC4.hpp"
#include "inventory/InventoryPowerNode.hpp"
#include "inventory/ItemDropManager.hpp"
#include "player/PlayerController.hpp"
#include "ui/LoadingCompany.hpp"
#include "ui/LoadingGame.hpp"
#include "ui/UIManager.hpp"
#include "ui/UI_ScreenFader.hpp"

using namespace ns_Brindle;

namespace flow_test {

// ---- recorder ------------------------------------------------------------------------------

void FlowRecorder::initialize() {
  // Each callback is bound to this object's address. Every subscription made here therefore needs
  // its counterpart in destroy(), with the same event type and the same method.
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_GAME_STATE_ENDED, EventCallback::Make<&FlowRecorder::onEnded>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_LEVEL_CHANGED, EventCallback::Make<&FlowRecorder::onLevel>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_GAME_STATE_STARTED, EventCallback::Make<&FlowRecorder::onStarted>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_GAMEPLAY_BEGIN, EventCallback::Make<&FlowRecorder::onBegin>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_GAMEPLAY_ENDED, EventCallback::Make<&FlowRecorder::onGameplayEnded>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_GAME_COMPLETED, EventCallback::Make<&FlowRecorder::onCompleted>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_GAME_PAUSED_TOGGLED, EventCallback::Make<&FlowRecorder::onPaused>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_LEVEL_RESTARTED, EventCallback::Make<&FlowRecorder::onRestarted>(this));
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_SCENE_CHANGED, EventCallback::Make<&FlowRecorder::onScene>(this));
}

// Builds each callback again from the same method and object instead of storing it from
// initialize(). A handler added to one list but not the other would stay subscribed after the
// recorder is gone, or be removed without ever having been added.
void FlowRecorder::destroy() {
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_GAME_STATE_ENDED, EventCallback::Make<&FlowRecorder::onEnded>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_LEVEL_CHANGED, EventCallback::Make<&FlowRecorder::onLevel>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_GAME_STATE_STARTED, EventCallback::Make<&FlowRecorder::onStarted>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_GAMEPLAY_BEGIN, EventCallback::Make<&FlowRecorder::onBegin>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_GAMEPLAY_ENDED,
                                EventCallback::Make<&FlowRecorder::onGameplayEnded>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_GAME_COMPLETED, EventCallback::Make<&FlowRecorder::onCompleted>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_GAME_PAUSED_TOGGLED, EventCallback::Make<&FlowRecorder::onPaused>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_LEVEL_RESTARTED, EventCallback::Make<&FlowRecorder::onRestarted>(this));
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_SCENE_CHANGED, EventCallback::Make<&FlowRecorder::onScene>(this));
}

// Swapping with an empty vector hands over the lines without copying them and leaves the recorder
// empty. Two calls in a row therefore return the events once and then an empty list, which lets a
// test look at just the events of its next step.
std::vector<std::string> FlowRecorder::take() {
  std::vector<std::string> out;
  out.swap(lines);
  return out;
}

// Writes the old state first and the new one after the arrow, so leaving home for training reads
// "ENDED Home_000->Training_100". Tests compare whole lines, so spacing and arrows are part of the
// format.
void FlowRecorder::onEnded(const EventHash& a) {
  lines.push_back("ENDED " + std::string(a.GetText(GameEventTypeConst::ID_OLD_GAME_STATE)) + "->" +
                  std::string(a.GetText(GameEventTypeConst::ID_NEW_GAME_STATE)));
}
void FlowRecorder::onLevel(const EventHash& a) {
  lines.push_back("LEVEL " + std::string(a.GetText(GameEventTypeConst::ID_NEW_LEVEL)));
}
// The order is reversed against onEnded(): the state that starts comes first and the arrow points
// back to where it came from, as in "STARTED Training_100<-Home_000".
void FlowRecorder::onStarted(const EventHash& a) {
  lines.push_back("STARTED " + std::string(a.GetText(GameEventTypeConst::ID_NEW_GAME_STATE)) + "<-" +
                  std::string(a.GetText(GameEventTypeConst::ID_OLD_GAME_STATE)));
}
void FlowRecorder::onBegin(const EventHash& a) {
  lines.push_back("BEGIN " + std::string(a.GetText(GameEventTypeConst::ID_NEW_GAME_STATE)));
}
void FlowRecorder::onGameplayEnded(const EventHash&) { lines.push_back("GAMEPLAY_ENDED"); }
void FlowRecorder::onCompleted(const EventHash& a) {
  lines.push_back("COMPLETED " + std::string(a.GetText(GameEventTypeConst::ID_GAME_STATE_ID)));
}
// std::to_string has no bool overload, so the flags are promoted to int and print as 1 or 0. A
// flag absent from the event counts as false: paused set and forced missing gives "PAUSED 1 0".
void FlowRecorder::onPaused(const EventHash& a) {
  lines.push_back("PAUSED " + std::to_string(a.GetBool(GameEventTypeConst::ID_GAME_PAUSED).value_or(false)) + " " +
                  std::to_string(a.GetBool(GameEventTypeConst::ID_PAUSE_FORCED).value_or(false)));
}
void FlowRecorder::onRestarted(const EventHash& a) {
  lines.push_back("RESTARTED " + std::string(a.GetText(GameEventTypeConst::ID_LEVEL_TYPE)));
}
void FlowRecorder::onScene(const EventHash& a) {
  lines.push_back("SCENE " + std::string(a.GetText(GameEventTypeConst::ID_OLD_SCENE_NAME)) + "->" +
                  std::string(a.GetText(GameEventTypeConst::ID_NEW_SCENE_NAME)));
}

void EarlyStartHook::initialize() {
  EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_GAME_STATE_STARTED,
                            EventCallback::Make<&EarlyStartHook::onStateStarted>(this));
}

void EarlyStartHook::destroy() {
  EventManager::UnsubscribeFrom(GAME_EVENT_TYPE::ON_GAME_STATE_STARTED,
                                EventCallback::Make<&EarlyStartHook::onStateStarted>(this));
}

// The handler is optional. The check is needed because calling an empty std::function throws
// std::bad_function_call, and the hook is subscribed in every world whether or not a test sets
// onStarted.
void EarlyStartHook::onStateStarted(const EventHash& a) {
  if (onStarted) onStarted(std::string(a.GetText(GameEventTypeConst::ID_NEW_GAME_STATE)));
}

// ---- catalogue ----------------------------------------------------------------------------------

namespace {

// Gives a sublevel the defaults the catalogue shares: full data of 100 health and bare hands, and
// no ambient clip unless one is passed. The fields not set here, such as the load type and the
// player position, keep the defaults of SubLevelData until makeCatalogue() overrides them.
SubLevelData subLevel(std::string name, PLAYER_STATE state, AUDIO_PLAY_CRITERIA criteria, std::string clip = {}) {
  SubLevelData s;
  s.m_strSubLevelName = std::move(name);
  s.m_PlayerStateOnStart = state;
  s.m_AmbientAudPlayCriteria = criteria;
  s.m_strLvlSpecificAmbientAudioClipID = std::move(clip);
  s.m_SavedData.m_iPlayerHealth = 100;
  s.m_SavedData.m_WeaponInventory.m_MeleeWeaponInfo.m_WeaponType = WEAPON_TYPE::UNARMED;
  return s;
}

// Uses one name for both the level and its scene, so each level in the catalogue needs a scene of
// the same name defined in the constructor. The name is copied before it is moved; swapping those
// two lines would leave the level name with a moved-from string.
LevelData level(std::string name, std::string next, std::vector<SubLevelData> subs) {
  LevelData l;
  l.m_strLevelName = name;
  l.m_strSceneName = std::move(name);
  l.m_strLoadNextLevelOnComplete = std::move(next);
  l.m_lstSubLevels = std::move(subs);
  return l;
}

// Describes one value of the player data: its key, its type and the flag that it is saved to the
// device. The type has to fit what is stored under the key, for example a string for a level id
// and an int for a counter.
PlayerDataEntry entry(PLAYER_KEYS key, EntryType type) {
  PlayerDataEntry e;
  e.m_PlayerKeyType = key;
  e.m_EntryType = type;
  e.m_bIsSavedIntoDeviceData = true;
  return e;
}

}  // namespace

// State ids are the level name, an underscore and the sublevel name, so sublevel "100" of "Level1"
// is "Level1_100". The next-level strings use this full form and must name an entry that exists
// here.
std::vector<LevelData> makeCatalogue() {
  using P = PLAYER_STATE;
  using A = AUDIO_PLAY_CRITERIA;
  using L = SUB_LEVEL_SAVE_LOAD_DATA_TYPE;

  SubLevelData home = subLevel("000", P::MENU_SELECTION, A::DONT_PLAY_AUDIO);
  home.m_bUsePlayerPosition = true;
  SubLevelData cinematic = subLevel("000", P::CINEMATIC, A::DONT_PLAY_AUDIO);
  SubLevelData training = subLevel("100", P::IN_GAME_MOVEMENT, A::PLAY_NEW_AUDIO, "DefaultAmbient");
  training.m_bIsCheckpointLevel = true;
  training.m_v3PlayerPosition = {2, 0, 2};

  SubLevelData l100 = subLevel("100", P::IN_GAME_MOVEMENT, A::PLAY_NEW_AUDIO, "AmbientAudio");
  l100.m_v3PlayerPosition = {1, 0, 1};
  // These values differ from the defaults of subLevel() on purpose of contrast: health 90 instead
  // of 100, and a secondary weapon with 20 bullets in total and 5 in the first magazine. A test
  // can thus tell loaded data from defaults.
  l100.m_SavedData.m_iPlayerHealth = 90;
  l100.m_SavedData.m_WeaponInventory.m_SecondaryWeaponInfo.m_WeaponType = WEAPON_TYPE::FN57;
  l100.m_SavedData.m_WeaponInventory.m_SecondaryWeaponInfo.m_iTotalBulletsCount = 20;
  l100.m_SavedData.m_WeaponInventory.m_SecondaryWeaponInfo.m_iBulletInFirstMag = 5;
  l100.m_SavedData.m_WeaponInventory.m_CurrentWeaponCateogoryType = WEAPON_CATEGORY_TYPE::SECONDARY;
  // Names no clip of its own, because its criteria continue whatever the previous sublevel was
  // playing.
  SubLevelData l101 = subLevel("101", P::IN_GAME_MOVEMENT, A::CONTINUE_LAST_AUDIO);
  l101.m_LoadDataType = L::LOAD_FROM_PREVIOUS_LEVEL;
  // Carries the same clip id as sublevel 100, so coming from there meets the "if same" case.
  // Changing one of the two ids would turn this into the other case.
  SubLevelData l102 = subLevel("102", P::IN_GAME_MOVEMENT, A::CONTINUE_LAST_AUDIO_IF_SAME, "AmbientAudio");
  l102.m_LoadDataType = L::LOAD_FROM_PREVIOUS_LEVEL;
  l102.m_bIsCheckpointLevel = true;
  // This key must also be among the player data entries that the "Init" builder declares, where it
  // is listed as a string.
  l102.m_SubLevelSaveEntryType = PLAYER_KEYS::_VELDRUN_LEVEL1_102;
  l102.m_v3PlayerPosition = {3, 0, 3};
  SubLevelData l103 = subLevel("103", P::IN_GAME_HALTED, A::DONT_PLAY_AUDIO);
  l103.m_LoadDataType = L::LOAD_FROM_PREVIOUS_LEVEL;
  // The position of 102 is given without this flag, while 103 sets it, so the catalogue covers
  // both ways of placing the player.
  l103.m_bUsePlayerPosition = true;
  l103.m_v3PlayerPosition = {5, 0, 5};

  return {level("Home", "", {home}),
          level("Cinematic1", "Level1_100", {cinematic}),
          level("Training", "Home_000", {training}),
          level("Level1", "Credits_000", {l100, l101, l102, l103}),
          level("Credits", "Home_000", {subLevel("000", P::CINEMATIC, A::DONT_PLAY_AUDIO)})};
}

// ---- world ----------------------------------------------------------------------------------------

FlowTestWorld::FlowTestWorld(FlowOptions options) {
  testing_support::registerAllTypes();
  // A test may pass its own store, either filled beforehand or shared by two worlds in turn to
  // check what survives a restart. The pointer is kept in the fixture as well as in the config,
  // because prefString() reads from it.
  prefs = options.prefs ? options.prefs : std::make_shared<engine::InMemoryKeyValueStore>();
  engine::WorldConfig config;
  config.prefs = prefs;
  config.defaultSceneLoadFrames = options.sceneLoadFrames;
  platform = std::make_shared<engine::platform::FakePlatform>();
  // The user is set before the world is created. The saved keys carry it as a prefix: user "u1"
  // gives "u1_VELDRUN_CHECKPOINT_LEVEL".
  platform->setUser(options.user);
  config.platform = platform;
  world = std::make_unique<engine::World>(config);

  // The template is made outside "Init" because the sound manager only needs it as a prefab for
  // its voices. The AudioSource is added before the PooledAudioSource on the same object.
  engine::SceneObject& voiceTemplate = world->createTemplate("Voice");
  voiceTemplate.addComponent<engine::AudioSource>();
  PooledAudioSource* voice = &voiceTemplate.addComponent<PooledAudioSource>();

  for (const char* scene : {"Home", "Cinematic1", "Training", "Level1", "Credits"}) {
    std::string name = scene;
    // The name is captured by value because the builder runs when the scene loads, long after this
    // loop variable is gone.
    world->defineScene(name, [name](engine::SceneBuilder& b) { b.object(name + "Marker"); });
  }

  // Copied out of the options, which are a constructor parameter and no longer exist when the
  // builder below runs.
  const bool registerHome = options.registerHomeState;
  // Runs when "Init" is loaded, not here, so every raw pointer it fills is null until
  // startToHome() has been called. It captures this, so the fixture has to stay at its address;
  // its deleted copy operations see to that.
  world->defineScene("Init", [this, voice, registerHome](engine::SceneBuilder& b) {
    engine::SceneObject& root = b.object("System");
    auto& bus = b.object("Bus", &root).addComponent<EventManager>();

    auto& data = b.object("PlayerData", &root).addComponent<PlayerDataManager>();
    // Declares the values the player data knows about: the last checkpoint, the count of finished
    // games, and the save of sublevel 102. A sublevel with a new save key needs an entry here too.
    data.m_lstPlayerDataEntries = {entry(PLAYER_KEYS::_VELDRUN_CHECKPOINT_LEVEL, EntryType::EntryType_STRING),
                                   entry(PLAYER_KEYS::_VELDRUN_GAMES_COMPLETED, EntryType::EntryType_INT),
                                   entry(PLAYER_KEYS::_VELDRUN_LEVEL1_102, EntryType::EntryType_STRING)};
    auto& registry = b.object("Registry", &root).addComponent<GameObjectManager>();

    sound = &b.object("Sound", &root).addComponent<SoundManager>();
    sound->m_ManagedAudioSrcPrefab = voice;
    // Has to include the ambient ids that makeCatalogue() uses, "AmbientAudio" and
    // "DefaultAmbient".
    testing_support::addClips(*sound, {"AudClip_AlertAmbient", "AmbientAudio", "DefaultAmbient", "CursorClick"}, 30.0);

    levels = &b.object("Levels", &root).addComponent<LevelManager>();
    levels->m_lstLevelData = makeCatalogue();

    engine::SceneObject& gameObject = b.object("Game", &root);
    game = &gameObject.addComponent<GameManager>();
    game->m_colOutlineHighlighterSelected = {0.2f, 1.0f, 0.2f, 1.0f};

    // Panels.
    auto& ui = b.object("UI", &gameObject).addComponent<UIManager>();
    engine::SceneObject& hud = b.object("HUD", &root);
    engine::SceneObject& loadingObject = b.object("Loading", &hud, false);
    loading = &loadingObject.addComponent<UI_LoadingPanel>();
    loading->m_UIType = UI_TYPE::LOADING_PANEL;
    loading->m_UICategoryType = UI_CATEGORY::UI_SYSTEM;
    auto& company = b.object("Company", &loadingObject, false).addComponent<LoadingCompany>();
    company.m_strLoadingPanelID = "LoadingCompany";
    auto& gamePage = b.object("GamePage", &loadingObject, false).addComponent<LoadingGame>();
    gamePage.m_strLoadingPanelID = "LoadingGame";
    loading->m_lstLoadingBase = {&company, &gamePage};

    engine::SceneObject& noteObject = b.object("Notification", &hud, false);
    notification = &noteObject.addComponent<UI_NotificationPanel>();
    notification->m_UIType = UI_TYPE::NOTIFICATION_PANEL;
    notification->m_UICategoryType = UI_CATEGORY::UI_SYSTEM;
    notificationTitle = &b.object("Title", &noteObject).addComponent<engine::UIText>();
    notificationMsg = &b.object("Msg", &noteObject).addComponent<engine::UIText>();
    notification->m_txtTitle = notificationTitle;
    notification->m_txtMsg = notificationMsg;

    engine::SceneObject& faderObject = b.object("Fader", &hud, false);
    auto& fader = faderObject.addComponent<UI_ScreenFader>();
    fader.m_UIType = UI_TYPE::SCREEN_FADER;
    fader.m_imgFader = &faderObject.addComponent<engine::UIImage>();

    pausePanel = &b.object("Pause", &hud, false).addComponent<TestPausePanel>();
    pausePanel->m_UIType = UI_TYPE::PAUSE_PANEL;
    // Each panel carries its own UI type, set above. A new panel needs a type of its own and a
    // place in this list, or the UI manager is not told about it.
    ui.m_lstUISingletonInstances = {loading, notification, &fader, pausePanel};

    enemies = &b.object("Enemies", &gameObject).addComponent<CountingEnemyManager>();
    drops = &b.object("Drops", &gameObject).addComponent<CountingItemDropManager>();

    // Weapons of the rig.
    engine::SceneObject& weaponsObject = b.object("Weapons", &gameObject);
    auto& weapons = weaponsObject.addComponent<WeaponManager>();
    // The rig needs a weapon for each type the catalogue hands out: UNARMED, the default in
    // subLevel(), and FN57 from Level1_100. The other two guns give the tests a choice of
    // primaries.
    auto& hands = b.object("Unarmed", &weaponsObject).addComponent<TestMeleeWeapon>();
    hands.m_WeaponType = WEAPON_TYPE::UNARMED;
    hands.m_WeaponCategoryType = WEAPON_CATEGORY_TYPE::MELEE;
    // Returns the address of a component that lives in the scene, so the pointer stays usable
    // after the lambda ends. The three guns differ just in name, type and category.
    auto gun = [&](const char* name, WEAPON_TYPE type, WEAPON_CATEGORY_TYPE category) {
      auto& g = b.object(name, &weaponsObject).addComponent<GunWeaponBase>();
      g.m_WeaponType = type;
      g.m_WeaponCategoryType = category;
      return &g;
    };
    fn57 = gun("FN57", WEAPON_TYPE::FN57, WEAPON_CATEGORY_TYPE::SECONDARY);
    ak47 = gun("AK47", WEAPON_TYPE::AK47, WEAPON_CATEGORY_TYPE::PRIMARY);
    shotgun = gun("Shotgun", WEAPON_TYPE::SHOTGUN1, WEAPON_CATEGORY_TYPE::PRIMARY);
    weapons.m_lstWeapons = {&hands, fn57, ak47, shotgun};

    // Carried items.
    engine::SceneObject& inventoryObject = b.object("Inventory", &gameObject);
    auto& inventory = inventoryObject.addComponent<InventoryManager>();
    helmet = &b.object("Helmet", &inventoryObject).addComponent<InventoryHelmet>();
    c4 = &b.object("C4", &inventoryObject).addComponent<InventoryC4>();
    // C4 and blood bags may be carried in numbers, while helmet and power node keep their default
    // carry type, so the inventory holds items of both settings.
    c4->m_ItemCarryType = InventoryItem::ITEM_CARRY_TYPE::CAN_CARRY_MULTIPLE;
    powerNode = &b.object("PowerNode", &inventoryObject).addComponent<InventoryPowerNode>();
    bloodBags = &b.object("BloodBags", &inventoryObject).addComponent<InventoryBloodBags>();
    bloodBags->m_ItemCarryType = InventoryItem::ITEM_CARRY_TYPE::CAN_CARRY_MULTIPLE;
    inventory.m_lstPreDefinedInventoryItems = {helmet, c4, powerNode, bloodBags};

    // The player.
    engine::SceneObject& playerRoot = b.object("PlayerRoot", &root);
    auto& parentReg = playerRoot.addComponent<RegisteredGameObject>();
    parentReg.m_strRegisteredID = "PlayerRoot";
    parentReg.m_bIsManagedExternally = true;
    engine::SceneObject& playerObject = b.object("Player", &playerRoot);
    auto& playerReg = playerObject.addComponent<RegisteredGameObject>();
    playerReg.m_strRegisteredID = "Player";
    playerReg.m_bIsManagedExternally = true;
    auto& controller = playerObject.addComponent<PlayerController>();
    controller.m_RegisteredParentGameObj = &parentReg;
    controller.m_RegisteredGameObj = &playerReg;
    player = &controller;
    auto& players = b.object("Players", &gameObject).addComponent<PlayerManager>();
    players.m_PlayerController = &controller;

    // These managers are handed to the gameplay manager and are left out of the system manager's
    // list below. A manager belongs in one of the two lists, not in both.
    game->m_lstComponentsManaged = {&ui, enemies, drops, &weapons, &inventory, &players};

    engine::SceneObject& machineObject = b.object("StateMachine", &root);
    machine = &machineObject.addComponent<GameStateMachine>();
    // Must equal the id given to initState below, since the machine is told its start state by
    // name.
    machine->m_strStartState = "INIT";
    machine->m_bAllowTransitionToSelf = true;
    initState = &b.object("State_INIT", &machineObject).addComponent<InitGameState>();
    initState->m_strStateID = "INIT";
    machine->m_lstRegisteredManagedStates = {initState};
    // Without the option no state object is registered for home, yet the flow still reaches
    // "Home_000" as an id; startToHome() waits for that id in both cases.
    if (registerHome) {
      auto& homeState = b.object("State_Home", &machineObject).addComponent<HomeGameState>();
      homeState.m_strStateID = "Home_000";
      machine->m_lstRegisteredManagedStates.emplace_back(&homeState);
    }

    recorder = &b.object("Recorder", &root).addComponent<FlowRecorder>();
    earlyHook = &b.object("EarlyHook", &root).addComponent<EarlyStartHook>();
    // The order is significant. The bus leads because the others subscribe through it, the early
    // hook follows so that it hears events before the managers, and the recorder comes after them.
    // The state machine is last, so that everything is listening when it enters its first state.
    root.addComponent<SystemManager>().m_lstComponentsManaged = {&bus, earlyHook, &data,    sound, &registry,
                                                                 levels, game,      recorder, machine};
  });
}

// Shuts the world down in the body, while the preference store and the platform are still alive as
// members. The component pointers of the fixture must not be used after this.
FlowTestWorld::~FlowTestWorld() {
  if (world) world->shutdown();
}

// Waits for two things, because the state id can already be home while the loading panel is still
// up. The limit is 8 * 64 = 512 frames, the 8 seconds the header promises. The function returns
// either way, so a start that never arrives shows in state().
void FlowTestWorld::startToHome() {
  world->start("Init");
  world->runUntil([this] { return state() == "Home_000" && !loadingShown(); }, 8 * 64, testing_support::kFrame);
}

// Names the current state as the old one, since it is the state whose objectives are finished. The
// event carries no target; where the flow goes next follows from the catalogue, for example from
// Cinematic1_000 to Level1_100.
void FlowTestWorld::completeCurrentGroup() {
  EventHash& args = EventManager::GetEventHashtable();
  args.AddText(GameEventTypeConst::ID_OLD_GAME_STATE, state());
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_OBJECTIVE_GROUP_COMPLETED, args);
}

// Tests each link before using the next: the sound manager is null before "Init" is built, there
// may be no ambient voice, and a voice may be stopped or have no clip. All of these give an empty
// result.
std::string FlowTestWorld::ambientClip() {
  PooledAudioSource* v = sound ? sound->getCurrentlyPlayingAudSrc("AudSrc_AmbientDefault") : nullptr;
  if (!v || !v->AudSrc() || !v->AudSrc()->isPlaying() || !v->AudSrc()->clip()) return {};
  return v->AudSrc()->clip()->name;
}

// Before "Init" is built there is no panel, and the answer is false.
bool FlowTestWorld::loadingShown() const { return loading && loading->object().activeSelf(); }

}  // namespace flow_test
