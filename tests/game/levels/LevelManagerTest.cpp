/*
 * Drives the level catalogue through a simulated game and checks it from outside, by the current
 * state name, the player's position and state, the stored preferences, the recorded event lines
 * and the log. Fixture tests begin at Home with an emptied recorder; goTo enters a named state,
 * and complete finishes the current objective group so that LevelManager picks the next one. The
 * restore tests fill the store before they build a world, because saved text is read during
 * start-up. The last tests load a catalogue from JSON and run one transition inside another.
 */
#include <algorithm>
// The level catalogue: moves between states, advancing, checkpoints, saving and restoring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.hpp"
#include "core/GameEventTypeConst.hpp"
#include "core/GameManager.hpp"
#include "engine/Json.hpp"
#include "engine/SceneLoader.hpp"
#include "game/levels/FlowTestWorld.hpp"
#include "levels/LevelManager.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;
using testing_support::logCount;
using testing_support::logHas;

namespace {

// A stored key is the user name followed by the key's name, here "u1" plus "_VELDRUN_LEVEL1_102".
// The restore tests write under it before a world exists, so the prefix must match the user that
// start-up selects, or the text would not be found.
constexpr const char* kSaveKey = "u1_VELDRUN_LEVEL1_102";
constexpr const char* kCheckpointKey = "u1_VELDRUN_CHECKPOINT_LEVEL";

engine::Vec3 playerPosition() { return PlayerManager::GetPosition(); }

// Compares the ground position only; the height y takes no part.
void expectAt(engine::Vec3 p, float x, float z) {
  EXPECT_FLOAT_EQ(p.x, x);
  EXPECT_FLOAT_EQ(p.z, z);
}

class LevelManagerTest : public ::testing::Test {
protected:
  // Start-up records events of its own, so they are taken out here and each test sees only what it
  // causes. A failed ASSERT in SetUp keeps the test body from running.
  void SetUp() override {
    flow.startToHome();
    ASSERT_EQ(flow.state(), "Home_000") << flow.log();
    flow.recorder->take();
  }
  // Time has to pass before the state is checked, since a move to another level is not finished
  // when GoToLevel returns. The recorder is emptied last, so a later take() holds nothing of this
  // move. The ASSERT leaves only this helper; the calling test goes on.
  void goTo(const std::string& state) {
    EXPECT_TRUE(LevelManager::GoToLevel(state));
    flow.runSeconds(0.25);
    ASSERT_EQ(flow.state(), state) << flow.log();
    flow.recorder->take();
  }
  // Adds running time for moves that must load something. Tests that check what happens inside the
  // completion itself call flow.completeCurrentGroup() directly.
  void complete() {
    flow.completeCurrentGroup();
    flow.runSeconds(0.25);
  }
  // Gives a reference into the manager's own list, so a write changes what the next entry into
  // that state uses. Positions count from 0: sub(3, 2) is Level1_102.
  SubLevelData& sub(std::size_t level, std::size_t index) {
    return flow.levels->m_lstLevelData[level].m_lstSubLevels[index];
  }

