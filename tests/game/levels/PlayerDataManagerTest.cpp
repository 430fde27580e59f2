// Typed player data on the preferences store: defaults on a first start, per-user keys,
// round trips through a restart, type errors, and number text that ignores the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/World.hpp"
#include "levels/PlayerDataManager.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;
using engine::InMemoryKeyValueStore;
using K = PLAYER_KEYS;
using T = EntryType;

namespace {

// Leaves the default value untouched; callers that need another one set the field that matches the
// type.
PlayerDataEntry entry(K key, T type, bool persistent) {
  PlayerDataEntry e;
  e.m_PlayerKeyType = key;
  e.m_EntryType = type;
  e.m_bIsSavedIntoDeviceData = persistent;
  return e;
}

// The shipped entries plus one of every other type, and one entry kept only in memory.
std::vector<PlayerDataEntry> standardEntries() {
  // The order matters: tests reach the checkpoint entry as [0] and the completed games as [1] in
  // the manager's list.
  std::vector<PlayerDataEntry> list;
  list.push_back(entry(K::_VELDRUN_CHECKPOINT_LEVEL, T::EntryType_STRING, true));
  list.push_back(entry(K::_VELDRUN_GAMES_COMPLETED, T::EntryType_INT, true));
  list.push_back(entry(K::_VELDRUN_LEVEL1_102, T::EntryType_STRING, true));
  PlayerDataEntry flag = entry(K::_VELDRUN_SYNCD_COINS, T::EntryType_BOOL, true);
  flag.m_boolEntry = true;
  list.push_back(flag);
  PlayerDataEntry ratio = entry(K::_VELDRUN_UNSYNCD_COINS, T::EntryType_FLOAT, true);
  // 0.25 has an exact binary form, so tests can compare it with plain equality.
  ratio.m_floatEntry = 0.25f;
  list.push_back(ratio);
  PlayerDataEntry memoryOnly = entry(K::_VELDRUN_USER_ID, T::EntryType_INT, false);
  memoryOnly.m_intEntry = 7;
  list.push_back(memoryOnly);
  return list;
}

// One program run: a world on the shared store with a registered data manager.
struct ProgramRun {
  // The world receives its store when it is constructed, and the entries are in place before
  // initialize() runs. Tests then call InitDataWithUsername, since the stored keys need the user
  // name.
  explicit ProgramRun(std::shared_ptr<engine::KeyValueStore> store, std::vector<PlayerDataEntry> entries = standardEntries())
      : world(config(std::move(store))) {
    manager = &world.createObject("Root").addComponent<PlayerDataManager>();
    manager->m_lstPlayerDataEntries = std::move(entries);
    manager->initialize();
  }
  // Static because it runs in the initializer list, before the object is complete; the scene-data
  // test also uses it to build a world without a ready-made manager.
  static engine::WorldConfig config(std::shared_ptr<engine::KeyValueStore> store) {
    engine::WorldConfig c;
    c.prefs = std::move(store);
    return c;
  }
  engine::World world;
  // Points into the world, which owns the component, so it is valid only as long as this run
  // lives.
  PlayerDataManager* manager = nullptr;
};

class PlayerDataManagerTest : public ::testing::Test {
protected:
  void SetUp() override { testing_support::registerAllTypes(); }
  // Belongs to the fixture and so outlives each ProgramRun. Ending one run and making another on
  // the same store stands for a restart.
  std::shared_ptr<InMemoryKeyValueStore> store = std::make_shared<InMemoryKeyValueStore>();
};

TEST_F(PlayerDataManagerTest, FirstStartWritesDefaultsUnderUserAndKeyNameSecondStartWritesNothing) {
  {
    ProgramRun run(store);
    PlayerDataManager::InitDataWithUsername("U1");
    EXPECT_EQ(run.manager->PlayerUsername(), "U1");
    // The entry ID is the user name joined to the key's name with nothing added, because the key
    // name already starts with an underscore.
    EXPECT_EQ(run.manager->m_lstPlayerDataEntries[0].m_strEntryID, "U1_VELDRUN_CHECKPOINT_LEVEL");
  }
  // Persistent entries only; the memory-only one is not in the store.
  EXPECT_EQ(store->writeCount(), 5u);
  // Five of the six standard entries are persistent, and each is written once.
  EXPECT_EQ(store->entries().size(), 5u);
  EXPECT_TRUE(store->hasKey("U1_VELDRUN_CHECKPOINT_LEVEL"));
  EXPECT_EQ(store->getString("U1_VELDRUN_CHECKPOINT_LEVEL"), "");
  EXPECT_EQ(store->getInt("U1_VELDRUN_GAMES_COMPLETED"), 0);
  // The store has no boolean type here: true is kept as the integer 1.
  EXPECT_EQ(store->getInt("U1_VELDRUN_SYNCD_COINS"), 1);
  EXPECT_EQ(store->getFloat("U1_VELDRUN_UNSYNCD_COINS"), 0.25f);
  EXPECT_FALSE(store->hasKey("U1_VELDRUN_USER_ID"));

  store->setString("U1_VELDRUN_CHECKPOINT_LEVEL", "Level1_102");
  // Taken after the test's own write, so any increase during the second start comes from the
  // manager.
  const std::size_t writes = store->writeCount();
  {
    ProgramRun run(store);
    PlayerDataManager::InitDataWithUsername("U1");
    // A key that already exists is left alone. Writing the default again would replace
    // "Level1_102" with an empty string.
    EXPECT_EQ(store->writeCount(), writes);
    // The cache holds the stored value, not the authored default.
    EXPECT_EQ(run.manager->m_lstPlayerDataEntries[0].m_stringEntry, "Level1_102");
    // Comes after the look at the cached entry, because a getter refreshes that entry and would
    // hide a start-up that failed to load it.
    EXPECT_EQ(PlayerDataManager::GetString(K::_VELDRUN_CHECKPOINT_LEVEL), "Level1_102");
    EXPECT_EQ(store->writeCount(), writes);
  }
}

TEST_F(PlayerDataManagerTest, TwoUsersOnOneStoreKeepSeparateValues) {
  {
    ProgramRun run(store);
    PlayerDataManager::InitDataWithUsername("alice");
    PlayerDataManager::SetInt(K::_VELDRUN_GAMES_COMPLETED, 3);
    PlayerDataManager::SetString(K::_VELDRUN_CHECKPOINT_LEVEL, "Level1_104");
  }
  {
    ProgramRun run(store);
    PlayerDataManager::InitDataWithUsername("bob");
    // The store already holds 3 under alice's key; bob gets the default because his own key did
    // not exist yet.
    EXPECT_EQ(PlayerDataManager::GetInt(K::_VELDRUN_GAMES_COMPLETED), 0);
    EXPECT_EQ(PlayerDataManager::GetString(K::_VELDRUN_CHECKPOINT_LEVEL), "");
    PlayerDataManager::SetInt(K::_VELDRUN_GAMES_COMPLETED, 9);
  }
  ProgramRun run(store);
  PlayerDataManager::InitDataWithUsername("alice");
  EXPECT_EQ(PlayerDataManager::GetInt(K::_VELDRUN_GAMES_COMPLETED), 3);
  EXPECT_EQ(PlayerDataManager::GetString(K::_VELDRUN_CHECKPOINT_LEVEL), "Level1_104");
  // Read straight from the store while alice is the current user, to show that her run left bob's
  // 9 alone.
  EXPECT_EQ(store->getInt("bob_VELDRUN_GAMES_COMPLETED"), 9);
}

TEST_F(PlayerDataManagerTest, SetBoolAndSetFloatRoundTripThroughARestart) {
  {
    ProgramRun run(store);
    PlayerDataManager::InitDataWithUsername("U");
    // The default is true, so false is set first: the stored 0 can only come from this call.
    PlayerDataManager::SetBool(K::_VELDRUN_SYNCD_COINS, false);
    EXPECT_EQ(store->getInt("U_VELDRUN_SYNCD_COINS"), 0);
    PlayerDataManager::SetBool(K::_VELDRUN_SYNCD_COINS, true);
    EXPECT_EQ(store->getInt("U_VELDRUN_SYNCD_COINS"), 1);
    EXPECT_TRUE(PlayerDataManager::GetBool(K::_VELDRUN_SYNCD_COINS));
    PlayerDataManager::SetFloat(K::_VELDRUN_UNSYNCD_COINS, 0.5f);
    EXPECT_EQ(store->getFloat("U_VELDRUN_UNSYNCD_COINS"), 0.5f);
    EXPECT_EQ(PlayerDataManager::GetFloat(K::_VELDRUN_UNSYNCD_COINS), 0.5f);
  }
  ProgramRun run(store);
  PlayerDataManager::InitDataWithUsername("U");
  EXPECT_TRUE(PlayerDataManager::GetBool(K::_VELDRUN_SYNCD_COINS));
  EXPECT_EQ(PlayerDataManager::GetFloat(K::_VELDRUN_UNSYNCD_COINS), 0.5f);
}

TEST_F(PlayerDataManagerTest, GettersReadTheStoreAndAnyNonZeroIntegerIsTrue) {
  ProgramRun run(store);
  PlayerDataManager::InitDataWithUsername("U");
  // Written past the manager, so its cached entry still holds the default. The getters must go to
  // the store to see -4 and 12.
  store->setInt("U_VELDRUN_SYNCD_COINS", -4);
  store->setInt("U_VELDRUN_GAMES_COMPLETED", 12);
  EXPECT_TRUE(PlayerDataManager::GetBool(K::_VELDRUN_SYNCD_COINS));
  EXPECT_EQ(PlayerDataManager::GetInt(K::_VELDRUN_GAMES_COMPLETED), 12);
  // Reading also refreshes the cached entry, which now holds 12 as well.
  EXPECT_EQ(run.manager->m_lstPlayerDataEntries[1].m_intEntry, 12);
}

TEST_F(PlayerDataManagerTest, MemoryOnlyEntryKeepsItsValueOutOfTheStore) {
  {
    ProgramRun run(store);
    PlayerDataManager::InitDataWithUsername("U");
    EXPECT_EQ(PlayerDataManager::GetInt(K::_VELDRUN_USER_ID), 7);
    PlayerDataManager::SetInt(K::_VELDRUN_USER_ID, 8);
    EXPECT_EQ(PlayerDataManager::GetInt(K::_VELDRUN_USER_ID), 8);
    EXPECT_FALSE(store->hasKey("U_VELDRUN_USER_ID"));
  }
  ProgramRun run(store);
  PlayerDataManager::InitDataWithUsername("U");
  // The 8 ended with the first run, and a new start gives the authored 7 again.
  EXPECT_EQ(PlayerDataManager::GetInt(K::_VELDRUN_USER_ID), 7);
}

TEST_F(PlayerDataManagerTest, MissingEntryOrWrongTypeOnGetLogsAndGivesTheEmptyResult) {
  ProgramRun run(store);
  PlayerDataManager::InitDataWithUsername("U");
  // The text common to all failed reads. Appending the key name checks one message; the prefix
  // alone counts them all at the end.
  const std::string prefix = "PlayerDataManager::GetPlayerDataWithEntry:: Unable to get player data with entry :";

  EXPECT_EQ(PlayerDataManager::GetString(K::_VELDRUN_LEVEL1_110), std::nullopt);  // none, not ""
  EXPECT_TRUE(run.world.logCapture()->contains(engine::LogLevel::Error, prefix + "_VELDRUN_LEVEL1_110"));
  EXPECT_EQ(PlayerDataManager::GetString(K::_VELDRUN_GAMES_COMPLETED), std::nullopt);

  PlayerDataManager::SetString(K::_VELDRUN_CHECKPOINT_LEVEL, "Level1_102");
  EXPECT_EQ(PlayerDataManager::GetInt(K::_VELDRUN_CHECKPOINT_LEVEL), 0);
  EXPECT_TRUE(run.world.logCapture()->contains(engine::LogLevel::Error, prefix + "_VELDRUN_CHECKPOINT_LEVEL"));
  // Booleans are stored as integers, yet an INT entry is not readable as a boolean. The result
  // would be false either way, so it is the message count below that shows the refusal.
  EXPECT_FALSE(PlayerDataManager::GetBool(K::_VELDRUN_GAMES_COMPLETED));
  EXPECT_EQ(PlayerDataManager::GetFloat(K::_VELDRUN_SYNCD_COINS), 0.0f);
  // One message for each failed read: two GetString, one GetInt, one GetBool and one GetFloat.
  EXPECT_EQ(testing_support::logCount(run.world, prefix), 5u);
}

TEST_F(PlayerDataManagerTest, SetFailuresLogAndChangeNothing) {
  ProgramRun run(store);
  PlayerDataManager::InitDataWithUsername("U");
  // Taken after the defaults were written, so the comparison below covers just the three refused
  // calls.
  const std::size_t writes = store->writeCount();

  PlayerDataManager::SetInt(K::_VELDRUN_LEVEL1_110, 5);
  EXPECT_TRUE(run.world.logCapture()->contains(engine::LogLevel::Error,
                                               "PlayerDataManager::setData:: Cannot find entry with key :_VELDRUN_LEVEL1_110"));
  PlayerDataManager::SetInt(K::_VELDRUN_CHECKPOINT_LEVEL, 5);
  EXPECT_TRUE(testing_support::logHas(run.world, "_VELDRUN_CHECKPOINT_LEVEL cannot be set as 'EntryType_INT'; its type "
                                                 "is 'EntryType_STRING'"));
  // The float 1.0 would match the stored true in value, but the entry's type decides and the call
  // is refused.
  PlayerDataManager::SetFloat(K::_VELDRUN_SYNCD_COINS, 1.0f);
  EXPECT_EQ(store->writeCount(), writes);
  EXPECT_EQ(store->getInt("U_VELDRUN_SYNCD_COINS"), 1);
  EXPECT_EQ(store->getString("U_VELDRUN_CHECKPOINT_LEVEL"), "");
}

TEST_F(PlayerDataManagerTest, DuplicateKeyKeepsTheFirstEntryAndLogsTheSecond) {
  std::vector<PlayerDataEntry> list = standardEntries();
  // Has the same key but another type, so the outcome shows which entry won: SetInt and GetInt
  // work only if the first, an INT, was kept.
  PlayerDataEntry second = entry(K::_VELDRUN_GAMES_COMPLETED, T::EntryType_STRING, true);
  list.push_back(second);
  ProgramRun run(store, list);
  PlayerDataManager::InitDataWithUsername("U");
  EXPECT_TRUE(testing_support::logHas(run.world, "Duplicate entry with key :_VELDRUN_GAMES_COMPLETED"));
  PlayerDataManager::SetInt(K::_VELDRUN_GAMES_COMPLETED, 2);
  EXPECT_EQ(PlayerDataManager::GetInt(K::_VELDRUN_GAMES_COMPLETED), 2);
  EXPECT_EQ(store->getInt("U_VELDRUN_GAMES_COMPLETED"), 2);
}

TEST_F(PlayerDataManagerTest, UserNameNeverReachesTheLog) {
  const std::string user = "PrivateUser-4711";
  ProgramRun run(store);
  PlayerDataManager::InitDataWithUsername(user);
  // This call and the next two provoke failures of different kinds: a read with no entry, a write
  // of the wrong type, and a write to a key that is not in the list.
  PlayerDataManager::GetString(K::_VELDRUN_LEVEL1_110);
  PlayerDataManager::SetInt(K::_VELDRUN_CHECKPOINT_LEVEL, 1);
  PlayerDataManager::SetString(K::_VELDRUN_NONE, "x");
  // Without any log lines the check below would pass without proving anything.
  ASSERT_GT(run.world.logCapture()->lines().size(), 0u);
  EXPECT_FALSE(testing_support::logHas(run.world, user)) << testing_support::logDump(run.world);
}

TEST_F(PlayerDataManagerTest, UserNameWithQuotesAndSeparatorsIsOnlyKeyText) {
  // The store binds keys as parameters, so such a name is just part of the key.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("veldrun-playerdata-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process number may have left, since old rows would
  // stop the defaults from being written.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "prefs.sqlite";
  // The quote would end a string literal if the name were pasted into a statement, and the dots
  // would climb directories if it were used in a path.
  const std::string user = "x'); DROP TABLE prefs; --/../..";
  {
    // The test keeps no pointer to this store, so the end of the block releases it and the next
    // block opens the file afresh.
    ProgramRun run(std::make_shared<engine::SqliteKeyValueStore>(file));
    PlayerDataManager::InitDataWithUsername(user);
    PlayerDataManager::SetBool(K::_VELDRUN_SYNCD_COINS, false);
    PlayerDataManager::SetFloat(K::_VELDRUN_UNSYNCD_COINS, 0.5f);
    PlayerDataManager::SetString(K::_VELDRUN_CHECKPOINT_LEVEL, "Level1_102");
  }
  {
    // Reopened from the file: a real restart.
    auto reopened = std::make_shared<engine::SqliteKeyValueStore>(file);
    EXPECT_TRUE(reopened->isPersistent());
    EXPECT_TRUE(reopened->hasKey(user + "_VELDRUN_CHECKPOINT_LEVEL"));
    ProgramRun run(reopened);
    PlayerDataManager::InitDataWithUsername(user);
    // False and 0.5 both differ from the defaults true and 0.25, so they must have come from the
    // file.
    EXPECT_FALSE(PlayerDataManager::GetBool(K::_VELDRUN_SYNCD_COINS));
    EXPECT_EQ(PlayerDataManager::GetFloat(K::_VELDRUN_UNSYNCD_COINS), 0.5f);
    EXPECT_EQ(PlayerDataManager::GetString(K::_VELDRUN_CHECKPOINT_LEVEL), "Level1_102");
    EXPECT_EQ(run.world.logCapture()->count(engine::LogLevel::Error), 0u) << testing_support::logDump(run.world);
  }
  // Nothing but the store file (and its journal) was made, nowhere else.
  for (const auto& item : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(item.path().filename().string().rfind("prefs.sqlite", 0), 0u) << item.path();
  std::filesystem::remove_all(dir);
}

// Float text for the store's float entries never depends on the locale.
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // A single byte of value 3, not the digit: groups of three. A stream using this facet prints
  // 1234.5 as "1.234,5", which would not read back as the same number.
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(PlayerDataManagerTest, FloatsRoundTripUnderACommaDecimalLocale) {
  // The locale takes ownership of the new facet, so it is not deleted here.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  // Copied into a string because later setlocale calls may overwrite the text that the returned
  // pointer refers to.
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  bool commaC = false;
  // The C locale is separate from the C++ one and needs an installed locale, so several names are
  // tried and the first that works is used.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (std::setlocale(LC_ALL, name)) {
      commaC = true;
      break;
    }
  {
    ProgramRun run(store);
    PlayerDataManager::InitDataWithUsername("U");
    // Covers a fraction, a negative number, a value large enough for digit grouping, a very small
    // one and one near the float maximum. Each comes back exactly from seven significant digits.
    for (float v : {0.5f, 1234.5f, -0.125f, 3.141593f, 1e-6f, 123456.7f, 3.4e38f}) {
      PlayerDataManager::SetFloat(K::_VELDRUN_UNSYNCD_COINS, v);
      EXPECT_EQ(PlayerDataManager::GetFloat(K::_VELDRUN_UNSYNCD_COINS), v) << v;
    }
    // The text carries at most 7 significant digits.
    PlayerDataManager::SetFloat(K::_VELDRUN_UNSYNCD_COINS, 3.14159274f);
    // The seven digits are "3.141593", so the value read back is the float nearest to that and not
    // the one passed in.
    EXPECT_EQ(PlayerDataManager::GetFloat(K::_VELDRUN_UNSYNCD_COINS), 3.141593f);
    EXPECT_EQ(run.world.logCapture()->count(engine::LogLevel::Error), 0u) << testing_support::logDump(run.world);
  }
  // Both locales belong to the whole process, so they are put back or later tests would run with
  // them.
  std::setlocale(LC_ALL, savedC.c_str());
  std::locale::global(previous);
  // Puts into the test report whether the C locale part was really exercised on this machine.
  RecordProperty("comma_c_locale", commaC ? "installed" : "not installed; only the C++ global locale was set");
}

TEST_F(PlayerDataManagerTest, EntriesLoadFromSceneData) {
  // Built directly because the scene creates the manager here; ProgramRun would add one of its
  // own.
  engine::World world(ProgramRun::config(store));
  const auto scene = engine::Json::parse(R"({"objects": [{"name": "Root", "components": [
    {"type": "PlayerDataManager", "m_lstPlayerDataEntries": [
      {"m_PlayerKeyType": "_VELDRUN_CHECKPOINT_LEVEL", "m_EntryType": "EntryType_STRING", "m_bIsSavedIntoDeviceData": true},
      {"m_PlayerKeyType": 4, "m_EntryType": "EntryType_INT", "m_bIsSavedIntoDeviceData": true, "m_intEntry": 2}
    ]}]}]})");
  EXPECT_EQ(engine::SceneLoader(world).loadSceneJson(scene, "player_data.json"), 0) << testing_support::logDump(world);
  auto* manager = world.findComponent<PlayerDataManager>("Root");
  ASSERT_NE(manager, nullptr);
  // Called by hand after loading, once the entries from the scene are in the list, just as
  // ProgramRun does it.
  manager->initialize();
  PlayerDataManager::InitDataWithUsername("U");
  // Shows two things at once: the numeric key 4 was taken as _VELDRUN_GAMES_COMPLETED, and the
  // authored m_intEntry of 2 became the default for a new user.
  EXPECT_EQ(PlayerDataManager::GetInt(K::_VELDRUN_GAMES_COMPLETED), 2);
  EXPECT_EQ(store->getString("U_VELDRUN_CHECKPOINT_LEVEL"), "");
}

}  // namespace