  flow_test::FlowTestWorld flow;
};

TEST_F(LevelManagerTest, EmptyNameStartsANewGameAndUnknownNamesDoNothing) {
  EXPECT_TRUE(LevelManager::GoToLevel(""));
  flow.runSeconds(0.25);
  EXPECT_EQ(flow.state(), "Cinematic1_000");
  flow.recorder->take();
  EXPECT_EQ(LevelManager::CurrentLevelName(), "Cinematic1");
  EXPECT_EQ(LevelManager::CurrentSubLevelName(), "000");

  // The three refused names each fail at a different point: unknown level, known level with an
  // unknown sub level, and no second part at all.
  EXPECT_FALSE(LevelManager::GoToLevel("Level9_100"));
  EXPECT_TRUE(logHas(*flow.world, "LevelManager::GoToLevel:: The current level data with name 'Level9' could not be found"));
  // The lower-case "level1" still finds its level, so the message is about the sub level '999'.
  EXPECT_FALSE(LevelManager::GoToLevel("level1_999"));
  EXPECT_TRUE(logHas(*flow.world, "LevelManager::GoToLevel:: The current sub level data with name '999' could not be found"));
  EXPECT_FALSE(LevelManager::GoToLevel("NoUnderscore"));
  // The recorder was emptied after the move to Cinematic1_000, so an empty list here proves that
  // no refused call announced anything.
  EXPECT_TRUE(flow.recorder->take().empty());
  EXPECT_EQ(flow.state(), "Cinematic1_000");

  LevelData* level = nullptr;
  SubLevelData* subLevel = nullptr;
  ASSERT_TRUE(LevelManager::GetLevelAndSubLevelDataFromName("LEVEL1_102", level, subLevel));  // case ignored
  // These indexes count from 1: the same state sits at list positions [3] and [2].
  EXPECT_EQ(level->LevelDataIndex(), 4);
  EXPECT_EQ(subLevel->SubLevelDataIndex(), 3);
}

TEST_F(LevelManagerTest, AdvancingWithinALevelKeepsThePlayerWhereItWasAndLoadsNothing) {
  goTo("Level1_100");
  expectAt(playerPosition(), 1, 1);  // entering a level places the player
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);
  // A spot that none of the states visited here uses, so a player who was left alone can be told
  // from one who was placed.
  PlayerManager::SetPosition({9, 0, 9});

  flow.completeCurrentGroup();  // all of it inside the call: nothing to load
  EXPECT_EQ(flow.state(), "Level1_101");
  // Comparing the whole list fixes the order, with the old state ending before the new one begins,
  // and also proves that nothing else was announced.
  EXPECT_EQ(flow.recorder->take(), (std::vector<std::string>{"ENDED Level1_100->Level1_101", "BEGIN Level1_101",
                                                             "STARTED Level1_101<-Level1_100"}));
  expectAt(playerPosition(), 9, 9);
  EXPECT_EQ(flow.enemies->returns, 1);  // only the level change from home returned the pools

  complete();  // into the checkpoint: not forced, so the player stays too
  expectAt(playerPosition(), 9, 9);
  // Entering the checkpoint returns the pools although the level stays the same, so the count goes
  // from 1 to 2 while the player is not moved.
  EXPECT_EQ(flow.enemies->returns, 2);
  EXPECT_EQ(flow.drops->returns, 2);

  complete();  // 103 always places the player
  EXPECT_EQ(flow.state(), "Level1_103");
  expectAt(playerPosition(), 5, 5);
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_HALTED);
  // Placing the player and returning the pools are separate decisions: 103 does the first without
  // the second.
  EXPECT_EQ(flow.enemies->returns, 2);

  goTo("Level1_101");  // going back places the player
  expectAt(playerPosition(), 0, 0);
}

TEST_F(LevelManagerTest, LastSubLevelGoesToTheNextLevelOrHome) {
  goTo("Level1_103");
  complete();
  // 103 is the last sub level of Level1, so the next state comes from the level's
  // m_strLoadNextLevelOnComplete.
  EXPECT_EQ(flow.state(), "Credits_000");

  // Entry 2 is the Training level. With no next level named, completing its last sub level falls
  // back to Home.
  flow.levels->m_lstLevelData[2].m_strLoadNextLevelOnComplete = "";
  goTo("Training_100");
  complete();
  EXPECT_EQ(flow.state(), "Home_000");
}

TEST_F(LevelManagerTest, CompletingTheCreditsClearsTheCheckpointAndCountsTheGameOnce) {
  // Sets a checkpoint first so that its clearing can be seen; the next line shows that the setter
  // writes to the store at once.
  LevelManager::SetLastCheckpointLevel("Level1_102");
  ASSERT_EQ(flow.prefString(kCheckpointKey), "Level1_102");
  goTo("Credits_000");
  // No time runs between this call and the checks below, so the checkpoint is cleared and the game
  // counted within the completion, not on arrival at Home.
  flow.completeCurrentGroup();
  const auto lines = flow.recorder->take();
  // The count must be exactly 1: a second completion of the credits would also raise the stored
  // number of completed games twice.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "COMPLETED Credits_000"), 1);
  EXPECT_EQ(LevelManager::LastCheckpointLevel(), "");
  EXPECT_EQ(flow.prefString(kCheckpointKey), "");
  EXPECT_EQ(flow.prefs->getInt("u1_VELDRUN_GAMES_COMPLETED"), 1);
  flow.runSeconds(0.25);
  EXPECT_EQ(flow.state(), "Home_000");
}

TEST_F(LevelManagerTest, CompletionOfAStateThatIsNotCurrentIsIgnored) {
  goTo("Level1_100");
  EventHash& args = EventManager::GetEventHashtable();
  // The completion is built by hand and names Home_000 while Level1_100 is current. The manager
  // compares the two names, so a late or repeated completion cannot push the game on from the
  // wrong state.
  args.AddText(GameEventTypeConst::ID_OLD_GAME_STATE, "Home_000");
  EventManager::Dispatch(GAME_EVENT_TYPE::ON_OBJECTIVE_GROUP_COMPLETED, args);
  flow.runSeconds(0.25);
  EXPECT_EQ(flow.state(), "Level1_100");
  EXPECT_TRUE(logHas(*flow.world, "'Home_000' is not the current state 'Level1_100'; the completion is ignored"));
}

TEST_F(LevelManagerTest, AmbientSoundFollowsEachSubLevelsRule) {
  goTo("Level1_100");  // play new
  EXPECT_EQ(flow.ambientClip(), "AmbientAudio");
  EXPECT_EQ(GameManager::CurrentLvlAmbientAudio(), "AmbientAudio");
  // The pointer is kept because the clip name alone could not show a restart: the same clip on
  // another voice would read the same.
  PooledAudioSource* voice = flow.sound->getCurrentlyPlayingAudSrc("AudSrc_AmbientDefault");
  complete();  // continue
  complete();  // continue if the same clip: the voice plays on untouched
  EXPECT_EQ(flow.sound->getCurrentlyPlayingAudSrc("AudSrc_AmbientDefault"), voice);
  EXPECT_EQ(flow.ambientClip(), "AmbientAudio");
  complete();  // no ambient
  EXPECT_EQ(flow.ambientClip(), "");
  EXPECT_EQ(GameManager::CurrentLvlAmbientAudio(), "");
  // 102 left the voice alone earlier, but 103 has since emptied the current clip name, so the same
  // rule now starts the clip.
  goTo("Level1_102");  // a different clip was current: played anew
  EXPECT_EQ(flow.ambientClip(), "AmbientAudio");
}

TEST_F(LevelManagerTest, CheckpointStoresTheStateAtCompletionAndAContinueAfterARestartRestoresIt) {
  goTo("Level1_100");
  // These four values are what Level1_100 itself sets on entry. The values set below all differ
  // from them, so the later checks can tell live data from authored data.
  EXPECT_EQ(PlayerManager::HealthMeter(), 90);
  EXPECT_EQ(WeaponManager::CurrentWeaponType(), WEAPON_TYPE::FN57);
  EXPECT_EQ(flow.fn57->TotalBullets(), 20);
  EXPECT_EQ(flow.fn57->BulletCountInFirstMag(), 5);

  // What the player does in 100.
  WeaponManager::SetCurrentWeaponInCategory(WEAPON_CATEGORY_TYPE::PRIMARY, WEAPON_TYPE::AK47);
  // The total comes first, then the rounds in the first magazine: 25 and 7 return as
  // m_iTotalBulletsCount and m_iBulletInFirstMag below.
  WeaponManager::SetBulletCountInWeapon(WEAPON_TYPE::AK47, 25, 7);
  WeaponManager::SetBulletCountInWeapon(WEAPON_TYPE::FN57, 13, 3);
  // Makes the AK47's category the current one, which the saved text records as 2.
  WeaponManager::SetCategoryAsCurrent(WEAPON_CATEGORY_TYPE::PRIMARY);
  flow.helmet->SetItemsInInventory(1);
  flow.helmet->SetCurrentStrength(27);
  flow.c4->SetItemsInInventory(2);
  flow.powerNode->SetItemsInInventory(1);
  flow.bloodBags->SetItemsInInventory(3);
  PlayerManager::SetHealthMeter(73);
  complete();
  ASSERT_EQ(flow.state(), "Level1_101");
  EXPECT_EQ(PlayerManager::HealthMeter(), 73);  // taken over from the live game
  EXPECT_EQ(flow.ak47->TotalBullets(), 25);

  // And in 101, up to the moment of completion.
  PlayerManager::SetHealthMeter(64);
  // Health goes from 73 to 64 and C4 from 2 to 1 after 101 was entered. The saved text must show
  // 64 and 1, which proves that it is taken at completion and not on entry.
  flow.c4->SetItemsInInventory(1);
  complete();
  ASSERT_EQ(flow.state(), "Level1_102");
  EXPECT_EQ(LevelManager::LastCheckpointLevel(), "Level1_102");
  EXPECT_EQ(flow.prefString(kCheckpointKey), "Level1_102");
  // The text is compared whole, so field names, their order and the enumeration numbers are all
  // part of the stored format. Here 1 is UNARMED, 4 is AK47, 3 is FN57 and category 2 is PRIMARY.
  // A renamed field would no longer be found in records already on a device.
  const std::string expected =
      R"({"m_WeaponInventory":{"m_MeleeWeaponInfo":{"m_WeaponType":1,"m_iTotalBulletsCount":0,"m_iBulletInFirstMag":0},)"
      R"("m_PrimaryWeaponInfo":{"m_WeaponType":4,"m_iTotalBulletsCount":25,"m_iBulletInFirstMag":7},)"
      R"("m_SecondaryWeaponInfo":{"m_WeaponType":3,"m_iTotalBulletsCount":13,"m_iBulletInFirstMag":3},)"
      R"("m_CurrentWeaponCateogoryType":2},"m_ItemInventory":{"m_HelmetStructure":{"m_iHelmetStrength":27,)"
      R"("m_bIsHelmetCarried":true},"m_iPowerNodeCount":1,"m_iC4Count":1,"m_iBloodBagCount":3},"m_iPlayerHealth":64})";
  EXPECT_EQ(flow.prefString(kSaveKey), expected);
  // The state is durable before the checkpoint names it, so a stop between the two writes loses nothing.
  const auto& order = flow.prefs->setLog();
  // Searches from the back, since a key can be written more than once. base() points one past the
  // element found, so for a log of A, B, A the last A gives 3. Both keys are shifted alike, so the
  // comparison still holds.
  auto lastWrite = [&](const std::string& key) { return std::find(order.rbegin(), order.rend(), key).base(); };
  EXPECT_LT(lastWrite(kSaveKey) - order.begin(), lastWrite(kCheckpointKey) - order.begin());

  // The program ends; a new one starts on the same store and continues.
  std::shared_ptr<engine::InMemoryKeyValueStore> store = flow.prefs;
  // The managers are reached through static calls, so the first world is shut down before the
  // second is built. The fixture's object itself lives until the test ends.
  flow.world->shutdown();
  flow_test::FlowOptions options;
  // Only the store passes from one run to the next, so whatever the second world restores must
  // have come through the preferences.
  options.prefs = store;
  flow_test::FlowTestWorld second(options);
  second.startToHome();
  ASSERT_EQ(LevelManager::LastCheckpointLevel(), "Level1_102");
  EXPECT_TRUE(GameManager::OnContinueFromLastSavedSelected());
  second.runSeconds(0.5);
  ASSERT_EQ(second.state(), "Level1_102");
  EXPECT_EQ(PlayerManager::HealthMeter(), 64);
  EXPECT_EQ(WeaponManager::GetWeaponInCategory(WEAPON_CATEGORY_TYPE::MELEE), WEAPON_TYPE::UNARMED);
  EXPECT_EQ(WeaponManager::GetWeaponInCategory(WEAPON_CATEGORY_TYPE::PRIMARY), WEAPON_TYPE::AK47);
  EXPECT_EQ(WeaponManager::GetWeaponInCategory(WEAPON_CATEGORY_TYPE::SECONDARY), WEAPON_TYPE::FN57);
  EXPECT_EQ(WeaponManager::CurrentWeaponCategoryType(), WEAPON_CATEGORY_TYPE::PRIMARY);
  EXPECT_EQ(second.ak47->TotalBullets(), 25);
  EXPECT_EQ(second.ak47->BulletCountInFirstMag(), 7);
  EXPECT_EQ(second.fn57->TotalBullets(), 13);
  EXPECT_EQ(second.fn57->BulletCountInFirstMag(), 3);
  // The helmet is saved as a carried flag and a strength, not as a count; the flag comes back as
  // one item in the inventory.
  EXPECT_EQ(second.helmet->ItemsInInventory(), 1);
  EXPECT_EQ(second.helmet->CurrentStrength(), 27);
  EXPECT_EQ(second.c4->ItemsInInventory(), 1);
  EXPECT_EQ(second.powerNode->ItemsInInventory(), 1);
  EXPECT_EQ(second.bloodBags->ItemsInInventory(), 3);
}

TEST_F(LevelManagerTest, RestartOfACheckpointAppliesItsStatePlacesThePlayerAndReturnsThePools) {
  LevelManager::SetLastCheckpointLevel("Level1_102");
  // Changes the checkpoint's saved state in memory, so that a health of 55 can only have come from
  // there.
  sub(3, 2).m_SavedData.m_iPlayerHealth = 55;
  goTo("Level1_102");
  // Health and position are moved away from the checkpoint's values, so the restart has to bring
  // them back.
  PlayerManager::SetHealthMeter(12);
  PlayerManager::SetPosition({8, 0, 8});
  // Taken after goTo, because entering the checkpoint has already returned the pools.
  const int returnsBefore = flow.enemies->returns;

  GameManager::RestartLevel();
  flow.runSeconds(0.25);
  EXPECT_EQ(flow.state(), "Level1_102");
  EXPECT_EQ(PlayerManager::HealthMeter(), 55);
  expectAt(playerPosition(), 3, 3);
  EXPECT_EQ(flow.enemies->returns, returnsBefore + 1);
  // Uses the enemy count as the baseline for the drops as well, which relies on both counters
  // having moved in step so far.
  EXPECT_EQ(flow.drops->returns, returnsBefore + 1);
}

TEST_F(LevelManagerTest, NewGameClearsTheCheckpointButKeepsTheSavedStates) {
  // Written after start-up, so this world does not read it; the test only checks that the text is
  // still there afterwards.
  flow.prefs->setString(kSaveKey, "{\"m_iPlayerHealth\":50}");
  LevelManager::SetLastCheckpointLevel("Level1_102");
  EXPECT_TRUE(GameManager::OnNewGameSelected());
  flow.runSeconds(0.25);
  EXPECT_EQ(flow.state(), "Cinematic1_000");
  EXPECT_EQ(flow.prefString(kCheckpointKey), "");
  EXPECT_EQ(flow.prefString(kSaveKey), "{\"m_iPlayerHealth\":50}");
  EXPECT_TRUE(GameManager::OnTrainingLevelSelected());
  flow.runSeconds(0.25);
  EXPECT_EQ(flow.state(), "Training_100");
}

// Stored data comes from the device: whatever it holds, start-up keeps the authored state
// (with an error line) unless the text is a sound record.
TEST(LevelManagerRestoreTest, StoredStateThatDoesNotReadLeavesTheAuthoredStateWithAnError) {
  // One stored text and its expected outcome. A null why means that no log text is checked for
  // that case.
  struct Case {
    const char* text;
    bool adopted;
    const char* why;  // part of the error line
  };
  // Most refused records carry a good health of 80, so the other field alone causes the refusal.
  // 4294967296 is 2 to the power 32, which would become 0 if cut to 32 bits. A record without a
  // health reads as 0 and is refused like an explicit 0. The last case shows that unknown fields,
  // free spacing and any field order are accepted.
  const Case cases[] = {
      {"", false, nullptr},
      {"{", false, "not JSON"},
      {R"({"m_iPlayerHealth":80,"m_ItemInventory":{"m_iC4Count":)", false, "not JSON"},
      {"[1,2]", false, "expected an object"},
      {R"({"m_iPlayerHealth":"80"})", false, "m_iPlayerHealth: expected a 32-bit integer"},
      {R"({"m_iPlayerHealth":80.5})", false, "m_iPlayerHealth: expected a 32-bit integer"},
      {R"({"m_iPlayerHealth":4294967296})", false, "m_iPlayerHealth: expected a 32-bit integer"},
      {R"({"m_iPlayerHealth":80,"m_WeaponInventory":[]})", false, "m_WeaponInventory: expected an object"},
      {R"({"m_iPlayerHealth":80,"m_WeaponInventory":{"m_PrimaryWeaponInfo":{"m_WeaponType":42}}})", false,
       "m_WeaponInventory.m_PrimaryWeaponInfo.m_WeaponType: not a valid value: 42"},
      {R"({"m_iPlayerHealth":80,"m_WeaponInventory":{"m_CurrentWeaponCateogoryType":3}})", false,
       "m_CurrentWeaponCateogoryType: not a valid value: 3"},
      {R"({"m_iPlayerHealth":80,"m_ItemInventory":{"m_HelmetStructure":{"m_bIsHelmetCarried":1}}})", false,
       "m_bIsHelmetCarried: expected true or false"},
      {R"({"m_iPlayerHealth":80,"m_ItemInventory":{"m_iC4Count":-1}})", false, "m_iC4Count: out of range"},
      {R"({"x":[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]],"m_iPlayerHealth":80})", false, "nested too deeply"},
      {R"({"m_iPlayerHealth":0})", false, "has a player health of 0"},
      {R"({"m_ItemInventory":{"m_iC4Count":2}})", false, "has a player health of 0"},
      {" { \"extra\" : {\"a\":[1,{\"b\":null}]},\n \"m_ItemInventory\":{\"m_iC4Count\":2}, \"m_iPlayerHealth\" : 80 } ",
       true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto store = std::make_shared<engine::InMemoryKeyValueStore>();
    store->setString(kCheckpointKey, "Level1_102");
    store->setString(kSaveKey, c.text);
    flow_test::FlowOptions options;
    options.prefs = store;
    flow_test::FlowTestWorld flow(options);
    // The store is complete before this call, which is where the saved text is read and judged.
    flow.startToHome();
    ASSERT_EQ(flow.state(), "Home_000") << flow.log();
    const SubLevelSavedData& saved = flow.levels->m_lstLevelData[3].m_lstSubLevels[2].m_SavedData;
    if (c.adopted) {
      EXPECT_EQ(saved.m_iPlayerHealth, 80);
      EXPECT_EQ(saved.m_ItemInventory.m_iC4Count, 2);
      EXPECT_EQ(saved.m_WeaponInventory.m_MeleeWeaponInfo.m_WeaponType, WEAPON_TYPE::NONE);  // absent: default
    } else {
      // The whole record is compared with a freshly made catalogue, so a half-read record would
      // show. With health 80 and a C4 count of -1, copying fields as they are read would leave 80
      // behind.
      EXPECT_EQ(saved, flow_test::makeCatalogue()[3].m_lstSubLevels[2].m_SavedData);
    }
    if (c.why) {
      EXPECT_TRUE(logHas(*flow.world, c.why)) << flow.log();
      EXPECT_TRUE(logHas(*flow.world, "the authored state is kept"));
    }
    // A refused state does not take the checkpoint name with it; the two are kept under separate
    // keys.
    EXPECT_EQ(LevelManager::LastCheckpointLevel(), "Level1_102");
    EXPECT_EQ(store->getString(kSaveKey), c.text);  // the stored text is never rewritten
  }
}

TEST(LevelManagerRestoreTest, StoredCheckpointThatIsNotInTheCatalogueIsKeptAndContinuingStaysHome) {
  auto store = std::make_shared<engine::InMemoryKeyValueStore>();
  // Start-up does not look the name up in the catalogue. It is kept as stored, and only the
  // attempt to continue fails.
  store->setString(kCheckpointKey, "Level7_102");
  flow_test::FlowOptions options;
  options.prefs = store;
  flow_test::FlowTestWorld flow(options);
  flow.startToHome();
  EXPECT_EQ(LevelManager::LastCheckpointLevel(), "Level7_102");
  EXPECT_EQ(store->getString(kCheckpointKey), "Level7_102");

  EXPECT_FALSE(GameManager::OnContinueFromLastSavedSelected());
  // A few frames pass so that a delayed transition or a loading screen left open would show up
  // below.
  flow.step(4);
  EXPECT_TRUE(logHas(*flow.world, "LevelManager::GoToLevel:: The current level data with name 'Level7' could not be found"));
  EXPECT_EQ(flow.state(), "Home_000");
  EXPECT_FALSE(flow.loadingShown());
}

TEST(LevelManagerLookupTest, NamesSplitAtEveryUnderscoreAndTheFirstTwoPartsCount) {
  flow_test::FlowTestWorld flow;
  flow.startToHome();
  LevelData* level = nullptr;
  SubLevelData* sub = nullptr;
  // Splits into "level1", "101" and "extra"; the third part is ignored.
  EXPECT_TRUE(LevelManager::GetLevelAndSubLevelDataFromName("level1_101_extra", level, sub));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->m_strSubLevelName, "101");
  // The trailing underscore gives an empty second part, which is looked up like any other name and
  // not found. "Level1" below has no second part to look up.
  EXPECT_FALSE(LevelManager::GetLevelAndSubLevelDataFromName("Level1_", level, sub));
  EXPECT_TRUE(logHas(*flow.world, "LevelManager::GoToLevel:: The current sub level data with name '' could not be found"));
  EXPECT_FALSE(LevelManager::GetLevelAndSubLevelDataFromName("Level1", level, sub));
}

TEST(LevelCatalogueDataTest, CatalogueLoadsFromSceneDataWithEnumerationsByNameOrNumber) {
  // The scene names its component by a type string, so the types are registered before the loader
  // has to create one.
  testing_support::registerAllTypes();
  engine::World world;
  // Enumerations are given both ways on purpose: m_LoadDataType and m_WeaponType as numbers, the
  // others by name.
  const engine::Json scene = engine::Json::parse(R"({"objects": [{"name": "Levels", "components": [{
    "type": "LevelManager",
    "m_lstLevelData": [{
      "m_strLevelName": "Level1", "m_strSceneName": "Level1", "m_strLoadNextLevelOnComplete": "Credits_000",
      "m_lstSubLevels": [{
        "m_strSubLevelName": "102", "m_bIsCheckpointLevel": true, "m_SubLevelSaveEntryType": "_VELDRUN_LEVEL1_102",
        "m_LoadDataType": 1, "m_bUsePlayerPosition": true, "m_v3PlayerPosition": [1, 2, 3],
        "m_PlayerStateOnStart": "IN_GAME_HALTED", "m_strLvlSpecificAmbientAudioClipID": "AmbientAudio",
        "m_AmbientAudPlayCriteria": "CONTINUE_LAST_AUDIO_IF_SAME",
        "m_SavedData": {"m_WeaponInventory": {"m_PrimaryWeaponInfo": {"m_WeaponType": 4, "m_iTotalBulletsCount": 30,
                          "m_iBulletInFirstMag": 10}, "m_CurrentWeaponCateogoryType": "PRIMARY"},
                        "m_ItemInventory": {"m_HelmetStructure": {"m_iHelmetStrength": 40, "m_bIsHelmetCarried": true}},
                        "m_iPlayerHealth": 100}
      }]
    }]
  }]}]})");
  // The result is 0 for sound data and 1 for the single bad value further down.
  EXPECT_EQ(engine::SceneLoader(world).loadSceneJson(scene, "levels.json"), 0) << testing_support::logDump(world);
  auto* lm = world.findComponent<LevelManager>("Levels");
  ASSERT_NE(lm, nullptr);
  ASSERT_EQ(lm->m_lstLevelData.size(), 1u);
  const SubLevelData& s = lm->m_lstLevelData[0].m_lstSubLevels.at(0);
  EXPECT_TRUE(s.IsCheckpoint());
  EXPECT_EQ(s.SubLevelSaveEntryType(), PLAYER_KEYS::_VELDRUN_LEVEL1_102);
  EXPECT_EQ(s.LoadDataType(), SUB_LEVEL_SAVE_LOAD_DATA_TYPE::LOAD_FROM_PREVIOUS_LEVEL);
  // The list [1, 2, 3] is read as x, y, z, so y is 2.
  EXPECT_FLOAT_EQ(s.PlayerPosition().y, 2.0f);
  EXPECT_EQ(s.PlayerStateOnStart(), PLAYER_STATE::IN_GAME_HALTED);
  EXPECT_EQ(s.AmbientAudPlayCriteria(), AUDIO_PLAY_CRITERIA::CONTINUE_LAST_AUDIO_IF_SAME);
  EXPECT_EQ(s.SavedData().m_WeaponInventory.m_PrimaryWeaponInfo.m_WeaponType, WEAPON_TYPE::AK47);
  EXPECT_EQ(s.SavedData().m_WeaponInventory.m_PrimaryWeaponInfo.m_iTotalBulletsCount, 30);
  EXPECT_EQ(s.SavedData().m_WeaponInventory.m_CurrentWeaponCateogoryType, WEAPON_CATEGORY_TYPE::PRIMARY);
  EXPECT_TRUE(s.SavedData().m_ItemInventory.m_HelmetStructure.m_bIsHelmetCarried);

  // An enumeration value that names nothing is a data error naming the file and field.
  const engine::Json bad = engine::Json::parse(R"({"objects": [{"name": "Bad", "components": [{"type": "LevelManager",
    "m_lstLevelData": [{"m_lstSubLevels": [{"m_AmbientAudPlayCriteria": 3}]}]}]}]})");
  // Fields left out are no error; only the value 3 counts. The logged path gives an index for each
  // list on the way down, so the entry can be found in a large catalogue.
  EXPECT_EQ(engine::SceneLoader(world).loadSceneJson(bad, "bad.json"), 1);
  EXPECT_TRUE(logHas(world, "bad.json: objects[0].components[0].m_lstLevelData[0].m_lstSubLevels[0].m_AmbientAudPlayCriteria"))
      << testing_support::logDump(world);
}

}  // namespace

namespace {

// A listener that completes the group of the state it hears starting, before the managers
// hear that start: the whole next state runs inside the first one's announcement.
TEST(LevelManagerNestingTest, StartOfAStateLeftByANestedTransitionIsIgnored) {
  flow_test::FlowTestWorld flow;
  flow.startToHome();
  ASSERT_EQ(flow.state(), "Home_000");
  // Acts on Level1_100 only. Without the test on the name, the nested start of Level1_101 would
  // complete its group too and the chain would run on.
  flow.earlyHook->onStarted = [&flow](const std::string& state) {
    if (state == "Level1_100") flow.completeCurrentGroup();
  };
  LevelManager::GoToLevel("Level1_100");
  flow.runSeconds(0.5);
  EXPECT_EQ(flow.state(), "Level1_101");
  const auto lines = flow.recorder->take();
  // By the time the managers hear that 100 has started, 101 is already current, so 100 never
  // begins and 101 begins exactly once.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "BEGIN Level1_100"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "BEGIN Level1_101"), 1);
  // Level1_101 keeps the player where home left it; the stale start of 100 neither moves the
  // player nor starts 100's ambient sound.
  expectAt(PlayerManager::GetPosition(), 0, 0);
  EXPECT_EQ(flow.ambientClip(), "");
  EXPECT_EQ(PlayerManager::PlayerState(), PLAYER_STATE::IN_GAME_MOVEMENT);
}

}  // namespace
